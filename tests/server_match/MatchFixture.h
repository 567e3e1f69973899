// The real Server in a run tree of the test's own, and the players that play it: test clients
// made of the client's own connection and message kinds, each on a client world of its own. The
// tree's tuning makes a match end in seconds (the shipped tuning stays a real game): main bases
// fall to a couple of blows and robot units run many times as fast as zombies, so the robots'
// attack decides it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MatchClient.h"
#include "ServerRun.h"

namespace servertest {

class MatchFixture : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kStartLimit{10000};

    void SetUp() override;
    // False keeps the shipped tuning: a match that lasts.
    virtual bool ShortMatches() const { return true; }
    void TearDown() override;

    // Starts the server on the tree (after the test changed the tree, if it does).
    void StartServer();
    // A player connected, registered, and holding the lobby's lists and state.
    MatchClient& JoinLobby();
    // Polls every player until done holds or the limit passes.
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
    void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(100));
    // Robots against zombies on the level of that index: chosen, ready, started, every player's
    // game session begun and the first snapshot and hero in hand.
    void StartMatch(MatchClient& robots, MatchClient& zombies, int levelIndex);
    // Every unit of the player ordered to attack the other player's main base.
    void AttackTheOtherBase(MatchClient& player);
    // A top-down picture of what the player's world holds, kept with the test's output.
    void SavePicture(const MatchClient& player, const std::string& name) const;
    // Every player leaves the match.
    void DropPlayers();

    RunTreeCopy tree_;
    std::unique_ptr<ServerRun> server_;
    std::vector<std::unique_ptr<MatchClient>> players_;
    std::filesystem::path previousFolder_;
};

}  // namespace servertest
