// The real Server program in its lobby: it starts without a display, listens, runs the lobby for
// clients made of the client's own connection and kinds, goes back to a fresh lobby when the
// chosen level cannot be loaded, refuses to run on a port that is taken, and ends cleanly on
// SIGTERM.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServerRun.h"
#include "core/Network/Network.h"
#include "core/Network/ServerConnection.h"
#include "core/Singleton.h"
#include "lobby/LobbyTestKit.h"
#include "tests/support/WaitUntil.h"

using lobbytest::TestClient;
using servertest::RunTreeCopy;
using servertest::ServerRun;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds kStartLimit{10000};
const platform::net::Address kServer{platform::net::kLoopbackIp, tessel::Network::kServerPort};

class ServerLobby : public ::testing::Test {
protected:
    void SetUp() override { lobbytest::LoadContentIds(); }

    // A level list of one level script with a name and a player count but nothing a match can
    // be played on.
    void UseHollowLevel()
    {
        tree_.OwnLevels();
        tree_.Write("../../Media/Levels/LevelList.lua", "levelList = { \"Hollow.lua\" }\n");
        tree_.Write("../../Media/Levels/Hollow.lua", "Level_Name = \"Hollow\"\nNumber_of_Players = 2\n");
    }

    void Start()
    {
        server_ = std::make_unique<ServerRun>(tree_);
        ASSERT_TRUE(server_->WaitUntilListening(kStartLimit)) << server_->Output();
    }

    // A client that registered and has the lobby's lists and state.
    TestClient& Joined()
    {
        clients_.push_back(std::make_unique<TestClient>(kServer));
        TestClient& client = *clients_.back();
        client.Register();
        EXPECT_TRUE(Pump([&] { return client.connected; })) << "no answer to the registration";
        client.RequestLobby();
        EXPECT_TRUE(Pump([&] { return client.initialized && !client.players.empty(); })) << "no lobby";
        return client;
    }

    bool Pump(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            for (auto& client : clients_)
                client->Poll();
            return done();
        });
    }

    RunTreeCopy tree_;
    std::unique_ptr<ServerRun> server_;
    std::vector<std::unique_ptr<TestClient>> clients_;
};

TEST_F(ServerLobby, ALevelThatCannotBeLoadedSendsEveryoneBackToAFreshLobby)
{
    UseHollowLevel();
    Start();
    TestClient& ann = Joined();
    TestClient& bob = Joined();
    EXPECT_EQ(ann.connection.GetClientId(), 0);
    EXPECT_EQ(bob.connection.GetClientId(), 1);
    EXPECT_EQ(ann.mapNames, std::vector<std::string>{"Hollow"});
    ann.CheckReady();
    bob.CheckReady();
    ASSERT_TRUE(Pump([&] { return ann.players.size() == 2 && ann.players[0].ready && ann.players[1].ready; }));
    ann.StartGame();
    ASSERT_TRUE(Pump([&] { return ann.started && bob.started; })) << "the start was not announced";
    // The match cannot begin: both are let go, and the server is in a new lobby.
    ASSERT_TRUE(Pump([&] { return !ann.alive && !bob.alive; })) << "the players were kept in a match without a level";
    EXPECT_NE(server_->Output().find("Hollow.lua"), std::string::npos) << server_->Output();

    TestClient& carol = Joined();
    EXPECT_EQ(carol.connection.GetClientId(), 0) << "the new lobby starts empty";
    EXPECT_EQ(carol.mapNames, std::vector<std::string>{"Hollow"});
    ASSERT_EQ(carol.players.size(), 2u);
    EXPECT_EQ(carol.players[1], LobbyPlayer{});
    EXPECT_EQ(server_->Terminate(kStartLimit), std::optional<int>(0));
}

TEST_F(ServerLobby, SigtermWithAPlayerInTheLobbyEndsTheProgramCleanly)
{
    UseHollowLevel();
    Start();
    TestClient& ann = Joined();
    EXPECT_TRUE(ann.connected);
    EXPECT_EQ(server_->Terminate(kStartLimit), std::optional<int>(0));
    EXPECT_TRUE(Pump([&] { return !ann.alive; })) << "the connection outlived the server";
}

TEST_F(ServerLobby, APortThatIsTakenEndsTheProgramWithTheReason)
{
    tessel::Network& network = tessel::Singleton<tessel::Network>::Instance();
    network.Init();
    network.CreateServerConnection();
    ASSERT_TRUE(network.GetServerConnection()->Create("Somebody Else")) << network.GetServerConnection()->GetCreateError();
    ServerRun server(tree_);
    const std::optional<int> status = server.Process().WaitForExit(kStartLimit);
    network.DestroyServerConnection();
    ASSERT_TRUE(status.has_value()) << "the server ran on without its port";
    EXPECT_NE(*status, 0);
    EXPECT_NE(server.Output().find("28000"), std::string::npos) << server.Output();
}

}  // namespace
