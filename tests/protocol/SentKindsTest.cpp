// What each kind the client sends puts on the wire: the whole image (id, slot byte, timestamp,
// reliable byte, length, payload), the payloads written out from the kinds' layouts. Orders are
// prepared by the client's world, as in a match; the rest by the lobby and game sessions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "ProtocolTestKit.h"
#include "core/LuaLookup.h"
#include "core/Network/Network.h"
#include "core/Network/ResendQueue.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/MessageHandlerSink.h"
#include "gravelmarch/Protocol/AttackOrder.h"
#include "gravelmarch/Protocol/CastIdSpell.h"
#include "gravelmarch/Protocol/CastPositionSpell.h"
#include "gravelmarch/Protocol/CastSpell.h"
#include "gravelmarch/Protocol/ClChangeName.h"
#include "gravelmarch/Protocol/ClCheckReady.h"
#include "gravelmarch/Protocol/ClDisconnect.h"
#include "gravelmarch/Protocol/ClGameInitialize.h"
#include "gravelmarch/Protocol/ClRegister.h"
#include "gravelmarch/Protocol/ClRequestServerList.h"
#include "gravelmarch/Protocol/ClSelectFaction.h"
#include "gravelmarch/Protocol/ClSelectMap.h"
#include "gravelmarch/Protocol/ClStartGame.h"
#include "gravelmarch/Protocol/DefendOrder.h"
#include "gravelmarch/Protocol/MoveAttackOrder.h"
#include "gravelmarch/Protocol/MoveOrder.h"
#include "gravelmarch/Protocol/StopOrder.h"
#include "gravelmarch/Protocol/SvInitializeLobby.h"
#include "gravelmarch/Protocol/SvLobbyState.h"
#include "platform/net/Socket.h"
#include "tests/support/WaitUntil.h"

using protocoltest::ClientKinds;
using protocoltest::ExpectedImage;
using protocoltest::Show;
using protocoltest::WireImage;
using tessel::PacketBuffer;

