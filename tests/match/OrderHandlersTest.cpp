// The match's order handlers, each order sent by a real client over loopback: only the sender's
// own units take orders (and only a cast by the sender's player is tried), positions must be
// finite numbers, an order is posted into the authoritative world as an event of its id, and
// every accepted order but a move reaches both clients as its "SV_" twin carrying exactly its
// own fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "MatchKit.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/SpellManager.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "tests/support/WireFrame.h"

using math::Vector3;
using matchtest::Bytes;
using matchtest::FloatBytes;
using matchtest::IntBytes;
using matchtest::Concat;

namespace {

// None of these values is a finite number. NaN also compares false with everything, so a plain
// range check could let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Gives each player one melee unit, so that an order can name a unit of the sender or of the other
// player. No hero is added and no tick runs unless a test asks for it, which leaves posted events
// in the queue to be looked at.
class OrderHandlers : public matchtest::MatchFixture {
protected:
    void SetUp() override
    {
        // The base comes first, because joining needs a server that already listens.
        MatchFixture::SetUp();
        Join();
        Join();
        game_.InitSession();
        // The sender's unit is added first and so gets id 0, which the short payload test depends
        // on.
        ownUnit_ = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(10, 0, 10))->GetObjectID();
        otherUnit_ = AddUnit("CLASS_MELEE_UNIT", 1, Vector3(-10, 0, -10))->GetObjectID();
    }

    // Client 0 sends the frame; afterwards the posted events and what both clients received.
    void SendFromClient0(const std::string& kind, const Bytes& payload)
    {
        Client(0).SendFrame(kind, payload);
        // The order is handled in the poll that receives it; the twin, if any, follows at once.
        ASSERT_TRUE(Pump([&] { return Server().GetPeerState(0) == tessel::PeerState::Connected && received(); }))
            << kind << " was never handled";
        // The wait ends once the server has read the order, which says nothing yet about the
        // clients. Settling lets a twin reach them, and makes its absence mean something.
        Settle();
    }

    // True once the server has read what client 0 sent (nothing is left in its stream).
    bool received() { return !Server().WaitForTraffic(0); }

    // This is the live queue and not a copy: a tick empties it, so a test must look at the events
    // before it calls Tick.
    const std::deque<Event>& Posted() { return Events().GetPostedEvents(); }

    int ownUnit_ = -1;
    int otherUnit_ = -1;
};

// One row of the table: an order, whose unit it names, and what should come of it.
struct OrderCase {
    const char* name;
    const char* kind;
    // Which unit the order names: the sender's own, the other player's, or an id of no object.
    enum Whose { Own, Other, Missing } whose;
    // Posting and sending on are kept apart because a move is posted without having a twin.
    bool posted;
    const char* twin;  // "" when nothing is sent on
};

// GoogleTest finds this function by its name and prints the case with it; otherwise a failure
// would show the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class OrderTable : public OrderHandlers, public ::testing::WithParamInterface<OrderCase> {
protected:
    int UnitFor(OrderCase::Whose whose) const
    {
        // The fixture adds just two units, so 9999 is the id of no object.
        return whose == OrderCase::Own ? ownUnit_ : whose == OrderCase::Other ? otherUnit_ : 9999;
    }

    // The order's payload as a client writes it, and the twin's as the server must send it on.
    static Bytes OrderPayload(const std::string& kind, int unit)
    {
        // The third number is there to be left out: the order is 12 bytes long, but its twin
        // carries only the unit and the target, 8 bytes.
        if (kind == "ATTACK_ORDER")
            return Concat({IntBytes(unit), IntBytes(9), IntBytes(99)});
        // Unlike an attack, a defend order keeps all three of its numbers in the twin.
        if (kind == "DEFEND_ORDER")
            return Concat({IntBytes(unit), IntBytes(9), IntBytes(2)});
        if (kind == "STOP_ORDER")
            return IntBytes(unit);
        // Both kinds of move share this layout, the unit followed by x and z. Halves and whole
        // numbers are exact as floats, so the bytes can be compared directly.
        return Concat({IntBytes(unit), FloatBytes(12.5f), FloatBytes(-3.0f)});
    }
    // Only the attack differs from what the client sent; for the others the twin repeats the order
    // byte for byte.
    static Bytes TwinPayload(const std::string& kind, int unit)
    {
        if (kind == "ATTACK_ORDER")
            return Concat({IntBytes(unit), IntBytes(9)});
        return OrderPayload(kind, unit);
    }
};

