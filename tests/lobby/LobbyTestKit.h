// What the lobby tests share: a throw-away server tree (the content's faction and level lists,
// with two small level scripts), a lobby server on the network's server connection at a loopback
// port the system picks, and test clients made of the project's own client connection and client
// message kinds, polled in turn with the lobby in one thread.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Network/ClientConnection.h"
#include "core/Network/MessageHandler.h"
#include "core/Network/PacketBuffer.h"
#include "core/Network/ServerConnection.h"
#include "gravelmarch/Protocol/ConnectorSink.h"
#include "gravelmarch/Protocol/LobbySink.h"
#include "gravelmarch/Server/LobbyServer.h"
#include "platform/clock.h"
#include "tests/net/ByteHelpers.h"

namespace lobbytest {

using nettest::Bytes;
using nettest::Hex;

// A payload's bytes, written with the payload writers.
Bytes Fields(const std::function<void(tessel::PacketBuffer&)>& write);

// Opens the Lua state and runs the content's id scripts (once).
void LoadContentIds();

// A server folder R/Bin/Server with R/Media/Levels beside it. Scripts are written or copied in
// before the lobby reads them.
class ServerTree {
public:
    ServerTree();
    ~ServerTree();
    // The content's own FactionList.lua and LevelList.lua, and a script for each listed level.
    void UseContentLists();
    void Write(const std::string& relativeToServer, const std::string& text) const;
    std::filesystem::path ServerFolder() const { return m_root / "Bin" / "Server"; }
    // Makes the server folder the working directory until destroyed.
    void Enter();

private:
    std::filesystem::path m_root;
    std::filesystem::path m_previous;
    bool m_entered = false;
};

// One client of the lobby: its connection, its handler filled with the client kinds the lobby
// session uses, and what the kinds told it.
class TestClient : public ConnectorSink, public LobbySink {
public:
    explicit TestClient(platform::net::Address server);
    ~TestClient() override;

    // ConnectorSink, LobbySink
    void SetConnected() override { connected = true; }
    std::int8_t GetMySlot() const override { return connection.GetClientId(); }
    std::vector<LobbyPlayer> GetPlayers() const override { return players; }
    void AddMapName(const std::string& name) override { mapNames.push_back(name); }
    void AddFactionName(const std::string& name) override { factionNames.push_back(name); }
    void SetLobbyInitialized(bool value) override { initialized = value; }
    void SetSelectedMap(const std::string& name, std::uint8_t count) override
    {
        selectedMap = name;
        selectedPlayers = count;
    }
    void SetPlayers(const std::vector<LobbyPlayer>& list) override { players = list; }
    void SetGameStarted(bool value) override { started = value; }

    // What the client's lobby session does for its player.
    void Register();
    void RequestLobby();
    void ChangeName(const std::string& name);
    void CheckReady();
    void SelectFaction(const std::string& faction);
    void SelectMap(std::uint8_t index);
    void StartGame();
    void Disconnect();
    // No client kind sends chat: the frame is written as the protocol gives it.
    void Chat(const std::string& text);

    // What a hostile or broken client can do on the stream.
    void SendFrame(const std::string& kindGlobal, const Bytes& payload, std::uint8_t slot = 0xFF);
    void SendRaw(const Bytes& bytes);
    // A message as it travels: the kind's id, the slot byte, timestamp 0, not reliable, the length
    // and the payload.
    static Bytes Frame(const std::string& kindGlobal, const Bytes& payload, std::uint8_t slot = 0xFF);

    // Receives and dispatches; false once the stream is lost.
    bool Poll();
    // How many messages of the kind arrived so far.
    int Received(const std::string& kindGlobal) const;
    // The slot this client holds in the last lobby state, by the client's own id.
    const LobbyPlayer* MySlot() const;

    tessel::ClientConnection connection;
    tessel::MessageHandler handler;
    bool alive = true;
    bool connected = false;
    bool initialized = false;
    bool started = false;
    std::vector<std::string> mapNames;
    std::vector<std::string> factionNames;
    std::string selectedMap;
    std::uint8_t selectedPlayers = 0;
    std::vector<LobbyPlayer> players;
    std::vector<std::string> chatLines;
    std::vector<tessel::Packet> arrived;  // every message, in order
};

// The lobby on a loopback server connection, in a fresh server tree with the content's lists.
class LobbyFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A suite that writes its own lists first starts the lobby itself.
    virtual bool StartLobbyInSetUp() const { return true; }

    // A client of the fixture (polled by Pump), not connected yet.
    TestClient& NewClient();
    // A client that connected, registered, and received the lobby's lists and a lobby state.
    TestClient& JoinedClient();
    // Polls the lobby (freeing lost slots as the server's lobby state does) and every client
    // until done holds; false after about three seconds.
    bool Pump(const std::function<bool()>& done);
    // Polls a few more rounds, so nothing still under way is missed.
    void Settle();
    tessel::ServerConnection& Server();
    // What else a suite polls in each round, after the lobby and the test clients.
    virtual void PollMore() {}

    platform::ManualClock clock_;
    ServerTree tree_;
    LobbyServer lobby_;
    platform::net::Address listen_;
    std::vector<std::unique_ptr<TestClient>> clients_;
};

}  // namespace lobbytest
