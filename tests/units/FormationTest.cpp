// Order slots of every formation type, filing defenders under a leader, and the server's
// per-tick move of the slots with the leader.
#include "UnitsFixture.h"

#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <cmath>

using math::Vector3;

namespace {

// Rounded to six figures; the radii derived from it are compared with a tolerance of 1e-4, which
// absorbs the difference.
constexpr float kTwoPi = 6.28318f;

class FormationTest : public UnitsFixture {
protected:
    // Puts only the first unit where the case wants it. The others stand far off at (40, 0, i), so
    // a result that matches shows that their positions have no say in the slots. The ids come back
    // in creation order, which is also slot order.
    std::vector<int> Members(int count, const Vector3& first)
    {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(AddUnit("CLASS_MELEE_UNIT", 0, i == 0 ? first : Vector3(40, 0, float(i)))->GetObjectID());
        return ids;
    }
};

// The size check is an ASSERT because the loop indexes actual by the length of expected. An ASSERT
// returns from this helper alone, so the calling test carries on with its next case.
void ExpectSlots(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected, const char* name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << name << " slot " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << name << " slot " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f) << name << " slot " << i;
    }
}

// One formation type with the slots expected for four members, in member order.
struct OrderCase {
    const char* formation;
    std::vector<Vector3> offsets;  // from the clicked point
};

TEST_F(FormationTest, OrderSlotsOfEveryTypeForFourMembersFacingPlusZ)
{
    // The circle's circumference allows 5 units of arc per member: four members give 20, so the
    // radius is 20 / 6.28318, about 3.183.
    const float r = 20.0f / kTwoPi;
    const OrderCase cases[] = {
        {"LINE_FORMATION", {{2.5f, 0, 0}, {-2.5f, 0, 0}, {7.5f, 0, 0}, {-7.5f, 0, 0}}},
        {"NO_FORMATION", {{2.5f, 0, 0}, {-2.5f, 0, 0}, {7.5f, 0, 0}, {-7.5f, 0, 0}}},
        {"PHALANX_FORMATION", {{2.5f, 0, 0}, {-2.5f, 0, 0}, {2.5f, 0, -5}, {-2.5f, 0, -5}}},
        {"SKIRMISH_FORMATION", {{2.5f, 0, 0}, {-2.5f, 0, 5}, {7.5f, 0, 5}, {-7.5f, 0, 0}}},
        {"CIRCLE_FORMATION", {{r, 0, 0}, {0, 0, r}, {-r, 0, 0}, {0, 0, -r}}},
    };
    // From the first member at (10, -20, 0) to this point the level direction is straight +z, so
    // right is +x. Were the height difference of 23 counted, the level part of the unit direction
    // would be 50 / 55.04, and an offset of 2.5 would come out as about 2.27.
    const Vector3 point(10, 3, 50);
    for (const OrderCase& c : cases) {
        // The first member stands lower than the point: the spacing must not shrink for it.
        std::vector<int> members = Members(4, Vector3(10, -20, 0));
        std::vector<Vector3> out;
        Formations().ComputeFormation(members, point, Enum(c.formation), out);
        std::vector<Vector3> expected;
        for (const Vector3& offset : c.offsets)
            expected.push_back(point + offset);
        ExpectSlots(out, expected, c.formation);
        World().ClearAllObjects();
    }
}

TEST_F(FormationTest, OrderSlotsDropLeadingMembersThatAreGone)
{
    std::vector<int> members = Members(2, Vector3(0, 0, 0));
    // Ids 500, 501 and 502 stand for objects that are gone. Those ahead of the first living member
    // are erased from the caller's list; 502, behind it, stays and still takes up a slot, hence
    // three slots for two units.
    std::vector<int> list = {500, 501, members[0], 502, members[1]};
    std::vector<Vector3> out;
    Formations().ComputeFormation(list, Vector3(0, 0, 10), Enum("LINE_FORMATION"), out);
    EXPECT_EQ(list, (std::vector<int>{members[0], 502, members[1]}));
    EXPECT_EQ(out.size(), 3u);

    // With nobody left to take a direction from, the list is emptied and no slot is written.
    std::vector<int> gone = {700, 701};
    out.clear();
    Formations().ComputeFormation(gone, Vector3(), Enum("LINE_FORMATION"), out);
    EXPECT_TRUE(gone.empty());
    EXPECT_TRUE(out.empty());
}

