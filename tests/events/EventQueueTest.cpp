// The two queues: which side works off which, the order handlers, the client's order payloads,
// and bad input that must be dropped.
#include "EventsFixture.h"

#include "core/LuaEnv.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/PowerCell.h"

#include <limits>

using math::Vector3;

namespace {

class EventQueueTest : public EventsFixture {};

// Splits each word into four bytes, most significant first, so 7 becomes 00 00 00 07. Negative ids
// are passed as their two's complement word, 0xFFFFFFFF for -1.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint32_t> words)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t w : words) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(w >> shift));
    }
    return bytes;
}

// IEEE 754 bit patterns, since a payload carries floats as raw words. 1.5 is sign 0, biased
// exponent 127 and a fraction of one half, which gives 0x3FC00000.
constexpr std::uint32_t kOnePointFive = 0x3FC00000;  // 1.5f
constexpr std::uint32_t kMinusTwo = 0xC0000000;      // -2.0f

// One order and the bytes it must turn into. The fields a, b and c are the event's three
// arguments; when bIsPosition is set, b is ignored and the loop passes a fixed vector instead. The
// message id is not part of expected, as it is compared separately.
struct PayloadCase {
    const char* type;
    int a;
    bool bIsPosition;
    int b;
    int c;
    std::vector<std::uint8_t> expected;
};

TEST_F(EventQueueTest, EachOrderKindBecomesItsPayloadOnAClient)
{
    // Position orders carry x and z only: the vector passed has y = 9, and no row expects that
    // value. A position spell puts its spell number after the coordinates, and the hero input
    // sends an empty payload although its first argument is 2.
    const std::vector<PayloadCase> cases = {
        {"MOVE_ORDER", 7, true, 0, 0, Bytes({7, kOnePointFive, kMinusTwo})},
        {"MOVE_ATTACK_ORDER", 8, true, 0, 0, Bytes({8, kOnePointFive, kMinusTwo})},
        {"ATTACK_ORDER", 9, false, 3, -1, Bytes({9, 3, 0xFFFFFFFF})},
        {"DEFEND_ORDER", 10, false, 4, 2, Bytes({10, 4, 2})},
        {"STOP_ORDER", 11, false, 0, 0, Bytes({11})},
        {"CAST_ID_SPELL", 1, false, 12, 5, Bytes({1, 12, 5})},
        {"CAST_POSITION_SPELL", 0, true, 0, 6, Bytes({0, kOnePointFive, kMinusTwo, 6})},
        {"INPUT_MOVE_HERO_FORWARD", 2, false, 0, 0, {}},
    };
    // With a local player set, Update sends the pending orders and does not run the posted ones.
    // Tests that leave this call out act as the authority.
    SetLocalPlayer(0);
    for (const PayloadCase& c : cases) {
        // The sink keeps adding to its list, so without this the count of one would fail from the
        // second case on.
        sink.sent.clear();
        const luabind::object b = c.bIsPosition ? V(Vector3(1.5f, 9.0f, -2.0f)) : V(c.b);
        Queue(c.type, V(c.a), b, V(c.c));
        Events().Update();
        ASSERT_EQ(sink.sent.size(), 1u) << c.type;
        EXPECT_EQ(sink.sent[0], (SentMessage{Enum(c.type), c.expected})) << c.type;
    }
}

TEST_F(EventQueueTest, PendingOrdersAreOnePerUnitAndGoOutInUnitOrder)
{
    SetLocalPlayer(0);
    // Unit 5 is queued before unit 2 but must go out after it, because the order follows the unit
    // id and not the time of queueing. Three calls leave two messages, as the second order for
    // unit 5 takes the place of the first.
    Queue("STOP_ORDER", V(5), Fill(), Fill());
    Queue("ATTACK_ORDER", V(2), V(9), Fill());
    Queue("MOVE_ORDER", V(5), V(Vector3(1.5f, 0, -2.0f)), Fill());  // replaces the stop of unit 5
    Events().Update();
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[0].id, Enum("ATTACK_ORDER"));
    EXPECT_EQ(sink.sent[1], (SentMessage{Enum("MOVE_ORDER"), Bytes({5, kOnePointFive, kMinusTwo})}));
    EXPECT_TRUE(Events().GetPendingOrders().empty());
}

