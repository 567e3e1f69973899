// The registry the in-game session uses: every kind of the match, the client world's orders sent
// through it while it lives, and quitting the match closing the stream so the next join is clean.
#include <gtest/gtest.h>

#include <string>

#include "RecordingGameSession.h"
#include "SessionsTestKit.h"
#include "core/Network/PacketBuffer.h"
#include "core/Network/ServerConnection.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/MessageHandlerSink.h"
#include "gravelmarch/Protocol/DirectConnector.h"
#include "gravelmarch/Protocol/GameMessageHandler.h"
#include "gravelmarch/Protocol/LobbyClient.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "tests/support/WaitUntil.h"

namespace {

using sessiontest::RecordingGameSession;
using sessiontest::SessionsFixture;

// One event manager serves the whole process, so a handler left registered by one test would still
// be there in the next.
EventManager& Events()
{
    return tessel::Singleton<EventManager>::Instance();
}

// The exact set of 24 kinds: one missing from the registry fails its lookup, one too many fails
// the count. A kind added to the registry has to be added here too.
const char* const kGameKinds[] = {
    "CL_DISCONNECT",  "CL_START_GAME",      "SV_DISCONNECT",         "MOVE_ORDER",          "SV_MOVE_ORDER",
    "ATTACK_ORDER",   "SV_ATTACK_ORDER",    "DEFEND_ORDER",          "SV_DEFEND_ORDER",     "MOVE_ATTACK_ORDER",
    "SV_MOVE_ATTACK_ORDER", "STOP_ORDER",   "SV_STOP_ORDER",         "CAST_SPELL",          "SV_CAST_SPELL",
    "CL_GAME_INITIALIZE", "CAST_ID_SPELL",  "SV_CAST_ID_SPELL",      "CAST_POSITION_SPELL", "SV_CAST_POSITION_SPELL",
    "GAMESTATE_UPDATE", "SV_GAME_INITIALIZE", "SV_GAME_OVER",        "SV_ASSIGN_HERO_ID",
};

class GameRegistryTest : public SessionsFixture {};

TEST_F(GameRegistryTest, HoldsEveryKindOfTheMatchAndNoLobbyOrJoiningKind)
{
    GameMessageHandler registry(&NewConnection());
    RecordingGameSession session(nullptr);
    registry.Init(&session);
    for (const char* kind : kGameKinds)
        EXPECT_NE(registry.GetMessage(MessageIdOf(kind)), nullptr) << kind;
    EXPECT_EQ(registry.GetKindCount(), std::size(kGameKinds));
    for (const char* kind : {"CL_REGISTER", "SV_CONNECT", "SV_LOBBY_STATE", "CL_CHAT"})
        EXPECT_EQ(registry.GetMessage(MessageIdOf(kind)), nullptr) << kind;
    ASSERT_NE(registry.GetCheckedGame(), nullptr);
    EXPECT_EQ(registry.GetCheckedGame()->GetSession(), &session);
    // Locals are destroyed in reverse order, the session first, so the registry is shut down while
    // both still live.
    registry.Shutdown();
}

TEST_F(GameRegistryTest, TheWorldsOrdersGoOutThroughItWhileItLives)
{
    // A server of the test's own reads what arrives (the lobby would take it first).
    tessel::ServerConnection server;
    // Port 0 lets the system pick a free port; GetListenAddress then tells the client which one it
    // is.
    ASSERT_TRUE(server.Create("Reader", platform::net::Address{platform::net::kLoopbackIp, 0}));
    tessel::ClientConnection& connection = NewConnection();
    connection.SetAddress(server.GetListenAddress());
    ASSERT_TRUE(connection.Connect());
    // A TCP connect can succeed before the server has accepted the stream, so the accept is waited
    // for before anything is read from peer 0.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.AcceptPending(); }));

    GameMessageHandler registry(&connection);
    RecordingGameSession session(nullptr);
    registry.Init(&session);
    ASSERT_NE(Events().GetMessageHandler(), nullptr);
    // Both floats are exact in binary, so they can be compared for equality after the trip.
    tessel::PacketBuffer order;
    order.WriteInt(7);
    order.WriteFloat(1.5f);
    order.WriteFloat(-2.0f);
    // Sent by way of the event manager and not the registry directly, since that path is what the
    // test is about: it works only because Init put a handler there.
    EXPECT_TRUE(Events().GetMessageHandler()->SendPayload(MessageIdOf("MOVE_ORDER"), order));
    tessel::PacketList received;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        server.ReceiveFromPeer(0, received);
        return !received.empty();
    }));
    EXPECT_EQ(received.front().GetType(), static_cast<std::uint8_t>(MessageIdOf("MOVE_ORDER")));
    // The fields carry no names, so they have to be read in the order they were written.
    tessel::PacketBuffer payload = received.front().GetPayload();
    EXPECT_EQ(payload.ReadInt(), 7u);
    EXPECT_EQ(payload.ReadFloat(), 1.5f);
    EXPECT_EQ(payload.ReadFloat(), -2.0f);

    registry.Shutdown();
    EXPECT_EQ(Events().GetMessageHandler(), nullptr);
}

TEST_F(GameRegistryTest, ShutdownLeavesAnotherSessionsRegistrationAlone)
{
    GameMessageHandler registry(&NewConnection());
    RecordingGameSession session(nullptr);
    registry.Init(&session);
    // Takes the place of the first registration, as a later session would. Shutdown may clear the
    // handler only while it is still the registry's own.
    MessageHandlerSink other(nullptr);
    Events().SetMessageHandler(&other);
    registry.Shutdown();
    EXPECT_EQ(Events().GetMessageHandler(), &other);
    // The sink is a local of this test, so the event manager must not keep its address.
    Events().SetMessageHandler(nullptr);
}

TEST_F(GameRegistryTest, QuittingTheMatchClosesTheStreamAndTheNextJoinStartsClean)
{
    tessel::ClientConnection& host = JoinedConnection();
    tessel::ClientConnection& guest = JoinedConnection();
    LobbyClient& hostLobby = InLobby(host);
    RecordingGameSession& match = Start<RecordingGameSession>(&guest);
    match.GetHandler()->SendMessage(MessageIdOf("CL_DISCONNECT"));
    EXPECT_FALSE(guest.GetTcpSocket().IsConnected());
    End(match);
    // The server has to notice the lost stream first; until then the guest's old place is still
    // held and the new join could find no room.
    ASSERT_TRUE(Pump([&] { return Server().GetConnectedCount() == 1; }));

    DirectConnector& again = Start<DirectConnector>(&guest);
    again.SendRegister();
    ASSERT_TRUE(Pump([&] { return again.IsConnected(); })) << again.GetFault();
    // The host still holds number 0, so the freed number 1 is given out again.
    EXPECT_EQ(guest.GetClientId(), 1);
    End(again);
    InLobby(guest);
    ASSERT_TRUE(Pump([&] { return hostLobby.GetPlayers()[1].clientId == 1; }));
}

}  // namespace