// For AttackOwn one event is queued and both clients get the 8-byte twin. For AttackOthers and
// AttackMissing the queue stays empty and neither client hears anything. MoveOwn lies between
// them, with one event and no twin.
TEST_P(OrderTable, PostsAndSendsOnOnlyTheSendersOwnUnitsOrders)
{
    const OrderCase& c = GetParam();
    const int unit = UnitFor(c.whose);
    SendFromClient0(c.kind, OrderPayload(c.kind, unit));

    // No tick has run since the order was sent, so an accepted order is still in the queue.
    ASSERT_EQ(Posted().size(), c.posted ? 1u : 0u);
    if (c.posted) {
        const Event& event = Posted().front();
        EXPECT_EQ(event.type, tessel::GetLuaInt(c.kind));
        EXPECT_EQ(Event::ToInt(event.a), unit);
    }
    // As a string the twin is compared by its text; two char pointers would be compared by
    // address.
    const std::string twin = c.twin;
    for (std::size_t client = 0; client < 2; ++client) {
        const std::vector<tessel::Packet> sent = twin.empty() ? std::vector<tessel::Packet>{} : Client(client).Of(twin);
        // Each twin other than the awaited one must be absent, so an order sent on under the wrong
        // kind fails here. With an empty name none of the five is allowed.
        for (const char* other : {"SV_ATTACK_ORDER", "SV_DEFEND_ORDER", "SV_MOVE_ORDER", "SV_MOVE_ATTACK_ORDER",
                                  "SV_STOP_ORDER"}) {
            if (twin != other)
                EXPECT_EQ(Client(client).Count(other), 0) << other << " to client " << client;
        }
        if (twin.empty())
            continue;
        ASSERT_EQ(sent.size(), 1u) << twin << " to client " << client;
        // The sender gets the same payload as the other client, because an order takes effect for
        // both only through its twin.
        EXPECT_EQ(matchtest::RawClient::PayloadOf(sent.front()), TwinPayload(c.kind, unit));
        EXPECT_EQ(sent.front().GetSlot(), client) << "the slot byte is the receiving peer's index";
    }
}

// Five orders by three kinds of unit make 15 cases. The last argument names each test after its
// row; GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryUnitOrder, OrderTable,
    ::testing::Values(OrderCase{"AttackOwn", "ATTACK_ORDER", OrderCase::Own, true, "SV_ATTACK_ORDER"},
                      OrderCase{"AttackOthers", "ATTACK_ORDER", OrderCase::Other, false, ""},
                      OrderCase{"AttackMissing", "ATTACK_ORDER", OrderCase::Missing, false, ""},
                      OrderCase{"DefendOwn", "DEFEND_ORDER", OrderCase::Own, true, "SV_DEFEND_ORDER"},
                      OrderCase{"DefendOthers", "DEFEND_ORDER", OrderCase::Other, false, ""},
                      OrderCase{"DefendMissing", "DEFEND_ORDER", OrderCase::Missing, false, ""},
                      OrderCase{"MoveOwn", "MOVE_ORDER", OrderCase::Own, true, ""},
                      OrderCase{"MoveOthers", "MOVE_ORDER", OrderCase::Other, false, ""},
                      OrderCase{"MoveMissing", "MOVE_ORDER", OrderCase::Missing, false, ""},
                      OrderCase{"MoveAttackOwn", "MOVE_ATTACK_ORDER", OrderCase::Own, true, "SV_MOVE_ATTACK_ORDER"},
                      OrderCase{"MoveAttackOthers", "MOVE_ATTACK_ORDER", OrderCase::Other, false, ""},
                      OrderCase{"MoveAttackMissing", "MOVE_ATTACK_ORDER", OrderCase::Missing, false, ""},
                      OrderCase{"StopOwn", "STOP_ORDER", OrderCase::Own, true, "SV_STOP_ORDER"},
                      OrderCase{"StopOthers", "STOP_ORDER", OrderCase::Other, false, ""},
                      OrderCase{"StopMissing", "STOP_ORDER", OrderCase::Missing, false, ""}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(OrderHandlers, AnOrderMovesTheUnitInTheNextTickAndAttackTargetsReachTheWorld)
{
    // The client sends just x and z. The server fills in a height of 0 and adds BAD_STATE as the
    // event's third value.
    SendFromClient0("MOVE_ORDER", Concat({IntBytes(ownUnit_), FloatBytes(40.0f), FloatBytes(-20.0f)}));
    ASSERT_EQ(Posted().size(), 1u);
    // The reference points into the queue, so its fields are checked before the tick that empties
    // it.
    const Event& event = Posted().front();
    const Vector3 target = Event::ToVector(event.b);
    EXPECT_EQ(target.x, 40.0f);
    EXPECT_EQ(target.y, 0.0f);
    EXPECT_EQ(target.z, -20.0f);
    EXPECT_EQ(Event::ToInt(event.c), tessel::GetLuaInt("BAD_STATE"));
    game_.Tick(1.0f / 60.0f);
    EXPECT_TRUE(Posted().empty()) << "the tick works the posted events off";
    // The unit's target has changed after a single tick, which shows that the event reached the
    // world and was not merely removed.
    EXPECT_EQ(World().AccessObject(ownUnit_)->GetTargetPosX(), 40.0f);
}

TEST_F(OrderHandlers, PositionsThatAreNoFiniteNumbersAreRefused)
{
    // Each bad value is tried once as x and once as z for both kinds of move, 12 frames in all.
    // The unit is the sender's own, so only the position can be the reason for the refusal.
    for (float bad : {kNaN, kInf, -kInf}) {
        for (const char* kind : {"MOVE_ORDER", "MOVE_ATTACK_ORDER"}) {
            SendFromClient0(kind, Concat({IntBytes(ownUnit_), FloatBytes(bad), FloatBytes(1.0f)}));
            SendFromClient0(kind, Concat({IntBytes(ownUnit_), FloatBytes(1.0f), FloatBytes(bad)}));
        }
    }
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(Client(0).Count("SV_MOVE_ATTACK_ORDER"), 0);
    EXPECT_EQ(Client(1).Count("SV_MOVE_ATTACK_ORDER"), 0);
}

TEST_F(OrderHandlers, AShortPayloadReadsItsMissingFieldsAsZero)
{
    // Unit 0 is the sender's own unit: an order cut short still names it, with a target of 0.
    ASSERT_EQ(ownUnit_, 0);
    // Just 4 of the order's 12 bytes are sent. The target reads as 0, the order is still accepted,
    // and the twin goes out at its full 8 bytes with that 0 in it.
    SendFromClient0("ATTACK_ORDER", IntBytes(ownUnit_));
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Event::ToInt(Posted().front().b), 0);
    ASSERT_EQ(Client(1).Count("SV_ATTACK_ORDER"), 1);
    EXPECT_EQ(matchtest::RawClient::PayloadOf(Client(1).Of("SV_ATTACK_ORDER").front()),
              Concat({IntBytes(ownUnit_), IntBytes(0)}));
}