TEST_F(EventQueueTest, OnAClientOrdersAreSentAndNeverProcessed)
{
    OrderProbe* unit = AddProbe(0, Vector3());
    SetLocalPlayer(0);
    // The same unit gets one order in each queue. Only the queued one may reach the sink, and
    // neither may touch the unit: no state change is recorded and its target stays at x = 0.
    Queue("MOVE_ATTACK_ORDER", V(unit->GetObjectID()), V(Vector3(40, 0, 0)), Fill());
    Post("MOVE_ORDER", V(unit->GetObjectID()), V(Vector3(10, 0, 0)), Fill());
    Events().Update();
    EXPECT_TRUE(unit->states.empty());
    EXPECT_EQ(unit->GetTargetPosX(), 0.0f);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0].id, Enum("MOVE_ATTACK_ORDER"));
    EXPECT_TRUE(Events().GetPostedEvents().empty());  // discarded, not carried to the next frame
}

TEST_F(EventQueueTest, OnTheAuthorityPostedOrdersRunAndPendingOnesAreDiscarded)
{
    OrderProbe* unit = AddProbe(0, Vector3(3, 0, 4));
    const int id = unit->GetObjectID();
    // If this pending stop were run as well, IDLE_STATE would show up in the recorded states,
    // which are compared as a whole list below.
    Queue("STOP_ORDER", V(id), Fill(), Fill());
    Post("MOVE_ATTACK_ORDER", V(id), V(Vector3(40, 0, 2)), Fill());
    Events().Update();
    EXPECT_EQ(unit->states, (std::vector<int>{Enum("MOVE_ATTACK_STATE")}));
    EXPECT_EQ(unit->GetTargetPos2D(), Vector3(40, 0, 2));
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(Events().GetPendingOrders().empty());
}

TEST_F(EventQueueTest, OrderHandlersChangeStateThenSetTheirTargets)
{
    OrderProbe* unit = AddProbe(0, Vector3(3, 0, 4));
    const int id = unit->GetObjectID();
    // The events are drained without a world step, so the unit stays at (3, 0, 4) throughout. That
    // is why the stop at the end must bring the target back to exactly that point, and also clear
    // the target id 12 left by the attack.
    Post("MOVE_ORDER", V(id), V(Vector3(8, 0, 9)), Fill());
    Events().ProcessEvents();
    EXPECT_EQ(unit->states.back(), Enum("MOVE_STATE"));
    EXPECT_EQ(unit->GetTargetPos2D(), Vector3(8, 0, 9));
    EXPECT_EQ(unit->targetId, -1);

    Post("ATTACK_ORDER", V(id), V(12), Fill());
    Events().ProcessEvents();
    EXPECT_EQ(unit->states.back(), Enum("ATTACK_STATE"));
    EXPECT_EQ(unit->targetId, 12);

    Post("STOP_ORDER", V(id), Fill(), Fill());
    Events().ProcessEvents();
    EXPECT_EQ(unit->states.back(), Enum("IDLE_STATE"));
    EXPECT_EQ(unit->targetId, -1);
    EXPECT_EQ(unit->GetTargetPos2D(), Vector3(3, 0, 4));
}

// A unit whose change of state (a script, in the game) removes it from the world.
class SelfRemovingProbe : public OrderProbe {
public:
    // Lives outside the probe, because the test reads it after the probe has been deleted. It must
    // outlive the probe, which holds only a reference to it.
    struct Record {
        bool deleted = false;
        bool targeted = false;
        bool deletedWhenTargeted = false;
    };
    explicit SelfRemovingProbe(Record& record) : m_record(record) {}
    ~SelfRemovingProbe() override { m_record.deleted = true; }
    // Asks for the removal in the middle of the order, while the handler still has to set the
    // target on this same unit. The manager therefore has to put off the deletion until the
    // handler is done.
    void ChangeState(int state) override
    {
        OrderProbe::ChangeState(state);
        GetObjMgr()->RemoveObject(GetObjectID());
    }
    void SetTargetPos(math::Vector3 position) override
    {
        // Copies the flag that the destructor sets, so the test can tell whether the target was
        // set before or after the deletion.
        m_record.targeted = true;
        m_record.deletedWhenTargeted = m_record.deleted;
        OrderProbe::SetTargetPos(position);
    }

private:
    Record& m_record;
};

