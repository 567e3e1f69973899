// Matches on the real Server: two players go from the lobby into a match on each level, receive
// snapshots, order their units to attack the other base, and when it falls each is told whether
// it won or lost; the server goes back to its lobby and the next match starts there.
#include <gtest/gtest.h>

#include <string>

#include "MatchFixture.h"
#include "core/LuaLookup.h"

namespace {

using std::chrono::milliseconds;

class ServerMatch : public servertest::MatchFixture {
protected:
    // One whole match on the level of that index; afterwards the players have left.
    void PlayMatch(int levelIndex, const std::string& levelFile)
    {
        servertest::MatchClient& robots = JoinLobby();
        servertest::MatchClient& zombies = JoinLobby();
        ASSERT_EQ(robots.connection.GetClientId(), 0);
        ASSERT_EQ(zombies.connection.GetClientId(), 1);
        ASSERT_EQ(robots.mapNames.size(), 2u);
        StartMatch(robots, zombies, levelIndex);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(robots.level, levelFile);
        EXPECT_EQ(zombies.level, levelFile);
        EXPECT_EQ(robots.player, 0);
        EXPECT_EQ(zombies.player, 1);
        // Both worlds hold the level's objects: two bases, two heroes, the squads.
        EXPECT_NE(robots.BaseOf(0), -1);
        EXPECT_EQ(robots.BaseOf(1), zombies.BaseOf(1));
        EXPECT_EQ(robots.UnitsOf(1), zombies.UnitsOf(1));
        SavePicture(robots, "start-" + levelFile);

        AttackTheOtherBase(robots);
        AttackTheOtherBase(zombies);
        ASSERT_TRUE(Pump([&] { return robots.Received("SV_ATTACK_ORDER") > 0 && zombies.Received("SV_ATTACK_ORDER") > 0; }))
            << "the orders were not sent on";
        const int snapshotsAtOrders = robots.SnapshotsApplied();
        ASSERT_TRUE(Pump([&] { return robots.gameOver && zombies.gameOver; }, milliseconds(60000)))
            << "no base fell; the robots' world:\n"
            << server_->Output();
        SavePicture(robots, "end-" + levelFile);
        EXPECT_TRUE(robots.won);
        EXPECT_FALSE(zombies.won);
        EXPECT_GT(robots.SnapshotsApplied(), snapshotsAtOrders + 20) << "snapshots stopped coming";
        EXPECT_GT(zombies.SnapshotsApplied(), 20);
        // The zombies' base fell in both worlds.
        const int zombieBase = robots.BaseOf(1);
        Settle();
        EXPECT_LE(robots.Objects().count(zombieBase) ? robots.Objects().at(zombieBase).GetHealth() : 0, 0);

        DropPlayers();
    }
};

TEST_F(ServerMatch, AMatchOnEachLevelOneAfterTheOtherAndBackToTheLobbyAfterEach)
{
    StartServer();
    PlayMatch(0, "AshenCrossing.lua");
    if (HasFatalFailure())
        return;
    PlayMatch(1, "RustmireDelta.lua");
    if (HasFatalFailure())
        return;
    // And a third time the lobby takes players.
    servertest::MatchClient& next = JoinLobby();
    EXPECT_EQ(next.connection.GetClientId(), 0);
    EXPECT_EQ(next.selectedMap, "Ashen Crossing") << "a fresh lobby starts on the first level";
}

}  // namespace
