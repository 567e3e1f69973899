// Following the server's lobby: the lists and the slots as the server sends them, every choice of
// the player carried to the server and seen back, the host's start, and leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionsTestKit.h"
#include "core/Network/ServerConnection.h"
#include "gravelmarch/Protocol/LobbyClient.h"
#include "gravelmarch/Protocol/MessageIds.h"

namespace {

using sessiontest::SessionsFixture;

// The order matters: the lobby opens on index 0, "Ashen Crossing", and SelectMap(1) below means
// "Rustmire Delta".
const std::vector<std::string> kLevels = {"Ashen Crossing", "Rustmire Delta"};
// A player's entry holds the faction as a position in this list, so choosing "ZOMBIES" shows up as
// 1.
const std::vector<std::string> kFactions = {"ROBOTS", "ZOMBIES"};

class LobbyClientTest : public SessionsFixture {};

TEST_F(LobbyClientTest, TakesItsSlotFromTheConnectionAndReceivesTheListsAndTheSlots)
{
    tessel::ClientConnection& connection = JoinedConnection();
    LobbyClient& lobby = Start<LobbyClient>(&connection);
    // The slot is known before any pumping because JoinedConnection has already been given its
    // client id; the lists and slots need the Pump below.
    EXPECT_EQ(lobby.GetMySlot(), 0);
    EXPECT_FALSE(lobby.IsLobbyInitialized());
    ASSERT_TRUE(Pump([&] { return !lobby.GetPlayers().empty(); }));
    EXPECT_TRUE(lobby.IsLobbyInitialized());
    EXPECT_EQ(lobby.GetMapNames(), kLevels);
    EXPECT_EQ(lobby.GetFactionNames(), kFactions);
    EXPECT_EQ(lobby.GetSelectedMap().name, "Ashen Crossing");
    EXPECT_EQ(lobby.GetSelectedMap().players, 2);
    EXPECT_EQ(lobby.GetSelectedMapIndex(), 0);
    ASSERT_EQ(lobby.GetPlayers().size(), 2u);
    EXPECT_EQ(lobby.GetPlayers()[0], (LobbyPlayer{"Player", 0, 0, 0}));
    EXPECT_TRUE(lobby.GetPlayers()[1].IsFree());
    EXPECT_EQ(lobby.GetPlayers()[1].name, "Empty");
    EXPECT_FALSE(lobby.IsGameStarted());
    EXPECT_TRUE(LastPoll(lobby));
}

TEST_F(LobbyClientTest, SeesTheLobbyChangeAsASecondPlayerJoinsAndChoosesAndLeaves)
{
    LobbyClient& host = InLobby(JoinedConnection());
    // Join order decides the slots: the host connected first and holds 0, so this player gets 1.
    LobbyClient& guest = InLobby(JoinedConnection());
    EXPECT_EQ(guest.GetMySlot(), 1);
    // InLobby waited only for the guest's own lists, so the host's view of slot 1 may still lag
    // behind.
    ASSERT_TRUE(Pump([&] { return !host.GetPlayers()[1].IsFree(); }));
    EXPECT_EQ(host.GetPlayers()[1], (LobbyPlayer{"Player", 1, 0, 0}));

    // This changes only the guest's own list; the CL_CHANGE_NAME message then carries the name to
    // the server.
    guest.SetPlayerName(guest.GetMySlot(), "Brakk");
    guest.SendMessage(MessageIdOf("CL_CHANGE_NAME"));
    guest.SelectFaction("ZOMBIES");
    guest.CheckReady();
    // Waits for the whole entry, since name, faction and readiness are sent separately. The host's
    // copy is the proof, as nothing here writes to it directly.
    ASSERT_TRUE(Pump([&] { return host.GetPlayers()[1] == LobbyPlayer{"Brakk", 1, 1, 1}; }))
        << host.GetPlayers()[1].name;
    EXPECT_EQ(guest.GetPlayers()[1], (LobbyPlayer{"Brakk", 1, 1, 1}));

    guest.SendMessage(MessageIdOf("CL_DISCONNECT"));
    ASSERT_TRUE(Pump([&] { return host.GetPlayers()[1].IsFree(); }));
    EXPECT_EQ(host.GetPlayers()[1].name, "Empty");
    EXPECT_EQ(host.GetPlayers()[0].clientId, 0);
}

TEST_F(LobbyClientTest, TheHostChoosesTheLevelAndStartsOnceBothAreReadyAndBothFollow)
{
    LobbyClient& host = InLobby(JoinedConnection());
    LobbyClient& guest = InLobby(JoinedConnection());
    host.SelectMap(1);
    ASSERT_TRUE(Pump([&] { return guest.GetSelectedMap().name == "Rustmire Delta"; }));
    EXPECT_EQ(guest.GetSelectedMapIndex(), 1);
    EXPECT_EQ(host.GetSelectedMapIndex(), 1);

    host.CheckReady();
    // Once the guest sees this, the server has the host's readiness, so the refused start below is
    // down to the guest alone.
    ASSERT_TRUE(Pump([&] { return guest.GetPlayers()[0].ready == 1; }));
    host.StartGame();  // the guest is not ready yet: nothing starts
    Settle();
    EXPECT_FALSE(host.IsGameStarted());
    EXPECT_FALSE(lobby_.IsStarted());

    guest.CheckReady();
    ASSERT_TRUE(Pump([&] { return host.GetPlayers()[1].ready == 1; }));
    host.StartGame();
    ASSERT_TRUE(Pump([&] { return host.IsGameStarted() && guest.IsGameStarted(); }));
    // The server's own state is checked too, so the choice is known to reach the level it starts
    // and not just the clients' lists.
    EXPECT_TRUE(lobby_.IsStarted());
    EXPECT_EQ(lobby_.GetCurrentLevel().file, "RustmireDelta.lua");
}

TEST_F(LobbyClientTest, OnlyTheHostsStartAndLevelChoiceReachTheServer)
{
    LobbyClient& host = InLobby(JoinedConnection());
    LobbyClient& guest = InLobby(JoinedConnection());
    host.CheckReady();
    guest.CheckReady();
    // With both ready, the only ground left for refusing the start is that the guest asks for it.
    ASSERT_TRUE(Pump([&] { return lobby_.AllReady(); }));
    guest.SelectMap(1);
    guest.StartGame();
    Settle();
    EXPECT_FALSE(lobby_.IsStarted());
    EXPECT_FALSE(guest.IsGameStarted());
    EXPECT_EQ(host.GetSelectedMap().name, "Ashen Crossing");
}

TEST_F(LobbyClientTest, ANameIsSetByPositionInTheListAndNothingOutsideIt)
{
    LobbyClient& lobby = InLobby(JoinedConnection());
    const std::vector<LobbyPlayer> before = lobby.GetPlayers();
    // The list has two entries, so 2 is the first position past its end and -1 the last before its
    // start.
    lobby.SetPlayerName(2, "Nobody");
    lobby.SetPlayerName(-1, "Nobody");
    EXPECT_EQ(lobby.GetPlayers(), before);
    // The list shrinks to one entry, so position 1, valid a moment ago, is now outside: the bound
    // follows the current list. Nothing is pumped in between, so no server state can replace it.
    lobby.SetPlayers({LobbyPlayer{"Solo", 0, 0, 0}});
    lobby.SetPlayerName(1, "Other");
    EXPECT_EQ(lobby.GetPlayers(), (std::vector<LobbyPlayer>{LobbyPlayer{"Solo", 0, 0, 0}}));
}

TEST_F(LobbyClientTest, ALevelTheListDoesNotNameHasNoIndex)
{
    LobbyClient& lobby = InLobby(JoinedConnection());
    lobby.SetSelectedMap("Elsewhere", 2);
    EXPECT_EQ(lobby.GetSelectedMapIndex(), -1);
}

TEST_F(LobbyClientTest, ALongNameIsCutToTheLimitBeforeItGoesOut)
{
    LobbyClient& host = InLobby(JoinedConnection());
    host.SetPlayerName(0, std::string(100, 'n'));
    host.SendMessage(MessageIdOf("CL_CHANGE_NAME"));
    // Both excluded values are ones the list holds before the answer: "Player" from joining and
    // the 100 letters set locally. Only the server's version, cut to 31, ends the wait.
    ASSERT_TRUE(Pump([&] { return host.GetPlayers()[0].name != std::string(100, 'n') &&
                                  host.GetPlayers()[0].name != "Player"; }));
    EXPECT_EQ(host.GetPlayers()[0].name, std::string(31, 'n'));
    EXPECT_TRUE(LastPoll(host));
}

TEST_F(LobbyClientTest, AServerThatGoesAwayEndsTheLobbyWithAMessage)
{
    LobbyClient& lobby = InLobby(JoinedConnection());
    Server().CloseAllPeers();
    ASSERT_TRUE(Pump([&] { return !LastPoll(lobby); }));
    EXPECT_EQ(lobby.GetFault(), "The connection to the server was lost.");
    Settle();
    // An ended session goes on answering false when it is polled again.
    EXPECT_FALSE(LastPoll(lobby));
}

}  // namespace
