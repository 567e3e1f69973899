// The client's sessions against the real Server program on loopback: two players join by the
// typed address, follow the lobby as it changes, send their choices and readiness, follow the
// start into the match and apply its snapshots into client worlds of their own; a third player
// is refused by the full server with the connector's message; the server browser finds the
// server on the loopback broadcast address the test sets, and joins it. Each player is a
// connection of its own in this process with the client's own sessions on it, run as the
// client's states run them (the connector, then the lobby, then the match).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/LuaEnv.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/DirectConnector.h"
#include "gravelmarch/Protocol/GameStateUpdate.h"
#include "gravelmarch/Protocol/LobbyClient.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Protocol/ServerBrowser.h"
#include "lobby/LobbyTestKit.h"
#include "server_match/MatchClient.h"
#include "server_match/ServerRun.h"
#include "sessions/RecordingGameSession.h"
#include "snapshots/SecondWorld.h"

namespace {

namespace pn = platform::net;
using servertest::RunTreeCopy;
using servertest::ServerRun;
using sessiontest::RecordingGameSession;
using snapshottest::SecondWorld;
using std::chrono::milliseconds;

constexpr milliseconds kStartLimit{10000};
// A match start loads the level on both sides; on a busy machine that takes a while.
constexpr milliseconds kPumpLimit{15000};
const pn::Address kServer{pn::kLoopbackIp, tessel::Network::kServerPort};

// The in-game session of a player whose client world the snapshots go into.
class WorldGameSession : public RecordingGameSession {
public:
    using RecordingGameSession::RecordingGameSession;
    void InitializeGame(std::int8_t player, const std::string& level) override
    {
        RecordingGameSession::InitializeGame(player, level);
        tessel::Singleton<ObjectManager>::Instance().SetLocalPlayer(player);
    }
    const GameStateUpdate& Snapshots() const
    {
        return *static_cast<GameStateUpdate*>(GetHandler()->GetMessage(MessageIdOf("GAMESTATE_UPDATE")));
    }
};

// One player's machine: a connection, a client world, and the session its current screen runs.
struct Machine {
    Machine()
    {
        EXPECT_TRUE(connection.Create("Default Name"));
        connection.SetServerAddress("127.0.0.1");  // what the player typed
    }
    ~Machine()
    {
        SecondWorld::Inside in(world);
        EndAll();
    }

    void EndAll()
    {
        for (tessel::NetSession* session : Sessions())
            session->Stop();
        connector.reset();
        browser.reset();
        lobby.reset();
        match.reset();
    }
    std::vector<tessel::NetSession*> Sessions()
    {
        std::vector<tessel::NetSession*> all;
        for (tessel::NetSession* session : {static_cast<tessel::NetSession*>(connector.get()),
                                            static_cast<tessel::NetSession*>(browser.get()),
                                            static_cast<tessel::NetSession*>(lobby.get()),
                                            static_cast<tessel::NetSession*>(match.get())}) {
            if (session != nullptr)
                all.push_back(session);
        }
        return all;
    }
    // As the screens poll their session once a frame, in the player's own world.
    void Poll()
    {
        SecondWorld::Inside in(world);
        for (tessel::NetSession* session : Sessions())
            lastPoll = session->Poll();
    }

    DirectConnector& Connect()
    {
        EndAll();
        connector = std::make_unique<DirectConnector>(&connection);
        connector->Init();
        connector->SendRegister();
        return *connector;
    }
    LobbyClient& EnterLobby()
    {
        EndAll();
        lobby = std::make_unique<LobbyClient>(&connection);
        lobby->Init();
        return *lobby;
    }
    WorldGameSession& EnterMatch()
    {
        EndAll();
        SecondWorld::Inside in(world);
        match = std::make_unique<WorldGameSession>(&connection);
        match->Init();
        return *match;
    }

