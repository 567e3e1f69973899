/*
 * Connects to the server and registers in one step, over the stream.
 */
#include "gravelmarch/Protocol/ClRegister.h"

#include <string>

#include "core/Network/ClientConnection.h"

void ClRegister::Init(tessel::MessageHandler* owner)
{
    ClientMessage::Init(owner);
    OwnPacket().SetReliable(1);
}

bool ClRegister::Send()
{
    tessel::Packet& packet = OwnPacket();
    // Read before the clear, which would lose it. The payload becomes "Player" even when the send
    // is then refused.
    const std::string prepared = packet.ReadString();
    packet.ClearPayload();
    packet.WriteString("Player");
    if (!prepared.empty())
        return false;
    tessel::ClientConnection* connection = GetConnection();
    if (connection == nullptr || !connection->Connect())
        return false;
    return connection->SendTcp(packet);
}