TEST_F(EventQueueTest, AUnitRemovedByItsOrdersStateChangeIsDeletedOnlyAfterTheOrder)
{
    SelfRemovingProbe::Record record;
    // Only the id is kept, not the pointer, since the unit no longer exists once the events are
    // drained. An id of -1 means the world did not take the object.
    const int id = World().AdoptObject(new SelfRemovingProbe(record), 0, Vector3(), -1);
    ASSERT_NE(id, -1);
    Post("MOVE_ORDER", V(id), V(Vector3(8, 0, 9)), Fill());
    Events().ProcessEvents();
    EXPECT_TRUE(record.targeted);
    EXPECT_FALSE(record.deletedWhenTargeted);
    EXPECT_TRUE(record.deleted);
    EXPECT_FALSE(World().ObjectExists(id));
}

TEST_F(EventQueueTest, ADefendOrderFollowsTheFormationsAnswer)
{
    OrderProbe* unit = AddProbe(0, Vector3());
    const int id = unit->GetObjectID();
    std::vector<std::pair<int, int>> asked;
    bool accept = true;
    // Captures accept by reference, so the second half of the test changes the answer without
    // installing a new function. The event names the member first and the leader second, while
    // this function receives the leader first: (id, 30) arrives as (30, id).
    Events().SetFormationFiling([&](int leader, int member) {
        asked.emplace_back(leader, member);
        return accept;
    });
    Post("DEFEND_ORDER", V(id), V(30), V(2));
    Events().ProcessEvents();
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{30, id}}));
    EXPECT_EQ(unit->states.back(), Enum("DEFEND_STATE"));
    EXPECT_EQ(unit->defendId, 30);
    EXPECT_EQ(unit->formation, 2);

    // A refused unit goes idle and loses its defend target, but it keeps formation 2 from the
    // accepted order instead of taking the 1 asked for here.
    accept = false;
    Post("DEFEND_ORDER", V(id), V(id), V(1));
    Events().ProcessEvents();
    EXPECT_EQ(unit->states.back(), Enum("IDLE_STATE"));
    EXPECT_EQ(unit->defendId, -1);
    EXPECT_EQ(unit->formation, 2);
}

TEST_F(EventQueueTest, DefendOrdersFileUnitsInTheProgramsFormations)
{
    // No filing function is installed here, so the one the program set up itself decides, with
    // real units instead of probes.
    const int leader = World().AddObject(Enum("ROBOT_SCRAPPER"), 0, Vector3(), -1);
    const int member = World().AddObject(Enum("ROBOT_SCRAPPER"), 0, Vector3(5, 0, 0), -1);
    ASSERT_NE(member, -1);
    IBaseObject* unit = World().AccessObject(member);
    Post("DEFEND_ORDER", V(member), V(leader), V(Enum("LINE_FORMATION")));
    Events().ProcessEvents();
    EXPECT_EQ(unit->GetDefendID(), leader);
    EXPECT_EQ(unit->GetFormationType(), Enum("LINE_FORMATION"));
    // A unit that names itself as its leader is refused and left idle, defending nobody.
    Post("DEFEND_ORDER", V(member), V(member), V(Enum("LINE_FORMATION")));
    Events().ProcessEvents();
    EXPECT_EQ(unit->GetDefendID(), -1);
}

