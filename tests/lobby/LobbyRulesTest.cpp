// The lobby's rules, each over loopback with test clients: who holds which slot, readiness and
// the start, factions, the level choice, leaving and lost connections, chat, and connections that
// never register.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LobbyTestKit.h"
#include "platform/net/Socket.h"

using lobbytest::Fields;
using lobbytest::LobbyFixture;
using lobbytest::TestClient;
using tessel::PacketBuffer;
using tessel::PeerState;

namespace {

class LobbyRules : public LobbyFixture {
protected:
    // Waits until the client's view of the lobby holds the lobby's own slots.
    bool SeesLobby(TestClient& client)
    {
        return Pump([&] { return client.players == lobby_.GetPlayers(); });
    }
};

TEST_F(LobbyRules, OneReadyPlayerAloneCanStart)
{
    TestClient& ann = JoinedClient();
    ann.CheckReady();
    ann.StartGame();
    ASSERT_TRUE(Pump([&] { return ann.started; }));
    EXPECT_TRUE(lobby_.IsStarted());
}

TEST_F(LobbyRules, OnlyTheFirstSlotStarts)
{
    TestClient& ann = JoinedClient();
    TestClient& bob = JoinedClient();
    ann.CheckReady();
    bob.CheckReady();
    ASSERT_TRUE(Pump([&] { return lobby_.AllReady(); }));
    // The second slot's client does not send the start at all; its raw frame naming itself is
    // refused, as is one naming the first slot from the wrong connection.
    bob.StartGame();
    bob.SendFrame("CL_START_GAME", lobbytest::Hex("01"));
    bob.SendFrame("CL_START_GAME", lobbytest::Hex("00"));
    Settle();
    EXPECT_FALSE(lobby_.IsStarted());
    ann.StartGame();
    ASSERT_TRUE(Pump([&] { return ann.started && bob.started; }));
}

TEST_F(LobbyRules, ReadinessTogglesAndSurvivesNameFactionAndLevelChanges)
{
    TestClient& ann = JoinedClient();
    ann.CheckReady();
    ann.CheckReady();
    ASSERT_TRUE(Pump([&] { return ann.Received("SV_LOBBY_STATE") == 3; }));
    EXPECT_EQ(ann.players[0].ready, 0);
    ann.CheckReady();
    ann.ChangeName("Ann");
    ann.SelectFaction("ZOMBIES");
    ann.SelectMap(1);
    ASSERT_TRUE(Pump([&] { return ann.Received("SV_LOBBY_STATE") == 7; }));
    EXPECT_EQ(ann.players[0], (LobbyPlayer{"Ann", 0, 1, 1}));
    EXPECT_EQ(ann.selectedMap, "Rustmire Delta");
}

struct FactionCase {
    const char* text;
    uint8_t faction;
};

// Tests are listed by the case's name.
void PrintTo(const FactionCase& c, std::ostream* out)
{
    *out << c.text;
}

class Factions : public LobbyRules, public ::testing::WithParamInterface<FactionCase> {};

TEST_P(Factions, OnlyTheExactTextZombiesChoosesTheZombies)
{
    TestClient& ann = JoinedClient();
    ann.SelectFaction("ZOMBIES");
    ann.SelectFaction(GetParam().text);
    ASSERT_TRUE(Pump([&] { return ann.Received("SV_LOBBY_STATE") == 3; }));
    EXPECT_EQ(ann.players[0].faction, GetParam().faction);
}

INSTANTIATE_TEST_SUITE_P(Texts, Factions,
                         ::testing::Values(FactionCase{"ZOMBIES", 1}, FactionCase{"zombies", 0},
                                           FactionCase{"ROBOTS", 0}, FactionCase{"", 0},
                                           FactionCase{"ZOMBIES ", 0}));

struct MapCase {
    const char* name;
    bool fromFirstSlot;
    uint8_t index;
    const char* chosen;
};

// Tests are listed by the case's name.
void PrintTo(const MapCase& c, std::ostream* out)
{
    *out << c.name;
}

class LevelChoice : public LobbyRules, public ::testing::WithParamInterface<MapCase> {};

TEST_P(LevelChoice, OnlyTheFirstSlotChoosesALevelOfTheListAndEveryRequestIsAnswered)
{
    TestClient& ann = JoinedClient();
    TestClient& bob = JoinedClient();
    ASSERT_TRUE(SeesLobby(ann));
    const int before = ann.Received("SV_LOBBY_STATE");
    (GetParam().fromFirstSlot ? ann : bob).SelectMap(GetParam().index);
    ASSERT_TRUE(Pump([&] { return ann.Received("SV_LOBBY_STATE") == before + 1; }));
    EXPECT_EQ(ann.selectedMap, GetParam().chosen);
    EXPECT_EQ(lobby_.GetCurrentLevel().name, GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LevelChoice,
    ::testing::Values(MapCase{"FirstSlotSecondLevel", true, 1, "Rustmire Delta"},
                      MapCase{"FirstSlotFirstLevel", true, 0, "Ashen Crossing"},
                      MapCase{"SecondSlot", false, 1, "Ashen Crossing"},
                      MapCase{"IndexEqualToTheCount", true, 2, "Ashen Crossing"},
                      MapCase{"IndexReadNegative", true, 0xFF, "Ashen Crossing"},
                      MapCase{"IndexFarOut", true, 0x7F, "Ashen Crossing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyRules, APlayerWhoLeavesIsShownAsEmptyAndTheLastOneResetsTheLevel)
{
    TestClient& ann = JoinedClient();
    TestClient& bob = JoinedClient();
    ann.SelectMap(1);
    ASSERT_TRUE(Pump([&] { return bob.selectedMap == "Rustmire Delta"; }));
    bob.Disconnect();
    ASSERT_TRUE(Pump([&] { return ann.players[1] == LobbyPlayer{}; }));
    EXPECT_EQ(Server().GetPeerState(1), PeerState::Free);
    EXPECT_EQ(ann.selectedMap, "Rustmire Delta");
    ann.Disconnect();
    ASSERT_TRUE(Pump([&] { return Server().GetConnectedCount() == 0; }));
    EXPECT_EQ(lobby_.GetCurrentLevel().name, "Ashen Crossing");
    EXPECT_EQ(lobby_.GetPlayers(), (std::vector<LobbyPlayer>{LobbyPlayer{}, LobbyPlayer{}}));
}

struct LossCase {
    const char* name;
    bool reset;          // a reset, else an orderly close
    bool otherStays;     // the other player is still there
};

// Tests are listed by the case's name.
void PrintTo(const LossCase& c, std::ostream* out)
{
    *out << c.name;
}

class LostConnections : public LobbyRules, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LostConnections, FreeTheSlotOnTheNextPoll)
{
    TestClient& ann = JoinedClient();
    TestClient& bob = JoinedClient();
    ann.SelectMap(1);
    ASSERT_TRUE(Pump([&] { return bob.selectedMap == "Rustmire Delta"; }));
    if (!GetParam().otherStays) {
        ann.Disconnect();
        ASSERT_TRUE(Pump([&] { return Server().GetPeerState(0) == PeerState::Free; }));
    }
    if (GetParam().reset)
        bob.connection.GetTcpSocket().Abort();
    else
        bob.connection.GetTcpSocket().Close();
    bob.alive = false;
    ASSERT_TRUE(Pump([&] { return Server().GetPeerState(1) == PeerState::Free; }));
    EXPECT_EQ(lobby_.GetPlayers()[1], LobbyPlayer{});
    if (GetParam().otherStays) {
        ASSERT_TRUE(Pump([&] { return ann.players[1] == LobbyPlayer{}; }));
    } else {
        // A lost last player leaves the level as it was chosen (a leaving one resets it, above).
        EXPECT_EQ(lobby_.GetCurrentLevel().name, "Rustmire Delta");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LostConnections,
                         ::testing::Values(LossCase{"CloseWhileTheOtherStays", false, true},
                                           LossCase{"ResetWhileTheOtherStays", true, true},
                                           LossCase{"CloseAsTheLastPlayer", false, false},
                                           LossCase{"ResetAsTheLastPlayer", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyRules, ChatLinesCarryThePeersNameAndGoOutOneByOne)
{
    TestClient& ann = JoinedClient();
    TestClient& bob = JoinedClient();
    ann.Chat("first");
    ann.Chat("second");
    ASSERT_TRUE(Pump([&] { return bob.chatLines.size() == 2 && ann.chatLines.size() == 2; }));
    EXPECT_EQ(bob.chatLines, (std::vector<std::string>{"<Player> first", "<Player> second"}));
    bob.ChangeName("Bob");
    bob.Chat("hello");
    ASSERT_TRUE(Pump([&] { return ann.chatLines.size() == 3; }));
    EXPECT_EQ(ann.chatLines.back(), "<Bob> hello");
}

TEST_F(LobbyRules, AClientJoiningAfterTheFirstLeftTakesSlotZeroAgain)
{
    TestClient& ann = JoinedClient();
    TestClient& bob = JoinedClient();
    ann.Disconnect();
    ASSERT_TRUE(Pump([&] { return bob.players[0] == LobbyPlayer{}; }));
    TestClient& cay = JoinedClient();
    EXPECT_EQ(cay.connection.GetClientId(), 0);
    EXPECT_EQ(cay.arrived.front().GetSlot(), 0);
    cay.CheckReady();
    ASSERT_TRUE(Pump([&] { return bob.players[0].ready == 1 && bob.players[0].clientId == 0; }));
}

TEST_F(LobbyRules, EachClientHoldsTheSlotOfItsOwnIdWhoeverRegistersFirst)
{
    // Peer 0 is taken by a connection that has not registered (yet); peer 1 registers.
    TestClient& quiet = NewClient();
    ASSERT_TRUE(quiet.connection.Connect());
    ASSERT_TRUE(Pump([&] { return Server().GetConnectedCount() == 1; }));
    TestClient& bob = JoinedClient();
    EXPECT_EQ(bob.connection.GetClientId(), 1);
    EXPECT_EQ(lobby_.GetPlayers()[1].clientId, 1);
    EXPECT_TRUE(lobby_.GetPlayers()[0].IsFree());
    // It names its own slot by its id, so it can act in it.
    bob.CheckReady();
    bob.ChangeName("Bob");
    ASSERT_TRUE(Pump([&] { return bob.players[1] == LobbyPlayer{"Bob", 1, 0, 1}; }));
}

TEST_F(LobbyRules, ConnectionsThatNeverRegisterAreClosedAfterTenSeconds)
{
    // Two silent connections take both peer slots, so a player finds the server full.
    TestClient& first = NewClient();
    TestClient& second = NewClient();
    ASSERT_TRUE(first.connection.Connect());
    ASSERT_TRUE(second.connection.Connect());
    ASSERT_TRUE(Pump([&] { return Server().GetConnectedCount() == 2; }));
    TestClient& refused = NewClient();
    refused.Register();
    ASSERT_TRUE(Pump([&] { return !refused.alive; }));

    clock_.StepSeconds(9.9);
    Settle();
    EXPECT_EQ(Server().GetConnectedCount(), 2);
    clock_.StepSeconds(0.2);
    ASSERT_TRUE(Pump([&] { return Server().GetConnectedCount() == 0; }));
    EXPECT_TRUE(Pump([&] { return !first.alive && !second.alive; }));

    // The slots are free again, and a registered player is not timed out.
    TestClient& ann = JoinedClient();
    EXPECT_EQ(ann.connection.GetClientId(), 0);
    clock_.StepSeconds(60.0);
    Settle();
    EXPECT_TRUE(ann.alive);
    EXPECT_EQ(Server().GetPeerState(0), PeerState::Connected);
}

TEST_F(LobbyRules, AConnectionThatRegistersLateButInTimeIsKept)
{
    TestClient& ann = NewClient();
    ASSERT_TRUE(ann.connection.Connect());
    ASSERT_TRUE(Pump([&] { return Server().GetConnectedCount() == 1; }));
    clock_.StepSeconds(9.0);
    Settle();
    // A registration on the stream already connected: the frame the kind would send.
    ann.SendFrame("CL_REGISTER", Fields([](PacketBuffer& p) { p.WriteString("Player"); }));
    clock_.StepSeconds(5.0);
    ASSERT_TRUE(Pump([&] { return ann.connected; }));
    Settle();
    EXPECT_TRUE(ann.alive);
    EXPECT_EQ(lobby_.GetPlayers()[0].clientId, 0);
}

}  // namespace
