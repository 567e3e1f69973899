// What the protocol tests share: the project's message ids loaded from the content scripts, wire
// images built from a kind's name and a payload written out in hex, a client connection joined to
// a server connection on a loopback port the system picks, and client sessions that record what
// the kinds hand them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Network/ClientConnection.h"
#include "core/Network/MessageHandler.h"
#include "core/Network/ServerConnection.h"
#include "gravelmarch/Protocol/BrowserSink.h"
#include "gravelmarch/Protocol/ClientMessage.h"
#include "gravelmarch/Protocol/ConnectorSink.h"
#include "gravelmarch/Protocol/GameSink.h"
#include "gravelmarch/Protocol/LobbySink.h"
#include "platform/clock.h"
#include "tests/net/ByteHelpers.h"

namespace protocoltest {

using nettest::Bytes;
using nettest::Hex;

// Opens the Lua state with the engine's classes and runs the content's id scripts (once).
void LoadContentIds();

// The wire image of a received or built packet.
Bytes WireImage(const tessel::Packet& packet);
// The image a kind's message has on the wire: its id from the scripts, the slot byte, timestamp 0,
// the reliable byte, the length and the payload given in hex.
Bytes ExpectedImage(const std::string& kindGlobal, uint8_t slot, uint8_t reliable, const std::string& payloadHex);
std::string Show(const Bytes& bytes);

// A received packet whose payload is the given hex, as a server's message arrives at a client.
tessel::Packet Arrived(const std::string& kindGlobal, const std::string& payloadHex);

// Every client session at once: records what the kinds tell it and answers with what it holds.
struct RecordingSessions : ConnectorSink, BrowserSink, LobbySink, GameSink {
    // ConnectorSink, BrowserSink
    void SetConnected() override { ++connected; }
    void AddServerName(const std::string& name) override { serverNames.push_back(name); }
    void SetJoined() override { ++joined; }
    // LobbySink
    std::int8_t GetMySlot() const override { return mySlot; }
    std::vector<LobbyPlayer> GetPlayers() const override { return players; }
    void AddMapName(const std::string& name) override { mapNames.push_back(name); }
    void AddFactionName(const std::string& name) override { factionNames.push_back(name); }
    void SetLobbyInitialized(bool value) override { lobbyInitialized = value; }
    void SetSelectedMap(const std::string& name, std::uint8_t count) override
    {
        selectedMap = name;
        selectedPlayers = count;
    }
    void SetPlayers(const std::vector<LobbyPlayer>& list) override
    {
        players = list;
        ++playerLists;
    }
    void SetGameStarted(bool value) override { gameStarted = value; }
    // GameSink
    void InitializeGame(std::int8_t player, const std::string& level) override
    {
        playerId = player;
        levelName = level;
    }
    void AssignHero(std::int8_t id) override { heroId = id; }
    std::int32_t GetHeroId() const override { return heroId; }
    void SetGameOver(bool won) override
    {
        gameOver = true;
        this->won = won;
    }

    int connected = 0;
    int joined = 0;
    std::vector<std::string> serverNames;
    std::int8_t mySlot = -1;
    std::vector<LobbyPlayer> players;
    int playerLists = 0;
    std::vector<std::string> mapNames;
    std::vector<std::string> factionNames;
    bool lobbyInitialized = false;
    std::string selectedMap;
    std::uint8_t selectedPlayers = 0;
    bool gameStarted = false;
    std::int8_t playerId = -1;
    std::string levelName;
    std::int8_t heroId = -1;
    bool gameOver = false;
    bool won = false;
};

// A client connection joined to a server connection on loopback, the client's handler, and the
// clock standing still (every timestamp is 0).
class ClientKinds : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the kind in the client's handler, sending on the test's connection.
    template <class Kind>
    Kind* Add(std::unique_ptr<Kind> kind)
    {
        kind->SetConnection(&client_);
        return handler_.Register(std::move(kind));
    }
    std::int8_t Id(const std::string& kindGlobal) const;

    // Connects the client and accepts it into peer slot 0.
    void Join();
    // What either peer slot delivers now.
    void ReceiveAtServer(tessel::PacketList& list);
    // The next message the server receives from the client; fails the test when none comes.
    tessel::Packet NextAtServer();
    // True when nothing more reaches the server (checked after a short wait).
    bool NothingMoreAtServer();
    // Sends from the server (peer slot 0) to the client and dispatches what arrives through the
    // client's handler.
    void DeliverToClient(tessel::Packet packet);

    platform::ManualClock clock_;
    tessel::ServerConnection server_;
    tessel::ClientConnection client_;
    tessel::MessageHandler handler_;
    RecordingSessions sessions_;
};

}  // namespace protocoltest