TEST_F(EventQueueTest, SpellCastsReachTheSpellManager)
{
    std::vector<std::string> casts;
    EventManager::SpellCasting casting;
    // Events give player, target and spell, while the callbacks take player, spell and target. The
    // posted values 1, 40, 3 must therefore be recorded as "id 1 3 40". Both callbacks write to
    // one list, which also checks that the casts run in posting order.
    casting.castOnTarget = [&](int player, int spell, int target) {
        casts.push_back("id " + std::to_string(player) + " " + std::to_string(spell) + " " + std::to_string(target));
        return true;
    };
    casting.castAtPosition = [&](int player, int spell, const Vector3& p) {
        casts.push_back("at " + std::to_string(player) + " " + std::to_string(spell) + " " + std::to_string(int(p.x)));
        return true;
    };
    Events().SetSpellCasting(casting);
    Post("CAST_ID_SPELL", V(1), V(40), V(3));  // no object needed
    Post("CAST_POSITION_SPELL", V(0), V(Vector3(25, 0, 1)), V(4));
    Events().ProcessEvents();
    EXPECT_EQ(casts, (std::vector<std::string>{"id 1 3 40", "at 0 4 25"}));
}

TEST_F(EventQueueTest, AKillingBlowIsDestroyedInTheSameDrain)
{
    const int node = AddEnergyNode(1, Vector3());
    const int health = World().AccessObject(node)->GetCurrentHealth();
    // One point short of the node's health, so its owner must still be player 1 afterwards. The
    // next blow of 5 is more than what is left, and the destruction must be complete when that
    // single ProcessEvents call returns, with nothing left in the queue.
    Post("DAMAGE_OBJECT", V(node), V(health - 1), Fill());
    Events().ProcessEvents();
    EXPECT_EQ(World().GetObjectPlayerID(node), 1);
    Post("DAMAGE_OBJECT", V(node), V(5), Fill());
    Events().ProcessEvents();
    EXPECT_TRUE(Events().GetPostedEvents().empty());
    EXPECT_EQ(World().GetObjectPlayerID(node), -1);  // destroyed: a node turns neutral
}

TEST_F(EventQueueTest, TwoHeroesOnOneCellOnlyTheFirstGetsIt)
{
    HeroUnit* first = AddHero(0, Vector3());
    HeroUnit* second = AddHero(0, Vector3(1, 0, 0));
    const int cell = World().SpawnPowerCell(3, 0.5f, 0, 0, -1, -1);
    // Both pick-ups are posted before either runs, so the second names a cell that the first has
    // already used up. It must then add nothing. The cell is worth 3, all of which goes to the
    // first hero.
    Post("PICK_UP_POWER_CELL", V(first->GetObjectID()), V(cell), Fill());
    Post("PICK_UP_POWER_CELL", V(second->GetObjectID()), V(cell), Fill());
    Events().ProcessEvents();
    EXPECT_EQ(first->GetNumPowerCells(), 3);
    EXPECT_EQ(second->GetNumPowerCells(), 0);
    EXPECT_FALSE(World().ObjectExists(cell));
    EXPECT_TRUE(World().GetPowerCells().empty());
}

TEST_F(EventQueueTest, APickUpNamingSomethingElseThanACellTakesNothing)
{
    HeroUnit* hero = AddHero(0, Vector3());
    // The node is an existing object, so a check that the id exists is not enough: the handler has
    // to look at the kind of object before it takes anything.
    const int node = AddEnergyNode(-1, Vector3(1, 0, 0));
    Post("PICK_UP_POWER_CELL", V(hero->GetObjectID()), V(node), Fill());
    Events().ProcessEvents();
    EXPECT_TRUE(World().ObjectExists(node));
    EXPECT_EQ(hero->GetNumPowerCells(), 0);
}

TEST_F(EventQueueTest, PowerCellsSpawnWhereTheEventSays)
{
    // The count of 2 ends up in one cell object, not in two objects. The height of 3 is dropped,
    // and the cell lies at y = 0.
    Post("SPAWN_POWER_CELLS", V(2), V(Vector3(5, 3, 6)), V(1));
    Events().ProcessEvents();
    ASSERT_EQ(World().GetPowerCells().size(), 1u);
    auto* cell = static_cast<PowerCell*>(World().GetPowerCells()[0]);
    EXPECT_EQ(cell->GetCellCount(), 2);
    EXPECT_EQ(cell->GetPlayerID(), 1);
    EXPECT_EQ(cell->GetPosition(), Vector3(5, 0, 6));
}