    tessel::ClientConnection connection;
    SecondWorld world{-1};
    std::unique_ptr<DirectConnector> connector;
    std::unique_ptr<ServerBrowser> browser;
    std::unique_ptr<LobbyClient> lobby;
    std::unique_ptr<WorldGameSession> match;
    bool lastPoll = true;
};

class ClientAgainstServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        lobbytest::LoadContentIds();
        servertest::BootClientWorlds(tree_.ServerFolder().string());
        // The client's own level list is the run tree's, as it is for a client beside the server.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(tree_.ServerFolder());
        server_ = std::make_unique<ServerRun>(tree_);
        ASSERT_TRUE(server_->WaitUntilListening(kStartLimit)) << server_->Output();
    }
    void TearDown() override
    {
        machines_.clear();
        if (server_ != nullptr)
            EXPECT_EQ(server_->Terminate(kStartLimit), std::optional<int>(0)) << server_->Output();
        std::filesystem::current_path(m_previous);
    }

    Machine& NewMachine()
    {
        machines_.push_back(std::make_unique<Machine>());
        return *machines_.back();
    }
    bool Pump(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kPumpLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return done();
            for (auto& machine : machines_)
                machine->Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // A player who joined by the typed address and is in the lobby with its lists and slots.
    Machine& InLobby()
    {
        Machine& machine = NewMachine();
        DirectConnector& connector = machine.Connect();
        EXPECT_TRUE(Pump([&] { return connector.IsConnected(); })) << connector.GetFault() << server_->Output();
        LobbyClient& lobby = machine.EnterLobby();
        EXPECT_TRUE(Pump([&] { return lobby.IsLobbyInitialized() && lobby.GetPlayers().size() == 2; }))
            << lobby.GetFault();
        return machine;
    }

    RunTreeCopy tree_;
    std::unique_ptr<ServerRun> server_;
    std::vector<std::unique_ptr<Machine>> machines_;

private:
    std::filesystem::path m_previous;
};

TEST_F(ClientAgainstServer, TwoPlayersJoinChooseReadyUpAndFollowTheStartIntoTheMatch)
{
    Machine& ann = InLobby();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(ann.connection.GetClientId(), 0);
    EXPECT_EQ(ann.lobby->GetMapNames(), (std::vector<std::string>{"Ashen Crossing", "Rustmire Delta"}));
    EXPECT_EQ(ann.lobby->GetFactionNames(), (std::vector<std::string>{"ROBOTS", "ZOMBIES"}));
    EXPECT_TRUE(ann.lobby->GetPlayers()[1].IsFree());

    // The lobby changes for the first player as the second joins.
    Machine& bob = InLobby();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(bob.connection.GetClientId(), 1);
    ASSERT_TRUE(Pump([&] { return ann.lobby->GetPlayers()[1].clientId == 1; }));

    ann.lobby->SetPlayerName(0, "Ann");
    ann.lobby->SendMessage(MessageIdOf("CL_CHANGE_NAME"));
    bob.lobby->SetPlayerName(1, "Bob");
    bob.lobby->SendMessage(MessageIdOf("CL_CHANGE_NAME"));
    bob.lobby->SelectFaction("ZOMBIES");
    ann.lobby->SelectMap(1);
    ASSERT_TRUE(Pump([&] {
        return bob.lobby->GetPlayers()[0].name == "Ann" && ann.lobby->GetPlayers()[1] == LobbyPlayer{"Bob", 1, 1, 0} &&
               bob.lobby->GetSelectedMap().name == "Rustmire Delta";
    }));
    EXPECT_EQ(bob.lobby->GetSelectedMapIndex(), 1);
    ann.lobby->CheckReady();
    bob.lobby->CheckReady();
    ASSERT_TRUE(Pump([&] { return ann.lobby->GetPlayers()[0].ready == 1 && ann.lobby->GetPlayers()[1].ready == 1; }));
    ann.lobby->StartGame();
    ASSERT_TRUE(Pump([&] { return ann.lobby->IsGameStarted() && bob.lobby->IsGameStarted(); }));

    // Into the match: each loads the level the server names, gets its hero and takes snapshots.
    WorldGameSession& annMatch = ann.EnterMatch();
    WorldGameSession& bobMatch = bob.EnterMatch();
    ASSERT_TRUE(Pump([&] { return annMatch.heroId != -1 && bobMatch.heroId != -1; }))
        << "faults: " << (annMatch.faults.empty() ? "" : annMatch.faults[0]) << "\n" << server_->Output();
    EXPECT_TRUE(annMatch.faults.empty());
    EXPECT_TRUE(bobMatch.faults.empty());
    for (Machine* machine : {&ann, &bob}) {
        WorldGameSession& match = *machine->match;
        EXPECT_EQ(match.starts, 1);
        EXPECT_EQ(match.levelName, "RustmireDelta.lua");
        EXPECT_EQ(match.playerId, machine->connection.GetClientId());
        SecondWorld::Inside in(machine->world);
        ObjectManager& world = tessel::Singleton<ObjectManager>::Instance();
        EXPECT_EQ(world.GetLocalPlayer(), match.playerId);
        const auto* hero = dynamic_cast<const HeroUnit*>(world.AccessObject(match.heroId));
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->GetPlayerID(), match.playerId);
        EXPECT_EQ(world.GetHeroes().size(), 2u);
        EXPECT_NE(world.GetMainBaseIDByPlayer(0), -1);
        EXPECT_NE(world.GetMainBaseIDByPlayer(1), -1);
    }
    // The exchange goes on: every reply brings the next snapshot.
    const std::int32_t first = annMatch.Snapshots().GetLastSequence();
    ASSERT_TRUE(Pump([&] { return annMatch.Snapshots().GetLastSequence() >= first + 5 &&
                                  bobMatch.Snapshots().GetLastSequence() >= 5; }));

    // Bob quits: his stream closes at once, and Ann's match goes on without him.
    {
        SecondWorld::Inside in(bob.world);
        bobMatch.GetHandler()->SendMessage(MessageIdOf("CL_DISCONNECT"));
    }
    EXPECT_FALSE(bob.connection.GetTcpSocket().IsConnected());
    bob.EndAll();
    const std::int32_t before = annMatch.Snapshots().GetLastSequence();
    ASSERT_TRUE(Pump([&] { return annMatch.Snapshots().GetLastSequence() >= before + 5; }));
    EXPECT_FALSE(annMatch.gameOver);
    // Ann quits too; with nobody left the server goes back to a fresh lobby.
    {
        SecondWorld::Inside in(ann.world);
        annMatch.GetHandler()->SendMessage(MessageIdOf("CL_DISCONNECT"));
    }
    ann.EndAll();

    // Quitting closed Bob's connection: the next connect starts clean, in the new lobby. Until the
    // server has seen Ann go it is still in the match, which takes nobody: Bob tries again.
    DirectConnector& connector = bob.Connect();
    ASSERT_TRUE(Pump([&] {
        if (!connector.GetFault().empty())
            connector.SendRegister();
        return connector.IsConnected();
    })) << connector.GetFault() << server_->Output();
    EXPECT_EQ(bob.connection.GetClientId(), 0);
    LobbyClient& lobby = bob.EnterLobby();
    ASSERT_TRUE(Pump([&] { return lobby.IsLobbyInitialized() && lobby.GetPlayers().size() == 2; }));
    EXPECT_EQ(lobby.GetPlayers()[0], (LobbyPlayer{"Player", 0, 0, 0}));
    EXPECT_TRUE(lobby.GetPlayers()[1].IsFree());
    EXPECT_EQ(lobby.GetSelectedMap().name, "Ashen Crossing");
}

