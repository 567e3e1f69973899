/*
 * Uses the first payload byte to choose the peer and sends on only the second.
 */
#include "gravelmarch/Server/ServerSvGameOver.h"

#include "core/Network/ServerConnection.h"

bool ServerSvGameOver::Send()
{
    if (Server() == nullptr)
        return false;
    tessel::Packet& packet = OwnPacket();
    packet.Payload().RewindCursor();
    const auto target = static_cast<std::int8_t>(packet.ReadByte());
    const std::uint8_t outcome = packet.ReadByte();
    // Both bytes are out by now: {1, 0} sends the byte 0 to peer 1.
    packet.ClearPayload();
    packet.WriteByte(outcome);
    return Server()->SendToPeer(target, packet);
}