TEST_F(FormationTest, OneMemberGoesToThePointAndAPointOnTheFirstMemberStacksTheLine)
{
    std::vector<int> one = Members(1, Vector3(0, 0, 0));
    std::vector<Vector3> out;
    Formations().ComputeFormation(one, Vector3(4, 0, 4), Enum("PHALANX_FORMATION"), out);
    ExpectSlots(out, {Vector3(4, 0, 4)}, "single");
    // The first member already stands on the clicked point, so there is no direction to spread the
    // line along, and all three slots fall on the point itself.
    std::vector<int> three = Members(3, Vector3(4, 0, 4));
    out.clear();
    Formations().ComputeFormation(three, Vector3(4, 0, 4), Enum("SKIRMISH_FORMATION"), out);
    ExpectSlots(out, {Vector3(4, 0, 4), Vector3(4, 0, 4), Vector3(4, 0, 4)}, "on the point");
    out.clear();
    // 77 is used as a type that matches no formation: it yields no slots, not even the point.
    Formations().ComputeFormation(three, Vector3(4, 0, 4), 77, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(FormationTest, FilingRefusesBadIdsAndKeepsOneSlotPerMemberAtTheEnd)
{
    const int leader = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(1, 0, 2))->GetObjectID();
    EXPECT_FALSE(Formations().AddToFormation(leader, leader));
    EXPECT_FALSE(Formations().AddToFormation(-1, 3));
    EXPECT_FALSE(Formations().AddToFormation(leader, -1));
    EXPECT_TRUE(Formations().AddToFormation(leader, 10));
    EXPECT_TRUE(Formations().AddToFormation(leader, 11));
    // Filing a member again moves its slot to the end instead of adding a second one, so the order
    // turns from 10, 11 into 11, 10.
    EXPECT_TRUE(Formations().AddToFormation(leader, 10));
    // This refers to the vector inside the manager's map, so it must not be read after the
    // removals below, which erase the leader's entry.
    const std::vector<FormationSlot>& slots = Formations().GetFormations().at(leader);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].memberId, 11);
    EXPECT_EQ(slots[1].memberId, 10);
    // A freshly filed slot holds the leader's position until UpdateFormations spreads the slots
    // out. A member without a slot gets the zero vector, as the next line checks.
    EXPECT_EQ(Formations().GetFormationPos(leader, 10), Vector3(1, 0, 2));
    EXPECT_EQ(Formations().GetFormationPos(leader, 12), Vector3());
    Formations().RemoveFromFormation(leader, 10);
    Formations().RemoveFromFormation(leader, 11);
    EXPECT_TRUE(Formations().GetFormations().empty());
    // A leader that is gone loses its whole entry.
    Formations().GetFormations()[900].push_back(FormationSlot{4, 0, 0, 0});
    EXPECT_FALSE(Formations().AddToFormation(900, 5));
    EXPECT_EQ(Formations().GetFormations().count(900), 0u);
}

