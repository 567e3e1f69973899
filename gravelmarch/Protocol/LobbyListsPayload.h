#pragma once
// The payload of "SV_INITIALIZE_LOBBY" from the server: the number of levels as a byte and every
// level's name, then the number of factions as a byte and every faction name. The client reads
// both counts signed: a count of 128 or more yields no names.
#include <string>
#include <vector>

namespace tessel {
class PacketBuffer;
}

struct LobbyListsPayload {
    std::vector<std::string> levelNames;
    std::vector<std::string> factionNames;

    void Write(tessel::PacketBuffer& payload) const;
    static LobbyListsPayload Read(tessel::PacketBuffer& payload);
};
