/*
 * Converts one snapshot part to and from its payload. Write and Read must keep the same field
 * order, since nothing in the payload names the fields.
 */
#include "gravelmarch/Protocol/GameStatePart.h"

#include "core/Network/PacketBuffer.h"

void GameStatePart::Write(tessel::PacketBuffer& payload) const
{
    payload.WriteByte(static_cast<std::uint8_t>(part));
    payload.WriteByte(static_cast<std::uint8_t>(partCount));
    payload.WriteByte(static_cast<std::uint8_t>(kind));
    payload.WriteInt(sequence);
    payload.WriteBlob(records);
}

GameStatePart GameStatePart::Read(tessel::PacketBuffer& payload)
{
    GameStatePart frame;
    // A byte above 127 turns negative here: 0xFF becomes -1.
    frame.part = static_cast<std::int8_t>(payload.ReadByte());
    frame.partCount = static_cast<std::int8_t>(payload.ReadByte());
    frame.kind = static_cast<std::int8_t>(payload.ReadByte());
    frame.sequence = payload.ReadInt();
    payload.ReadBlob(frame.records);
    return frame;
}