// Adds a leader at a height of 2, so that slots which ignored the leader's height would fail the
// comparison.
class ServerFormationTest : public FormationTest {
protected:
    void SetUp() override
    {
        FormationTest::SetUp();
        leader = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(10, 2, 20));
    }
    // Setting the defend id matters as much as the filing: UpdateFormations drops a slot whose
    // member no longer defends this leader. The member's own place at (-50, 0, -50) plays no part
    // in the expected slots.
    ProbeUnit* Member(const char* formation)
    {
        ProbeUnit* member = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(-50, 0, -50));
        member->SetDefendID(leader->GetObjectID());
        member->SetFormationType(Enum(formation));
        Formations().AddToFormation(leader->GetObjectID(), member->GetObjectID());
        return member;
    }
    // The subscript creates an empty entry when the leader has none, so tests that check whether
    // the entry exists use count() instead.
    std::vector<Vector3> Slots()
    {
        std::vector<Vector3> out;
        for (const FormationSlot& slot : Formations().GetFormations()[leader->GetObjectID()])
            out.emplace_back(slot.x, slot.y, slot.z);
        return out;
    }
    ProbeUnit* leader = nullptr;
};

// Here the leader holds the centre, unlike in an order: a line starts 5 to the right, then 5 to
// the left, then 10 to the right, and a phalanx begins 5 behind.
struct ServerCase {
    const char* formation;
    int members;
    std::vector<Vector3> offsets;  // from the leader (right +x, forward +z)
};

TEST_F(ServerFormationTest, SlotsFollowTheLeadersPositionAndAxes)
{
    const float r = 20.0f / kTwoPi;
    const ServerCase cases[] = {
        {"LINE_FORMATION", 3, {{5, 0, 0}, {-5, 0, 0}, {10, 0, 0}}},
        {"PHALANX_FORMATION", 3, {{2.5f, 0, -5}, {-2.5f, 0, -5}, {2.5f, 0, -10}}},
        {"SKIRMISH_FORMATION", 2, {{0, 0, 10}, {-5, 0, 5}}},
        {"CIRCLE_FORMATION", 4, {{r, 0, 0}, {0, 0, r}, {-r, 0, 0}, {0, 0, -r}}},
    };
    for (const ServerCase& c : cases) {
        // Units from the previous case stay in the world and still defend the leader, but clearing
        // drops their slots and the update does not file them again, so each case counts from its
        // first slot.
        Formations().Clear();
        for (int i = 0; i < c.members; ++i)
            Member(c.formation);
        Formations().UpdateFormations();
        std::vector<Vector3> expected;
        for (const Vector3& offset : c.offsets)
            expected.push_back(leader->GetPosition() + offset);
        ExpectSlots(Slots(), expected, c.formation);
    }
}

TEST_F(ServerFormationTest, EachTypeCountsItsOwnMembers)
{
    // The slots share one list, but a member's place is its index among those of its own type. The
    // second line member is third in the list, yet gets the second line place, 5 to the left.
    Member("LINE_FORMATION");
    Member("PHALANX_FORMATION");
    Member("LINE_FORMATION");
    Formations().UpdateFormations();
    const Vector3 l = leader->GetPosition();
    ExpectSlots(Slots(), {l + Vector3(5, 0, 0), l + Vector3(2.5f, 0, -5), l + Vector3(-5, 0, 0)}, "mixed");
}

TEST_F(ServerFormationTest, ATurnedLeaderTurnsItsFormation)
{
    leader->SetFacing(Vector3(1, 0, 0));  // forward +x, right -z
    Member("SKIRMISH_FORMATION");
    Formations().UpdateFormations();
    ExpectSlots(Slots(), {leader->GetPosition() + Vector3(10, 0, 0)}, "turned");
}