namespace {

// Runs each kind through a real client and server pair and compares the bytes that arrive with an
// image written by hand. A kind is added to the handler first and then sent in one of three ways:
// by its id alone, with a payload built beforehand, or as an event that the event manager turns
// into an order. A table holds one row per case and a single parameterized test runs the rows. The
// tests after it cover what a row cannot show: sends that put nothing on the wire, the closing of
// the stream, and the datagram.
class SentKinds : public ClientKinds {
protected:
    // Sends an order through the client's world: a pending order becomes its kind's message.
    void SendOrder(std::unique_ptr<ClientMessage> kind, const std::string& type, const luabind::object& a,
                   const luabind::object& b, const luabind::object& c)
    {
        // The kind has to be added before SendOrders runs, because the order leaves through
        // handler_ by way of the sink.
        Add(std::move(kind));
        EventManager& events = tessel::Singleton<EventManager>::Instance();
        MessageHandlerSink sink(&handler_);
        events.SetMessageHandler(&sink);
        // The type is passed as a name and looked up as a Lua number, so the string must match the
        // constant the scripts define.
        events.AddEvent(tessel::GetLuaInt(type), a, b, c);
        events.SendOrders();
        // The event manager is a singleton that outlives the test, so its events are cleared here
        // to keep this order out of the next case.
        events.ClearEvents();
        // The sink is a local object; the manager must let go of it before this method returns or
        // it would hold a dangling pointer.
        events.SetMessageHandler(nullptr);
    }
    void SendPrepared(std::unique_ptr<ClientMessage> kind, PacketBuffer payload)
    {
        // Add takes ownership of the kind and hands back a plain pointer, which is enough to read
        // the id that SendPayload looks the kind up by.
        const std::int8_t id = Add(std::move(kind))->GetId();
        handler_.SendPayload(id, payload);
    }
    void SendById(std::unique_ptr<ClientMessage> kind) { handler_.Send(Add(std::move(kind))->GetId()); }
};

// Lets a table row build its payload inside one expression: the callback fills a fresh buffer,
// which is then returned.
PacketBuffer Prepared(const std::function<void(PacketBuffer&)>& write)
{
    PacketBuffer payload;
    write(payload);
    return payload;
}

// Declared early because SentCase names the fixture in its send function, while the fixture in
// turn takes SentCase as its parameter type.
class SentKindImages;

// One row of the table: what to send and how, and the fields of the image that differ between
// kinds.
struct SentCase {
    const char* name;
    const char* kind;
    // The reliable byte expected in the image; in this table only CL_REGISTER has 1.
    uint8_t reliable;
    // Hex bytes after the length field. Integers are four bytes with the highest first, and a
    // string is its four-byte length followed by its characters, so "Ann" is 00 00 00 03 41 6E 6E.
    const char* payload;
    bool joined;  // the client is connected before it sends (CL_REGISTER connects itself)
    std::function<void(SentKindImages&, protocoltest::RecordingSessions&)> send;
};

// Tests are listed by the case's name.
void PrintTo(const SentCase& c, std::ostream* out)
{
    *out << c.name;
}

// Makes the protected helpers public, since the rows' lambdas are not members and reach the
// fixture only through a reference.
class SentKindImages : public SentKinds, public ::testing::WithParamInterface<SentCase> {
public:
    // Passes the recorded sessions along, so a row can set up the lobby state that its kind reads
    // when it is sent.
    void Send() { GetParam().send(*this, sessions_); }
    using SentKinds::SendById;
    using SentKinds::SendOrder;
    using SentKinds::SendPrepared;
    tessel::ClientConnection& Client() { return client_; }
};

TEST_P(SentKindImages, WireImageFollowsTheKindsLayout)
{
    const SentCase& c = GetParam();
    // A row that is not joined must connect by the act of sending, or NextAtServer would have
    // nothing to return.
    if (c.joined)
        Join();
    Send();
    EXPECT_EQ(Show(WireImage(NextAtServer())), Show(ExpectedImage(c.kind, 0xFF, c.reliable, c.payload)));
    // Together with the comparison above this proves that exactly one message was sent.
    EXPECT_TRUE(NothingMoreAtServer());
}

luabind::object V(int value) { return Event::Value(value); }

const SentCase kSentCases[] = {
    {"Register", "CL_REGISTER", 1, "00 00 00 06 50 6C 61 79 65 72", false,
     [](SentKindImages& t, auto&) { t.SendById(std::make_unique<ClRegister>()); }},
    {"ChangeName", "CL_CHANGE_NAME", 0, "01 00 00 00 03 41 6E 6E", true,
     [](SentKindImages& t, auto& s) {
         // Slot 1 selects the second player, so the payload is the byte 01 followed by "Ann";
         // picking the first would give "Bea".
         s.mySlot = 1;
         s.players = {LobbyPlayer{"Bea", 0, 0, 0}, LobbyPlayer{"Ann", 1, 0, 0}};
         t.SendById(std::make_unique<ClChangeName>(&s));
     }},
    {"ChangeNameCutToTheLimit", "CL_CHANGE_NAME", 0,
     "00 00 00 00 1F 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E",
     true,
     [](SentKindImages& t, auto& s) {
         s.mySlot = 0;
         // Of the 300 characters 31 are sent: the length reads 1F, and that many 6E bytes follow.
         s.players = {LobbyPlayer{std::string(300, 'n'), 0, 0, 0}};
         t.SendById(std::make_unique<ClChangeName>(&s));
     }},
    {"CheckReady", "CL_CHECK_READY", 0, "01", true,
     [](SentKindImages& t, auto& s) {
         s.mySlot = 1;
         t.SendById(std::make_unique<ClCheckReady>(&s));
     }},
    {"SelectFaction", "CL_SELECT_FACTION", 0, "01 00 00 00 07 5A 4F 4D 42 49 45 53", true,
     [](SentKindImages& t, auto&) {
         t.SendPrepared(std::make_unique<ClSelectFaction>(), Prepared([](PacketBuffer& p) {
                            // The writing order is the wire order: the byte 01, then the length 7
                            // and the letters of ZOMBIES.
                            p.WriteByte(1);
                            p.WriteString("ZOMBIES");
                        }));
     }},
    {"SelectMapThreeFromClientOne", "CL_SELECT_MAP", 0, "01 03", true,
     [](SentKindImages& t, auto&) {
         t.SendPrepared(std::make_unique<ClSelectMap>(), Prepared([](PacketBuffer& p) {
                            p.WriteByte(1);
                            p.WriteByte(3);
                        }));
     }},
    {"StartGameFromClientZero", "CL_START_GAME", 0, "00", true,
     [](SentKindImages& t, auto& s) {
         // The id is set after Join and is the whole payload here. It has to be 0, since client 1
         // sends nothing for this kind, as a later test shows.
         t.Client().SetClientId(0);
         t.SendById(std::make_unique<ClStartGame>(&s));
     }},
    {"GameInitialize", "CL_GAME_INITIALIZE", 0, "01", true,
     [](SentKindImages& t, auto&) {
         t.Client().SetClientId(1);
         t.SendById(std::make_unique<ClGameInitialize>());
     }},
    {"Disconnect", "CL_DISCONNECT", 0, "01", true,
     [](SentKindImages& t, auto&) {
         t.Client().SetClientId(1);
         t.SendById(std::make_unique<ClDisconnect>());
     }},
    {"InitializeLobbyRequest", "SV_INITIALIZE_LOBBY", 0, "", true,
     [](SentKindImages& t, auto& s) { t.SendById(std::make_unique<SvInitializeLobby>(&s)); }},
    {"LobbyStateRequest", "SV_LOBBY_STATE", 0, "", true,
     [](SentKindImages& t, auto& s) { t.SendById(std::make_unique<SvLobbyState>(&s)); }},
    {"MoveOrder", "MOVE_ORDER", 0, "00 00 00 05 3F C0 00 00 C0 00 00 00", true,
     [](SentKindImages& t, auto&) {
         // Only x and z travel: 1.5 is 3F C0 00 00 and -2.0 is C0 00 00 00. The filler is not
         // sent.
         t.SendOrder(std::make_unique<MoveOrder>(), "MOVE_ORDER", V(5), Event::Value(math::Vector3(1.5f, 0.0f, -2.0f)),
                     Event::Filler());
     }},
    {"MoveAttackOrder", "MOVE_ATTACK_ORDER", 0, "00 00 00 07 00 00 00 00 42 C8 00 00", true,
     [](SentKindImages& t, auto&) {
         // The height of 3.0 is there to show that it is dropped: after the 7 come x as zeros and
         // z, 100.0, as 42 C8 00 00.
         t.SendOrder(std::make_unique<MoveAttackOrder>(), "MOVE_ATTACK_ORDER", V(7),
                     Event::Value(math::Vector3(0.0f, 3.0f, 100.0f)), Event::Filler());
     }},
    {"AttackOrderCarriesTheFillerThird", "ATTACK_ORDER", 0, "00 00 00 05 00 00 00 09 00 00 00 63", true,
     [](SentKindImages& t, auto&) {
         // Unlike the move orders, this kind writes its third value even when it is the filler,
         // which appears as 00 00 00 63, or 99.
         t.SendOrder(std::make_unique<AttackOrder>(), "ATTACK_ORDER", V(5), V(9), Event::Filler());
     }},
    {"DefendOrder", "DEFEND_ORDER", 0, "00 00 00 05 00 00 00 07 00 00 00 02", true,
     [](SentKindImages& t, auto&) { t.SendOrder(std::make_unique<DefendOrder>(), "DEFEND_ORDER", V(5), V(7), V(2)); }},
    {"StopOrder", "STOP_ORDER", 0, "00 00 00 05", true,
     [](SentKindImages& t, auto&) {
         t.SendOrder(std::make_unique<StopOrder>(), "STOP_ORDER", V(5), Event::Filler(), Event::Filler());
     }},
    {"CastIdSpell", "CAST_ID_SPELL", 0, "00 00 00 01 00 00 00 09 00 00 00 03", true,
     [](SentKindImages& t, auto&) { t.SendOrder(std::make_unique<CastIdSpell>(), "CAST_ID_SPELL", V(1), V(9), V(3)); }},
    {"CastPositionSpell", "CAST_POSITION_SPELL", 0, "00 00 00 01 40 00 00 00 40 80 00 00 00 00 00 03", true,
     [](SentKindImages& t, auto&) {
         // The position again loses its y, so four values follow one another: 1, x as 2.0, z as
         // 4.0, and 3.
         t.SendOrder(std::make_unique<CastPositionSpell>(), "CAST_POSITION_SPELL", V(1),
                     Event::Value(math::Vector3(2.0f, 0.0f, 4.0f)), V(3));
     }},
    {"CastSpellAsPrepared", "CAST_SPELL", 0, "00 00 00 04 FF FF FF FF 00 00 00 02", true,
     [](SentKindImages& t, auto&) {
         t.SendPrepared(std::make_unique<CastSpell>(), Prepared([](PacketBuffer& p) {
                            p.WriteInt(4);
                            // All bits set must pass through unchanged as FF FF FF FF.
                            p.WriteInt(0xFFFFFFFFu);
                            p.WriteInt(2);
                        }));
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SentKindImages, ::testing::ValuesIn(kSentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SentKinds, StartGameFromClientOneSendsNothing)
{
    Join();
    client_.SetClientId(1);
    // The handler still reports success, so the return value does not tell whether anything went
    // out; only the server's side does.
    EXPECT_TRUE(handler_.Send(Add(std::make_unique<ClStartGame>(&sessions_))->GetId()));
    EXPECT_TRUE(NothingMoreAtServer());
}

TEST_F(SentKinds, RegisterWithAPreparedNameNeitherConnectsNorSendsButKeepsItsCopy)
{
    // There is no Join here, so a connection could only come from the kind itself, as it does in
    // the table's Register row.
    ClRegister* kind = Add(std::make_unique<ClRegister>());
    PacketBuffer name;
    name.WriteString("Gravelmarch Server");
    EXPECT_TRUE(handler_.SendPayload(kind->GetId(), name));
    EXPECT_FALSE(client_.GetTcpSocket().IsConnected());
    EXPECT_TRUE(NothingMoreAtServer());
    EXPECT_EQ(server_.GetConnectedCount(), 0);
    // The message counts as sent for the handler: its copy waits in the resend queue although no
    // byte reached the server.
    EXPECT_EQ(handler_.GetResendQueue()->Size(), 1u);
}

TEST_F(SentKinds, ChangeNameWhileTheOwnSlotIsNotInTheListSendsNothing)
{
    Join();
    sessions_.mySlot = 1;
    sessions_.players = {LobbyPlayer{"Ann", 0, 0, 0}};
    // Send is called on the kind itself to see its own result, which is false when slot 1 has no
    // player in a list of one.
    EXPECT_FALSE(Add(std::make_unique<ClChangeName>(&sessions_))->Send());
    EXPECT_TRUE(NothingMoreAtServer());
}

TEST_F(SentKinds, DisconnectClosesTheStreamAfterSending)
{
    Join();
    client_.SetClientId(0);
    handler_.Send(Add(std::make_unique<ClDisconnect>())->GetId());
    EXPECT_EQ(Show(WireImage(NextAtServer())), Show(ExpectedImage("CL_DISCONNECT", 0xFF, 0, "00")));
    tessel::PacketList ignored;
    // The close reaches the server with a delay, so the peer is polled until receiving from it
    // fails.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !server_.ReceiveFromPeer(0, ignored); }));
    EXPECT_FALSE(client_.GetTcpSocket().IsConnected());
}

TEST_F(SentKinds, RequestServerListGoesAsOneEmptyDatagramToTheBroadcastAddress)
{
    tessel::Network& network = tessel::Singleton<tessel::Network>::Instance();
    const auto before = network.GetBroadcastAddress();
    // The broadcast address is replaced by the server's own UDP address, so the datagram arrives
    // there without a real broadcast.
    network.SetBroadcastAddress(platform::net::LocalAddress(server_.GetUdpSocket()));
    handler_.Send(Add(std::make_unique<ClRequestServerList>())->GetId());
    tessel::Packet datagram;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return (datagram = server_.ReceiveFrom()).IsParsed(); }));
    // The network is a singleton, so the old address is put back before the last check; the
    // expectations above do not abort the test and cannot skip this.
    network.SetBroadcastAddress(before);
    EXPECT_EQ(Show(WireImage(datagram)), Show(ExpectedImage("CL_REQUEST_SERVER_LIST", 0xFF, 0, "")));
}

TEST_F(SentKinds, WithoutAConnectionKindsSendNothing)
{
    ClCheckReady* kind = Add(std::make_unique<ClCheckReady>(&sessions_));
    kind->SetConnection(nullptr);  // and the network holds no client connection
    // Checked as a precondition: with a client connection in the network, the result below would
    // prove nothing.
    ASSERT_EQ(tessel::Singleton<tessel::Network>::Instance().GetClientConnection(), nullptr);
    EXPECT_FALSE(kind->Send());
}

}  // namespace
