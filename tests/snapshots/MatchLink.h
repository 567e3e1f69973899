// The match's snapshot exchange over loopback, in one test process: a server session whose
// registry holds the server's GAMESTATE_UPDATE (as the match's registry does), on the network's
// server connection at a port the system picks, and clients accepted into its peer slots, each
// with a handler of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Network/ClientConnection.h"
#include "core/Network/MessageHandler.h"
#include "core/Network/NetSession.h"
#include "core/Network/ServerConnection.h"

class ServerGameStateUpdate;
struct GameStateReport;

namespace snapshottest {

class MatchSession : public tessel::NetSession {
public:
    ~MatchSession() override;
    void Init() override;
    void Stop() override;
    ServerGameStateUpdate& Kind() const { return *m_kind; }
    // What the start handshake does once every player has loaded the level.
    bool SendFirstSnapshot();

private:
    ServerGameStateUpdate* m_kind = nullptr;
};

// One client: its connection (its id is its peer slot), its handler, and every packet that came.
struct LinkedClient {
    tessel::ClientConnection connection;
    tessel::MessageHandler handler;
    std::vector<tessel::Packet> arrived;
    bool alive = true;

    ~LinkedClient() { handler.Shutdown(); }
    // Receives; every packet is kept and dispatched through the handler. False once lost.
    bool Poll();
    // A report sent as the client's GAMESTATE_UPDATE, bypassing the client's own kind.
    void SendReport(const GameStateReport& report);
};

class Loopback {
public:
    Loopback();
    ~Loopback();
    // A client connected and accepted into the next peer slot.
    LinkedClient& Join();
    tessel::ServerConnection& Server();
    LinkedClient& Client(std::size_t index) { return *m_clients.at(index); }
    // Polls the session and every client until done holds; false after about three seconds.
    bool Pump(MatchSession& session, const std::function<bool()>& done);
    // Polls a while longer so that nothing still under way is missed.
    void Settle(MatchSession& session);

private:
    std::vector<std::unique_ptr<LinkedClient>> m_clients;
};

}  // namespace snapshottest
