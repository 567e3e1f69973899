/*
 * Writes and reads two counted name lists, levels before factions, through one pair of helpers;
 * both sides must keep that order because nothing in the payload marks which list is which.
 */
#include "gravelmarch/Protocol/LobbyListsPayload.h"

#include <cstdint>

#include "core/Network/PacketBuffer.h"

namespace {

void WriteList(tessel::PacketBuffer& payload, const std::vector<std::string>& names)
{
    payload.WriteByte(static_cast<std::uint8_t>(names.size()));
    for (const std::string& name : names)
        payload.WriteString(name);
}

std::vector<std::string> ReadList(tessel::PacketBuffer& payload, std::int8_t& count)
{
    count = static_cast<std::int8_t>(payload.ReadByte());
    std::vector<std::string> names;
    // A byte of 200 arrives as -56, so the loop body never runs and the list stays empty.
    for (int i = 0; i < count; ++i)
        names.push_back(payload.ReadString());
    return names;
}

}  // namespace

void LobbyListsPayload::Write(tessel::PacketBuffer& payload) const
{
    WriteList(payload, levelNames);
    WriteList(payload, factionNames);
}

LobbyListsPayload LobbyListsPayload::Read(tessel::PacketBuffer& payload)
{
    LobbyListsPayload lists;
    lists.levelNames = ReadList(payload, lists.levelCount);
    lists.factionNames = ReadList(payload, lists.factionCount);
    return lists;
}