TEST_F(ClientAgainstServer, AThirdPlayerIsToldTheFullServerClosedTheConnection)
{
    InLobby();
    InLobby();
    ASSERT_FALSE(HasFailure());
    Machine& third = NewMachine();
    DirectConnector& connector = third.Connect();
    ASSERT_TRUE(Pump([&] { return !connector.GetFault().empty(); })) << server_->Output();
    EXPECT_FALSE(connector.IsConnected());
    EXPECT_EQ(connector.GetFault(),
              "The server at 127.0.0.1:28000 closed the connection before taking this player in; it may be full.");
    EXPECT_FALSE(third.connection.GetTcpSocket().IsConnected());
}

TEST_F(ClientAgainstServer, TheServerBrowserFindsTheServerOnTheLoopbackBroadcastAddressAndJoinsIt)
{
    tessel::Network& network = tessel::Singleton<tessel::Network>::Instance();
    network.SetBroadcastAddress(pn::Address{pn::kBroadcastIp, tessel::Network::kBroadcastPort});
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    lua.SetGlobal(ServerBrowser::kBroadcastAddressSetting, "127.255.255.255");

    Machine& machine = NewMachine();
    machine.connection.SetAddress(pn::Address{});  // nothing typed: the answer says where
    machine.browser = std::make_unique<ServerBrowser>(&machine.connection);
    ServerBrowser& browser = *machine.browser;
    browser.Init();
    EXPECT_EQ(network.GetBroadcastAddress(), (pn::Address{0x7FFFFFFF, tessel::Network::kBroadcastPort}));
    ASSERT_TRUE(Pump([&] { return machine.connection.GetServerCount() == 1; })) << server_->Output();
    EXPECT_EQ(browser.GetServerNames(), (std::vector<std::string>{"Gravelmarch Server"}));
    EXPECT_EQ(machine.connection.GetServer(0).address, kServer);

    ASSERT_TRUE(browser.Join("Gravelmarch Server")) << browser.GetFault();
    ASSERT_TRUE(Pump([&] { return browser.IsJoined(); })) << browser.GetFault();
    EXPECT_EQ(machine.connection.GetClientId(), 0);
    LobbyClient& lobby = machine.EnterLobby();
    EXPECT_TRUE(Pump([&] { return lobby.IsLobbyInitialized() && lobby.GetPlayers().size() == 2; }));
    EXPECT_EQ(lobby.GetPlayers()[0].clientId, 0);
    lua.DoString(std::string(ServerBrowser::kBroadcastAddressSetting) + " = nil");
}

}  // namespace
