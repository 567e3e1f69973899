/*
 * Turns a client's chat text into one line headed by the sender's name. Execute stores the line in
 * m_line, and Send writes it into the kind's own packet and broadcasts it.
 */
#include "gravelmarch/Server/ServerClChat.h"

#include "core/Network/ServerConnection.h"
#include "gravelmarch/Protocol/TextLimits.h"

bool ServerClChat::Execute(tessel::Packet& received)
{
    const auto clientId = static_cast<std::int8_t>(received.ReadByte());
    const std::string text = received.ReadString();
    if (clientId == tessel::ServerConnection::kNoPeer || clientId != SenderPeer())
        return true;
    m_line = "<" + Server()->GetPeerName(clientId) + "> " + FitText(text, kMaxChatTextBytes);
    return SendSelf();
}

bool ServerClChat::Send()
{
    OwnPacket().ClearPayload();
    OwnPacket().WriteString(m_line);
    return BroadcastPacket();
}
