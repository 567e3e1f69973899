/*
 * Turns a registration into a lobby place and a one-byte answer.
 */
#include "gravelmarch/Server/ServerSvConnect.h"

#include <string>

#include "core/Network/ServerConnection.h"
#include "gravelmarch/Server/LobbyServer.h"

bool ServerSvConnect::Send()
{
    tessel::Packet& packet = OwnPacket();
    // Read before the clearing, because the answer is written into the same packet.
    const std::string name = packet.ReadString();
    packet.ClearPayload();
    const std::int8_t sender = SenderPeer();
    if (sender == tessel::ServerConnection::kNoPeer)
        return false;
    if (GetLobby() != nullptr)
        GetLobby()->AddPlayer(static_cast<std::uint8_t>(sender), name);
    // Server() is not null here: without a connection SenderPeer gives kNoPeer, which has already
    // returned.
    Server()->SetPeerRegistered(sender);
    packet.WriteByte(static_cast<std::uint8_t>(sender));
    return Server()->SendToPeer(sender, packet);
}