TEST_F(EventQueueTest, BadEventsAreDroppedAndTheRestStillRun)
{
    // The probe starts at the origin with no states recorded. A bad order that got through would
    // therefore show as an extra state or a moved target, and the valid stop posted last shows
    // that the drain went on past the bad ones.
    OrderProbe* unit = AddProbe(0, Vector3());
    const int id = unit->GetObjectID();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Post("MOVE_ORDER", V(999), V(Vector3(1, 0, 1)), Fill());            // no such unit
    Post("MOVE_ORDER", V(id), V(Vector3(inf, 0, 1)), Fill());           // not finite
    Post("MOVE_ATTACK_ORDER", V(id), V(Vector3(1, 0, nan)), Fill());    // not finite
    Post("SPAWN_POWER_CELLS", V(1), V(Vector3(nan, 0, 0)), V(0));       // not finite
    Post("ATTACK_ORDER", V(id), V(Vector3(1, 2, 3)), Fill());           // a vector for an id
    Events().SendEvent(Enum("MOVE_ORDER"), luabind::object(), V(1), V(1));  // no value at all
    Events().SendEvent(1000, V(id), Fill(), Fill());                    // no such type
    Post("STOP_ORDER", V(id), Fill(), Fill());
    Events().ProcessEvents();
    EXPECT_EQ(unit->states, (std::vector<int>{Enum("IDLE_STATE")}));
    EXPECT_TRUE(World().GetPowerCells().empty());
    EXPECT_EQ(unit->GetTargetPos2D(), Vector3());
}

TEST_F(EventQueueTest, AClientDropsOrdersItCannotEncode)
{
    // The units differ, so no order replaces another and each is judged by itself. The infinite
    // coordinate and the vector given as a target id are dropped when encoding, without holding
    // back the stop of unit 3.
    SetLocalPlayer(0);
    Queue("MOVE_ORDER", V(1), V(Vector3(std::numeric_limits<float>::infinity(), 0, 0)), Fill());
    Queue("ATTACK_ORDER", V(2), V(Vector3(1, 2, 3)), Fill());
    Queue("STOP_ORDER", V(3), Fill(), Fill());
    Events().AddEvent(Enum("STOP_ORDER"), V(Vector3()), Fill(), Fill());  // no unit key
    Events().Update();
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], (SentMessage{Enum("STOP_ORDER"), Bytes({3})}));
}

TEST_F(EventQueueTest, AClientFinishesOffLocallyWithoutSending)
{
    const int cell = World().SpawnPowerCell(1, 0, 0, 0, 0, -1);
    SetLocalPlayer(0);
    // This event goes through the same queue as the orders, but Update carries it out on the
    // client itself: the cell is gone, its id is listed as destroyed and the sink stays empty.
    Queue("FINISH_OFF_OBJECT", V(cell), Fill(), Fill());
    Events().Update();
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_FALSE(World().ObjectExists(cell));
    EXPECT_EQ(World().GetDestroyedIds(), (std::vector<int>{cell}));
    // Empties the list by hand so that the id recorded by this test is not left over in it.
    World().GetDestroyedIds().clear();
}

TEST_F(EventQueueTest, ScriptsPostWithLuaValues)
{
    OrderProbe* unit = AddProbe(0, Vector3());
    RunLua("scriptedOrder = { " + std::to_string(unit->GetObjectID()) + ", Vector3(4, 0, 5) }");
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    luabind::object order = luabind::globals(state)["scriptedOrder"];
    // Lua tables count from 1, so order[1] is the unit id and order[2] the position.
    Events().SendEvent(Enum("MOVE_ORDER"), order[1], order[2], Fill());
    // A table {x, y, z} is read as a position too.
    RunLua("scriptedPoint = { 6, 0, 7 }");
    Events().ProcessEvents();
    EXPECT_EQ(unit->GetTargetPos2D(), Vector3(4, 0, 5));
    Events().SendEvent(Enum("MOVE_ORDER"), V(unit->GetObjectID()), luabind::globals(state)["scriptedPoint"], Fill());
    Events().ProcessEvents();
    EXPECT_EQ(unit->GetTargetPos2D(), Vector3(6, 0, 7));
    // The globals belong to the shared Lua state, not to this test, so they are removed again.
    RunLua("scriptedOrder = nil scriptedPoint = nil");
}

}  // namespace
