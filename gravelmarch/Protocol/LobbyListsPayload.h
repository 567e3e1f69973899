#pragma once
// The payload of "SV_INITIALIZE_LOBBY" from the server: the number of levels as a byte and every
// level's name, then the number of factions as a byte and every faction name. The client reads
// both counts signed: a count of 128 or more yields no names.
#include <cstdint>
#include <string>
#include <vector>

namespace tessel {
class PacketBuffer;
}

struct LobbyListsPayload {
    std::vector<std::string> levelNames;
    std::vector<std::string> factionNames;
    // The counts as read (signed); the writer writes one per name.
    std::int8_t levelCount = 0;
    std::int8_t factionCount = 0;

    void Write(tessel::PacketBuffer& payload) const;
    static LobbyListsPayload Read(tessel::PacketBuffer& payload);
};