TEST_F(OrderHandlers, TheClientsEchoesOfTheTwinsChangeNothing)
{
    // The payload begins with the sender's own unit and is 16 bytes long, so an echo treated as an
    // order would find a valid unit and enough fields.
    for (const char* echo : {"SV_ATTACK_ORDER", "SV_DEFEND_ORDER", "SV_MOVE_ORDER", "SV_MOVE_ATTACK_ORDER",
                             "SV_STOP_ORDER", "SV_CAST_SPELL", "SV_CAST_ID_SPELL", "SV_CAST_POSITION_SPELL"})
        SendFromClient0(echo, Concat({IntBytes(ownUnit_), IntBytes(1), IntBytes(2), IntBytes(3)}));
    EXPECT_TRUE(Posted().empty());
    // The whole list is checked and not one kind, so a reply of any sort would show.
    EXPECT_TRUE(Client(0).arrived.empty());
    EXPECT_TRUE(Client(1).arrived.empty());
}

// The spell manager's two casts, recorded; each answers as the test says.
struct RecordedCasts {
    struct Cast {
        int player;
        int spell;
        int target;
        Vector3 at;
    };
    // The list holds tries, not successes: a cast is recorded before the answer is given, so a
    // refused one is in it too.
    std::vector<Cast> casts;
    // The hooks read this when a cast happens, so a test can change the answer between two casts
    // without setting the hooks again.
    bool accept = true;

    EventManager::SpellCasting Hooks()
    {
        // Both functions hold a pointer to this object, so it must live for as long as the event
        // manager may call them.
        EventManager::SpellCasting hooks;
        hooks.castOnTarget = [this](int player, int spell, int target) {
            casts.push_back({player, spell, target, Vector3()});
            return accept;
        };
        hooks.castAtPosition = [this](int player, int spell, const Vector3& at) {
            // A cast at a position has no target and records -1; a cast on a target records a
            // default position instead.
            casts.push_back({player, spell, -1, at});
            return accept;
        };
        return hooks;
    }
};

// Swaps the real spells for the recording ones, so that these tests see what the handlers ask for
// without depending on any spell's own rules.
class CastHandlers : public OrderHandlers {
protected:
    void SetUp() override
    {
        OrderHandlers::SetUp();
        Events().SetSpellCasting(spells_.Hooks());
    }
    void TearDown() override
    {
        // The casts reach the spells again, as the programs connect them, for the tests that follow.
        ConnectSpellCasting();
        // The base takes the match down only after the real spells are connected, so the event
        // manager no longer points at the recorder when the fixture is destroyed.
        OrderHandlers::TearDown();
    }

