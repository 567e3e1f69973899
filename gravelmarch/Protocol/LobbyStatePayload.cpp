/*
 * Turns the lobby state into payload bytes and back. The level name sits between the record count
 * and the records, and both methods must keep the same field order, since the payload carries no
 * field names.
 */
#include "gravelmarch/Protocol/LobbyStatePayload.h"

#include "core/Network/PacketBuffer.h"

void LobbyStatePayload::Write(tessel::PacketBuffer& payload) const
{
    payload.WriteByte(static_cast<std::uint8_t>(players.size()));
    payload.WriteString(levelName);
    for (const LobbyPlayer& player : players) {
        payload.WriteByte(static_cast<std::uint8_t>(player.clientId));
        payload.WriteString(player.name);
        payload.WriteByte(player.faction);
        payload.WriteByte(player.ready);
    }
}

LobbyStatePayload LobbyStatePayload::Read(tessel::PacketBuffer& payload)
{
    LobbyStatePayload state;
    state.count = static_cast<std::int8_t>(payload.ReadByte());
    state.levelName = payload.ReadString();
    // A count byte of 0xFF reads as -1 and yields no records.
    for (int i = 0; i < state.count; ++i) {
        LobbyPlayer player;
        player.clientId = static_cast<std::int8_t>(payload.ReadByte());
        player.name = payload.ReadString();
        player.faction = payload.ReadByte();
        player.ready = payload.ReadByte();
        state.players.push_back(player);
    }
    return state;
}
