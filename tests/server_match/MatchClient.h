// A player of the real server made of the client's own connection and message kinds: the lobby
// kinds of the lobby tests' client, and the game kinds of a match, applied to a client world of
// its own (a second world of the test process, entered while the client polls), so that two
// players in one process each see their own world as the snapshots describe it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gravelmarch/Protocol/GameSink.h"
#include "gravelmarch/Protocol/HeroState.h"
#include "gravelmarch/Protocol/ObjectState.h"
#include "lobby/LobbyTestKit.h"
#include "snapshots/SecondWorld.h"

class GameStateUpdate;

namespace servertest {

// Boots the world's scripts from a server folder once per test process (the Lua state, the
// object types, the configuration), as a program does at start-up.
void BootClientWorlds(const std::string& serverFolder);

class MatchClient : public lobbytest::TestClient, public GameSink {
public:
    explicit MatchClient(platform::net::Address server);
    ~MatchClient() override;

    // GameSink
    void InitializeGame(std::int8_t playerId, const std::string& levelName) override;
    void AssignHero(std::int8_t heroId) override { hero = heroId; }
    std::int32_t GetHeroId() const override { return hero; }
    void SetGameOver(bool won) override
    {
        gameOver = true;
        this->won = won;
    }

    // Receives and dispatches inside the client's own world.
    bool PollMatch();
    // What a game session sends when it starts.
    void SendGameInitialize();
    // An order for one of the player's units, written as the client's world writes it.
    void OrderAttack(int unit, int target);

    // The snapshots applied so far, and the states they describe.
    int SnapshotsApplied() const;
    const std::map<int, ObjectState>& Objects() const;
    const std::map<int, HeroState>& Heroes() const;
    // Ids of the stored objects of a player whose class is one of the unit classes.
    std::vector<int> UnitsOf(int player) const;
    // The id of the player's main base in the stored states, -1 when there is none.
    int BaseOf(int player) const;

    snapshottest::SecondWorld world;
    GameStateUpdate* snapshots = nullptr;
    std::int8_t player = -1;
    std::string level;
    std::int32_t hero = -1;
    bool gameOver = false;
    bool won = false;
};

}  // namespace servertest
