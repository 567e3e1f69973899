// What the client-session tests share: the lobby suite's fixture (the project's lobby server in
// this process, on the network's server connection at a loopback port the system picks, in a
// throw-away server tree with the content's lists), and players: each a client connection of its
// own whose typed address is the lobby's, with the client's own sessions on it, polled in turn
// with the lobby.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/Network/ClientConnection.h"
#include "core/Network/NetSession.h"
#include "lobby/LobbyTestKit.h"
#include "platform/net/Address.h"

class LobbyClient;

namespace sessiontest {

class SessionsFixture : public lobbytest::LobbyFixture {
protected:
    void TearDown() override;
    void PollMore() override;

    // A player's connection, not connected yet, addressed to the lobby.
    tessel::ClientConnection& NewConnection();
    // A session of the test, initialised and polled by Pump from now on (kept until TearDown).
    template <class Session, class... Args>
    Session& Start(Args&&... args)
    {
        auto session = std::make_unique<Session>(std::forward<Args>(args)...);
        session->Init();
        Session& started = *session;
        m_sessions.push_back(std::move(session));
        return started;
    }
    // Stops and forgets a session (as its state's Exit does).
    void End(tessel::NetSession& session);
    // What the session's last poll by Pump answered (true before its first).
    bool LastPoll(const tessel::NetSession& session) const;

    // A player who joined by address: the connector reported connected; it has been ended, as the
    // direct-connect screen ends it on its way to the lobby.
    tessel::ClientConnection& JoinedConnection();
    // A joined player in the lobby, once the lists and a lobby state have arrived.
    LobbyClient& InLobby(tessel::ClientConnection& connection);

    platform::net::Address LobbyAddress() const { return listen_; }

private:
    std::vector<std::unique_ptr<tessel::ClientConnection>> m_connections;
    std::vector<std::unique_ptr<tessel::NetSession>> m_sessions;
    std::map<const tessel::NetSession*, bool> m_lastPoll;
};

}  // namespace sessiontest
