/*
 * Sets up a real server connection and real clients in one process and drives both ends by polling
 * from the test's thread. A Loopback has to exist before a MatchSession is initialised, since the
 * session takes over the network's server connection, and the session has to stop before the
 * Loopback goes. Packets then move when Pump or Settle polls the session and after it each client,
 * whose packets are kept and dispatched to its own handler.
 */
#include "MatchLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/Network/Network.h"
#include "core/Network/PacketBuffer.h"
#include "core/Singleton.h"
#include "gravelmarch/Protocol/GameStateReport.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/ServerGameStateUpdate.h"
#include "tests/support/ReceiveAndDispatch.h"
#include "tests/support/WaitUntil.h"

namespace snapshottest {

namespace pn = platform::net;

namespace {

tessel::Network& TheNetwork()
{
    return tessel::Singleton<tessel::Network>::Instance();
}

}  // namespace

MatchSession::~MatchSession()
{
    Stop();
}

void MatchSession::Init()
{
    UseNetworkServerConnection();
    auto handler = std::make_unique<tessel::MessageHandler>();
    handler->Init();
    // The handler owns the kind; m_kind is a borrowed pointer that Stop clears once the handler is
    // deleted.
    m_kind = handler->Register(std::make_unique<ServerGameStateUpdate>());
    handler->RestartTimer();
    SetHandler(std::move(handler));
}

// Runs twice when a test stops the session itself, since the destructor calls it again.
void MatchSession::Stop()
{
    DeleteHandler();
    m_kind = nullptr;
    SetServerConnection(nullptr);
}

bool MatchSession::SendFirstSnapshot()
{
    return GetHandler() != nullptr && GetHandler()->Send(MessageIdOf("GAMESTATE_UPDATE"));
}

bool LinkedClient::Poll()
{
    if (!alive)
        return false;
    alive = testsupport::ReceiveAndDispatch(connection, handler, arrived);
    return alive;
}

void LinkedClient::SendReport(const GameStateReport& report)
{
    tessel::Packet packet;
    packet.SetType(static_cast<std::uint8_t>(MessageIdOf("GAMESTATE_UPDATE")));
    tessel::PacketBuffer payload;
    report.Write(payload);
    packet.SetPayload(payload);
    EXPECT_TRUE(connection.SendTcp(packet));
}

Loopback::Loopback()
{
    tessel::Network& network = TheNetwork();
    // The network is a process-wide singleton that outlives each Loopback, so a later test finds
    // it initialised.
    if (!network.IsInitialised())
        network.Init();
    network.CreateServerConnection();
    EXPECT_TRUE(Server().Create("Gravelmarch Server", pn::Address{pn::kLoopbackIp, 0})) << Server().GetCreateError();
}

Loopback::~Loopback()
{
    // Clients disconnect while the server connection still exists.
    m_clients.clear();
    TheNetwork().DestroyServerConnection();
}

tessel::ServerConnection& Loopback::Server()
{
    return *TheNetwork().GetServerConnection();
}

LinkedClient& Loopback::Join()
{
    m_clients.push_back(std::make_unique<LinkedClient>());
    LinkedClient& client = *m_clients.back();
    EXPECT_TRUE(client.connection.Create("Default Name"));
    client.connection.SetAddress(pn::Address{pn::kLoopbackIp, Server().GetListenAddress().port});
    EXPECT_TRUE(client.connection.Connect());
    // Taken before accepting, so the wait also ends if the count rises without AcceptPending
    // reporting it.
    const int before = Server().GetConnectedCount();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Server().AcceptPending() || Server().GetConnectedCount() > before; }));
    // The newest client has the highest slot: with two connected, the second gets id 1. This holds
    // while no earlier client has left.
    client.connection.SetClientId(static_cast<std::int8_t>(Server().GetConnectedCount() - 1));
    client.handler.Init();
    return client;
}

bool Loopback::Pump(MatchSession& session, const std::function<bool()>& done)
{
    return testsupport::WaitUntil([&] {
        session.Poll();
        for (auto& client : m_clients)
            client->Poll();
        return done();
    });
}

void Loopback::Settle(MatchSession& session)
{
    // A hundred rounds with pauses of at least 50 microseconds, so 5 milliseconds or more.
    for (int i = 0; i < 100; ++i) {
        session.Poll();
        for (auto& client : m_clients)
            client->Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace snapshottest
