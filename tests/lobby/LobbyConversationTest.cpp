// The whole conversation a lobby holds, over loopback with clients made of the client's own
// connection and message kinds: two players register, get the lists, choose names, factions and a
// level, chat, ready up and start; a third player finds the server full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbyTestKit.h"

using lobbytest::LobbyFixture;
using lobbytest::TestClient;

namespace {

class LobbyConversation : public LobbyFixture {};

TEST_F(LobbyConversation, TwoPlayersChooseChatReadyUpAndStartWhileAThirdIsRefused)
{
    TestClient& ann = JoinedClient();
    EXPECT_EQ(ann.connection.GetClientId(), 0);
    EXPECT_EQ(ann.mapNames, (std::vector<std::string>{"Ashen Crossing", "Rustmire Delta"}));
    EXPECT_EQ(ann.factionNames, (std::vector<std::string>{"ROBOTS", "ZOMBIES"}));
    EXPECT_EQ(ann.selectedMap, "Ashen Crossing");
    EXPECT_EQ(ann.selectedPlayers, 2);
    ASSERT_EQ(ann.players.size(), 2u);
    EXPECT_EQ(ann.players[0], (LobbyPlayer{"Player", 0, 0, 0}));
    EXPECT_EQ(ann.players[1], LobbyPlayer{});

    TestClient& bob = JoinedClient();
    EXPECT_EQ(bob.connection.GetClientId(), 1);
    // Bob's request for the state went to everybody.
    EXPECT_TRUE(Pump([&] { return ann.players[1].clientId == 1; }));

    ann.ChangeName("Ann");
    bob.ChangeName("Bob");
    ann.SelectFaction("ZOMBIES");
    bob.SelectFaction("ROBOTS");
    ann.SelectMap(1);
    ASSERT_TRUE(Pump([&] {
        return ann.players[0] == LobbyPlayer{"Ann", 0, 1, 0} && ann.players[1] == LobbyPlayer{"Bob", 1, 0, 0} &&
               ann.selectedMap == "Rustmire Delta" && bob.players == ann.players && bob.selectedMap == ann.selectedMap;
    }));
    EXPECT_EQ(lobby_.GetCurrentLevel().file, "RustmireDelta.lua");

    ann.Chat("ready when you are");
    ASSERT_TRUE(Pump([&] { return ann.chatLines.size() == 1 && bob.chatLines.size() == 1; }));
    EXPECT_EQ(bob.chatLines.front(), "<Ann> ready when you are");

    TestClient& third = NewClient();
    third.Register();
    EXPECT_TRUE(Pump([&] { return !third.alive; })) << "a third player was not refused";
    EXPECT_FALSE(third.connected);
    EXPECT_EQ(Server().GetConnectedCount(), 2);

    // One of two ready: the first slot cannot start yet.
    ann.CheckReady();
    ASSERT_TRUE(Pump([&] { return bob.players[0].ready == 1; }));
    ann.StartGame();
    Settle();
    EXPECT_FALSE(lobby_.IsStarted());
    EXPECT_FALSE(ann.started || bob.started);

    bob.CheckReady();
    ASSERT_TRUE(Pump([&] { return ann.players[1].ready == 1; }));
    ann.StartGame();
    ASSERT_TRUE(Pump([&] { return ann.started && bob.started; }));
    EXPECT_TRUE(lobby_.IsStarted());
    EXPECT_EQ(lobby_.GetCurrentLevel().file, "RustmireDelta.lua");
    const auto players = lobby_.GetPlayers();
    EXPECT_EQ(players[0], (LobbyPlayer{"Ann", 0, 1, 1}));
    EXPECT_EQ(players[1], (LobbyPlayer{"Bob", 1, 0, 1}));
    // The start was sent empty, and only once.
    EXPECT_EQ(ann.Received("CL_START_GAME"), 1);
    EXPECT_EQ(ann.arrived.back().GetLength(), 0u);
    EXPECT_EQ(bob.Received("CL_START_GAME"), 1);
}

}  // namespace
