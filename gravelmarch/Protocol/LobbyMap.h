#pragma once
// The level the lobby has chosen, as the client shows it: its name and how many players it takes.
#include <cstdint>
#include <string>

struct LobbyMap {
    std::string name;
    std::uint8_t players = 0;
};
