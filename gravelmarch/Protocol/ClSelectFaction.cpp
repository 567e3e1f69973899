/*
 * Rewrites the prepared slot and faction, then sends them.
 */
#include "gravelmarch/Protocol/ClSelectFaction.h"

#include <string>

bool ClSelectFaction::Send()
{
    tessel::Packet& packet = OwnPacket();
    // Both reads must precede the clear, in the order they were written.
    const std::uint8_t slot = packet.ReadByte();
    const std::string faction = packet.ReadString();
    packet.ClearPayload();
    packet.WriteByte(slot);
    packet.WriteString(faction);
    return SendPrepared();
}