// A structure leads its defenders along its own axes as a unit does: ahead is where it faces, never its centre.
TEST_F(ServerFormationTest, AStructureLeadsAlongItsOwnAxes)
{
    const int base = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(30, 0, 30), -1);
    ASSERT_NE(base, -1);
    const struct {
        Vector3 facing;
        std::vector<Vector3> skirmish;  // two skirmishers, from the structure
        // With the structure facing +x, forward is +x and right is -z. The first phalanx place,
        // 2.5 right and 5 back, therefore becomes (-5, 0, -2.5).
        std::vector<Vector3> phalanx;   // four phalanx members
    } cases[] = {
        {Vector3(0, 0, 1), {{0, 0, 10}, {-5, 0, 5}}, {{2.5f, 0, -5}, {-2.5f, 0, -5}, {2.5f, 0, -10}, {-2.5f, 0, -10}}},
        {Vector3(1, 0, 0), {{10, 0, 0}, {5, 0, 5}}, {{-5, 0, -2.5f}, {-5, 0, 2.5f}, {-10, 0, -2.5f}, {-10, 0, 2.5f}}},
    };
    for (const auto& c : cases) {
        World().AccessObject(base)->SetFacing(c.facing);
        for (const char* type : {"SKIRMISH_FORMATION", "PHALANX_FORMATION"}) {
            Formations().Clear();
            const bool skirmish = type[0] == 'S';
            const std::size_t count = skirmish ? 2 : 4;
            for (std::size_t i = 0; i < count; ++i) {
                ProbeUnit* member = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(-50, 0, -50));
                member->SetDefendID(base);
                member->SetFormationType(Enum(type));
                Formations().AddToFormation(base, member->GetObjectID());
            }
            Formations().UpdateFormations();
            std::vector<Vector3> slots;
            for (const FormationSlot& slot : Formations().GetFormations()[base])
                slots.emplace_back(slot.x, slot.y, slot.z);
            std::vector<Vector3> expected;
            for (const Vector3& offset : skirmish ? c.skirmish : c.phalanx)
                expected.push_back(Vector3(30, 0, 30) + offset);
            ExpectSlots(slots, expected, type);
        }
    }
}

TEST_F(ServerFormationTest, DeadAndDepartedMembersLoseTheirSlots)
{
    ProbeUnit* first = Member("LINE_FORMATION");
    ProbeUnit* dead = Member("LINE_FORMATION");
    ProbeUnit* moved = Member("LINE_FORMATION");
    ProbeUnit* last = Member("LINE_FORMATION");
    // The two leaving members are neighbours in the list, so an erase that skipped the following
    // entry would leave one of them behind. The last member closes up within the same update, from
    // the fourth line place, 10 to the left, to the second, 5 to the left.
    dead->SetAlive(false);
    moved->SetDefendID(first->GetObjectID());
    Formations().UpdateFormations();
    const std::vector<FormationSlot>& slots = Formations().GetFormations().at(leader->GetObjectID());
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].memberId, first->GetObjectID());
    EXPECT_EQ(slots[1].memberId, last->GetObjectID());
    const Vector3 l = leader->GetPosition();
    ExpectSlots(Slots(), {l + Vector3(5, 0, 0), l + Vector3(-5, 0, 0)}, "after erasing");
}

TEST_F(ServerFormationTest, AnEmptiedFormationGoesAtTheNextTickAndALostLeadersAtOnce)
{
    ProbeUnit* only = Member("LINE_FORMATION");
    only->SetDefendID(-1);
    // This update drops the slot but leaves the leader's empty entry in the map; the next one
    // finds it empty and erases it.
    Formations().UpdateFormations();
    EXPECT_EQ(Formations().GetFormations().count(leader->GetObjectID()), 1u);
    Formations().UpdateFormations();
    EXPECT_EQ(Formations().GetFormations().count(leader->GetObjectID()), 0u);

    Member("LINE_FORMATION");
    World().RemoveObject(leader->GetObjectID());
    Formations().UpdateFormations();
    EXPECT_TRUE(Formations().GetFormations().empty());
}

TEST_F(ServerFormationTest, ClearingTheWorldEndsEveryFormation)
{
    Member("LINE_FORMATION");
    Member("CIRCLE_FORMATION");
    ASSERT_FALSE(Formations().GetFormations().empty());
    // No UpdateFormations follows: clearing the world has to empty the formations by itself, or
    // entries would outlive the objects their ids name.
    World().ClearAllObjects();
    EXPECT_TRUE(Formations().GetFormations().empty());
}

}  // namespace
