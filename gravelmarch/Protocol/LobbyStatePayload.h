#pragma once
// The payload of "SV_LOBBY_STATE" from the server: the chosen level's player count n as a byte,
// the level's name, then n slot records {byte client id (0xFF free), string name, byte faction,
// byte ready}. The client reads the count signed, so it never exceeds 127 records.
#include <cstdint>
#include <string>
#include <vector>

#include "gravelmarch/Protocol/LobbyPlayer.h"

namespace tessel {
class PacketBuffer;
}

struct LobbyStatePayload {
    std::string levelName;
    // As many records as the count says: the writer writes one per entry.
    std::vector<LobbyPlayer> players;
    // The count as read (signed); records are read only for a positive count.
    std::int8_t count = 0;

    void Write(tessel::PacketBuffer& payload) const;
    static LobbyStatePayload Read(tessel::PacketBuffer& payload);
};
