/*
 * Converts the client's answer to and from its payload, which ends after two ints when there is no
 * hero. Write and Read both decide this with HasHero, so they stop at the same field.
 */
#include "gravelmarch/Protocol/GameStateReport.h"

#include "core/Network/PacketBuffer.h"

void GameStateReport::Write(tessel::PacketBuffer& payload) const
{
    // The cast keeps the bits: -1 travels as 0xFFFFFFFF and Read casts it back to -1.
    payload.WriteInt(static_cast<std::uint32_t>(lastSequence));
    payload.WriteInt(static_cast<std::uint32_t>(heroId));
    if (!HasHero())
        return;
    payload.WriteFloat(x);
    payload.WriteFloat(z);
    payload.WriteFloat(facingX);
    payload.WriteFloat(facingZ);
    payload.WriteInt(static_cast<std::uint32_t>(animation));
}

GameStateReport GameStateReport::Read(tessel::PacketBuffer& payload)
{
    GameStateReport report;
    report.lastSequence = static_cast<std::int32_t>(payload.ReadInt());
    report.heroId = static_cast<std::int32_t>(payload.ReadInt());
    if (!report.HasHero())
        return report;
    report.x = payload.ReadFloat();
    report.z = payload.ReadFloat();
    report.facingX = payload.ReadFloat();
    report.facingZ = payload.ReadFloat();
    report.animation = static_cast<std::int32_t>(payload.ReadInt());
    return report;
}
