#pragma once
// One lobby slot as the server keeps it and as the lobby state carries it to every client.
#include <cstdint>
#include <string>

struct LobbyPlayer {
    std::string name = "Empty";
    std::int8_t clientId = -1;  // the peer index of the player in the slot; -1 for a free slot
    std::uint8_t faction = 0;   // 0 robots, 1 zombies
    std::uint8_t ready = 0;     // 1 once the player has declared ready

    bool IsFree() const { return clientId == -1; }

    friend bool operator==(const LobbyPlayer& a, const LobbyPlayer& b)
    {
        return a.name == b.name && a.clientId == b.clientId && a.faction == b.faction && a.ready == b.ready;
    }
    friend bool operator!=(const LobbyPlayer& a, const LobbyPlayer& b) { return !(a == b); }
};
