/*
 * Keeps a test's players alive and polled: connections and the sessions on them sit in two
 * vectors, and PollMore records what each session last answered. JoinedConnection runs a connector
 * until it is connected and ends it; InLobby then starts a lobby session on the same connection.
 * Sessions are handed connections by plain pointer, so teardown stops and destroys the sessions
 * first.
 */
#include "SessionsTestKit.h"

#include <algorithm>

#include "gravelmarch/Protocol/DirectConnector.h"
#include "gravelmarch/Protocol/LobbyClient.h"

namespace sessiontest {

void SessionsFixture::TearDown()
{
    for (auto& session : m_sessions)
        session->Stop();
    m_sessions.clear();
    m_connections.clear();
    LobbyFixture::TearDown();
}

void SessionsFixture::PollMore()
{
    for (auto& session : m_sessions)
        m_lastPoll[session.get()] = session->Poll();
}

tessel::ClientConnection& SessionsFixture::NewConnection()
{
    auto connection = std::make_unique<tessel::ClientConnection>();
    EXPECT_TRUE(connection->Create("Default Name"));
    connection->SetAddress(listen_);
    m_connections.push_back(std::move(connection));
    // The vector holds pointers, so this reference stays valid when more connections are added.
    return *m_connections.back();
}

void SessionsFixture::End(tessel::NetSession& session)
{
    auto found = std::find_if(m_sessions.begin(), m_sessions.end(), [&](const auto& s) { return s.get() == &session; });
    ASSERT_NE(found, m_sessions.end());
    session.Stop();
    // The map is keyed by address, and a later session could be given the same one and inherit the
    // old answer.
    m_lastPoll.erase(&session);
    m_sessions.erase(found);
}

bool SessionsFixture::LastPoll(const tessel::NetSession& session) const
{
    auto found = m_lastPoll.find(&session);
    return found == m_lastPoll.end() || found->second;
}

tessel::ClientConnection& SessionsFixture::JoinedConnection()
{
    tessel::ClientConnection& connection = NewConnection();
    DirectConnector& connector = Start<DirectConnector>(&connection);
    connector.SendRegister();
    EXPECT_TRUE(Pump([&] { return connector.IsConnected(); })) << connector.GetFault();
    End(connector);
    return connection;
}

LobbyClient& SessionsFixture::InLobby(tessel::ClientConnection& connection)
{
    LobbyClient& lobby = Start<LobbyClient>(&connection);
    EXPECT_TRUE(Pump([&] { return lobby.IsLobbyInitialized() && !lobby.GetPlayers().empty(); })) << lobby.GetFault();
    return lobby;
}

}  // namespace sessiontest
