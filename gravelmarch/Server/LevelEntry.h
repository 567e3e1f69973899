#pragma once
// One level the lobby offers: its script's file name (relative to the levels folder; also what
// the match loads), the name shown to players and its number of players.
#include <cstdint>
#include <string>

struct LevelEntry {
    std::string file;
    std::string name;
    std::uint8_t players = 0;
};
