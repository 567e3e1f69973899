/*
 * Rewrites the prepared slot and level bytes, then sends them.
 */
#include "gravelmarch/Protocol/ClSelectMap.h"

bool ClSelectMap::Send()
{
    tessel::Packet& packet = OwnPacket();
    // Slot first, then level; both are read before the clear.
    const std::uint8_t slot = packet.ReadByte();
    const std::uint8_t level = packet.ReadByte();
    packet.ClearPayload();
    packet.WriteByte(slot);
    packet.WriteByte(level);
    return SendPrepared();
}
