// Joining a server by the typed address: connected only once the server has taken the player in,
// a clear fault when nobody answers or the server is full, and every attempt a clean one.
#include <gtest/gtest.h>

#include "SessionsTestKit.h"
#include "core/Network/ServerConnection.h"
#include "gravelmarch/Protocol/DirectConnector.h"
#include "gravelmarch/Protocol/LobbyClient.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "platform/net/Socket.h"

namespace {

namespace pn = platform::net;
using sessiontest::SessionsFixture;

// A loopback port nobody listens on: one the system gave and took back.
pn::Address UnusedLoopbackPort()
{
    pn::SocketHandle probe = pn::OpenTcpSocket();
    EXPECT_TRUE(pn::BindSocket(probe, pn::Address{pn::kLoopbackIp, 0}));
    const pn::Address address = pn::LocalAddress(probe);
    pn::CloseSocket(probe);
    return address;
}

class DirectConnectorTest : public SessionsFixture {};

TEST_F(DirectConnectorTest, IsConnectedOnlyOnceTheServerHasTakenThePlayerIn)
{
    tessel::ClientConnection& connection = NewConnection();
    DirectConnector& connector = Start<DirectConnector>(&connection);
    EXPECT_FALSE(connector.IsConnected());
    connector.SendRegister();
    EXPECT_TRUE(connection.GetTcpSocket().IsConnected());
    EXPECT_FALSE(connector.IsConnected());  // the registration is on its way, not answered
    ASSERT_TRUE(Pump([&] { return connector.IsConnected(); }));
    EXPECT_EQ(connection.GetClientId(), 0);
    EXPECT_EQ(connector.GetFault(), "");
    EXPECT_EQ(lobby_.GetPlayers()[0].clientId, 0);
    EXPECT_EQ(lobby_.GetPlayers()[0].name, "Player");
}

TEST_F(DirectConnectorTest, TheSecondPlayerIsGivenTheSecondNumber)
{
    JoinedConnection();
    tessel::ClientConnection& second = JoinedConnection();
    EXPECT_EQ(second.GetClientId(), 1);
}

TEST_F(DirectConnectorTest, AnAddressWithoutAServerIsReportedAndTheNextAttemptSucceeds)
{
    tessel::ClientConnection& connection = NewConnection();
    const pn::Address nobody = UnusedLoopbackPort();
    connection.SetAddress(nobody);
    DirectConnector& connector = Start<DirectConnector>(&connection);
    connector.SendRegister();
    EXPECT_FALSE(connector.IsConnected());
    EXPECT_EQ(connector.GetFault(), "No server answered at " + pn::ToString(nobody) + ".");
    EXPECT_TRUE(connection.GetTcpSocket().IsOpen());  // a fresh socket for the next attempt

    connection.SetAddress(LobbyAddress());
    connector.SendRegister();
    EXPECT_EQ(connector.GetFault(), "");
    EXPECT_TRUE(Pump([&] { return connector.IsConnected(); }));
}

TEST_F(DirectConnectorTest, AFullServerClosesTheStreamAndTheConnectorSaysSoAndCanTryAgain)
{
    JoinedConnection();
    tessel::ClientConnection& second = JoinedConnection();
    tessel::ClientConnection& third = NewConnection();
    DirectConnector& connector = Start<DirectConnector>(&third);
    connector.SendRegister();
    ASSERT_TRUE(Pump([&] { return !LastPoll(connector); })) << "the full server kept the third connection";
    EXPECT_FALSE(connector.IsConnected());
    EXPECT_EQ(connector.GetFault(), "The server at " + pn::ToString(LobbyAddress()) +
                                        " closed the connection before taking this player in; it may be full.");
    EXPECT_FALSE(third.GetTcpSocket().IsConnected());
    Settle();
    EXPECT_TRUE(LastPoll(connector));  // the lost stream is reported once, not on every poll after

    // A player leaves; the same connector gets the free place.
    LobbyClient& leaving = InLobby(second);
    leaving.SendMessage(MessageIdOf("CL_DISCONNECT"));
    ASSERT_TRUE(Pump([&] { return Server().GetConnectedCount() == 1; }));
    connector.SendRegister();
    ASSERT_TRUE(Pump([&] { return connector.IsConnected(); })) << connector.GetFault();
    EXPECT_EQ(third.GetClientId(), 1);
}

TEST_F(DirectConnectorTest, ConnectingAgainDropsTheEarlierStreamAndStartsWithoutItsNumber)
{
    tessel::ClientConnection& connection = JoinedConnection();
    ASSERT_EQ(connection.GetClientId(), 0);
    DirectConnector& connector = Start<DirectConnector>(&connection);
    connector.SendRegister();
    EXPECT_EQ(connection.GetClientId(), -1);  // nothing of the earlier answer is kept
    EXPECT_FALSE(connector.IsConnected());
    // The server sees the old stream end and a new one arrive; the player holds one place.
    ASSERT_TRUE(Pump([&] { return connector.IsConnected(); })) << connector.GetFault();
    EXPECT_EQ(connection.GetClientId(), 1);
    ASSERT_TRUE(Pump([&] { return Server().GetConnectedCount() == 1; }));
    EXPECT_TRUE(lobby_.GetPlayers()[0].IsFree());
    EXPECT_EQ(lobby_.GetPlayers()[1].clientId, 1);
}

TEST_F(DirectConnectorTest, AfterLeavingTheLobbyTheNextConnectStartsClean)
{
    tessel::ClientConnection& host = JoinedConnection();
    tessel::ClientConnection& guest = JoinedConnection();
    LobbyClient& hostLobby = InLobby(host);
    LobbyClient& guestLobby = InLobby(guest);
    guestLobby.SendMessage(MessageIdOf("CL_DISCONNECT"));
    EXPECT_FALSE(guest.GetTcpSocket().IsConnected());  // leaving closes the stream at once
    End(guestLobby);
    ASSERT_TRUE(Pump([&] { return hostLobby.GetPlayers().size() == 2 && hostLobby.GetPlayers()[1].IsFree(); }));

    DirectConnector& again = Start<DirectConnector>(&guest);
    again.SendRegister();
    ASSERT_TRUE(Pump([&] { return again.IsConnected(); })) << again.GetFault();
    EXPECT_EQ(guest.GetClientId(), 1);
    End(again);
    InLobby(guest);  // entering the lobby asks for the state every player is sent
    ASSERT_TRUE(Pump([&] { return !hostLobby.GetPlayers()[1].IsFree(); }));
    EXPECT_EQ(Server().GetConnectedCount(), 2);
}

}  // namespace