    RecordedCasts spells_;
};

TEST_F(CastHandlers, ACastByTheSendersPlayerIsTriedAndSentOnOnlyWhenItHappened)
{
    // On the wire the spell comes last, after the target or the point, while the hooks take it
    // second. So 0, otherUnit_, 5 must be recorded as player 0, spell 5 and that target.
    const Bytes byId = Concat({IntBytes(0), IntBytes(otherUnit_), IntBytes(5)});
    const Bytes atPoint = Concat({IntBytes(0), FloatBytes(3.0f), FloatBytes(4.0f), IntBytes(6)});
    SendFromClient0("CAST_ID_SPELL", byId);
    SendFromClient0("CAST_POSITION_SPELL", atPoint);
    ASSERT_EQ(spells_.casts.size(), 2u);
    EXPECT_EQ(spells_.casts[0].player, 0);
    EXPECT_EQ(spells_.casts[0].spell, 5);
    EXPECT_EQ(spells_.casts[0].target, otherUnit_);
    EXPECT_EQ(spells_.casts[1].spell, 6);
    EXPECT_EQ(spells_.casts[1].at.x, 3.0f);
    EXPECT_EQ(spells_.casts[1].at.z, 4.0f);
    // An accepted cast is sent on with exactly the bytes that came in, to the caster as well.
    for (std::size_t client = 0; client < 2; ++client) {
        ASSERT_EQ(Client(client).Count("SV_CAST_ID_SPELL"), 1);
        EXPECT_EQ(matchtest::RawClient::PayloadOf(Client(client).Of("SV_CAST_ID_SPELL").front()), byId);
        ASSERT_EQ(Client(client).Count("SV_CAST_POSITION_SPELL"), 1);
        EXPECT_EQ(matchtest::RawClient::PayloadOf(Client(client).Of("SV_CAST_POSITION_SPELL").front()), atPoint);
    }

    // The same two frames are sent again, now to be refused. The tries rise from 2 to 4, while the
    // twins stay at the one of each kind from the first round.
    spells_.accept = false;
    SendFromClient0("CAST_ID_SPELL", byId);
    SendFromClient0("CAST_POSITION_SPELL", atPoint);
    EXPECT_EQ(spells_.casts.size(), 4u) << "a refused cast was still tried";
    EXPECT_EQ(Client(1).Count("SV_CAST_ID_SPELL"), 1) << "a refused cast is not sent on";
    EXPECT_EQ(Client(1).Count("SV_CAST_POSITION_SPELL"), 1);
}

TEST_F(CastHandlers, ACastInTheOtherPlayersNameOrAtNoFinitePointIsNotTried)
{
    // The first two casts fail on player 1, whose name client 0 may not use. The last two name
    // player 0 rightly and fail on their point, once for x and once for z.
    SendFromClient0("CAST_ID_SPELL", Concat({IntBytes(1), IntBytes(ownUnit_), IntBytes(5)}));
    SendFromClient0("CAST_POSITION_SPELL", Concat({IntBytes(1), FloatBytes(3.0f), FloatBytes(4.0f), IntBytes(6)}));
    SendFromClient0("CAST_POSITION_SPELL", Concat({IntBytes(0), FloatBytes(kNaN), FloatBytes(4.0f), IntBytes(6)}));
    SendFromClient0("CAST_POSITION_SPELL", Concat({IntBytes(0), FloatBytes(3.0f), FloatBytes(-kInf), IntBytes(6)}));
    // An empty list means that the casts were turned away before the spell manager was asked, not
    // refused by it.
    EXPECT_TRUE(spells_.casts.empty());
    EXPECT_TRUE(Client(1).arrived.empty());
}

TEST_F(CastHandlers, TheGenericCastIsPostedButNeverSentOnAsTheWorldCastsNothingForIt)
{
    // The first number is the player: the cast for player 0 is queued and the one for player 1 is
    // dropped, which leaves one event.
    SendFromClient0("CAST_SPELL", Concat({IntBytes(0), IntBytes(2), IntBytes(3)}));
    SendFromClient0("CAST_SPELL", Concat({IntBytes(1), IntBytes(2), IntBytes(3)}));
    ASSERT_EQ(Posted().size(), 1u) << "only the sender's own player's";
    EXPECT_EQ(Posted().front().type, tessel::GetLuaInt("CAST_SPELL"));
    EXPECT_EQ(Client(0).Count("SV_CAST_SPELL"), 0);
    EXPECT_EQ(Client(1).Count("SV_CAST_SPELL"), 0);
}

}  // namespace
