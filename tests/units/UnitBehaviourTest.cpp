// The shipped unit types and state tables on a stepped server tick: they fight, move, defend
// and die as players expect.
#include "UnitsFixture.h"

#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <cmath>

using math::Vector3;

namespace {

class UnitBehaviourTest : public UnitsFixture {};

// One row of expectations for a shipped type. The first three strings name Lua globals that are
// looked up when a test runs, while idleTable is compared as text with what StateOf returns.
struct TypeCase {
    const char* type;
    const char* classGlobal;
    const char* faction;
    const char* idleTable;
};

// Melee, ranged and flying units share the combat state tables, and the energy class has its own
// set, so the idle table follows from the class and not from the faction. Two tests walk these
// rows, so a type added here must also be able to carry out a move order.
const TypeCase kTypes[] = {
    {"ZOMBIE_BRAWLER", "CLASS_MELEE_UNIT", "FACTION_ZOMBIE", "StateCombatUnitIdle"},
    {"ROBOT_SCRAPPER", "CLASS_MELEE_UNIT", "FACTION_ROBOT", "StateCombatUnitIdle"},
    {"ZOMBIE_FLINGER", "CLASS_RANGED_UNIT", "FACTION_ZOMBIE", "StateCombatUnitIdle"},
    {"ROBOT_GUNNER", "CLASS_RANGED_UNIT", "FACTION_ROBOT", "StateCombatUnitIdle"},
    {"ZOMBIE_IMP", "CLASS_FLYING_UNIT", "FACTION_ZOMBIE", "StateCombatUnitIdle"},
    {"ROBOT_NAUTILUS", "CLASS_FLYING_UNIT", "FACTION_ROBOT", "StateCombatUnitIdle"},
    {"ZOMBIE_MAGGOT", "CLASS_ENERGY_UNIT", "FACTION_ZOMBIE", "StateEnergyUnitIdle"},
    {"ROBOT_CRAWLER", "CLASS_ENERGY_UNIT", "FACTION_ROBOT", "StateEnergyUnitIdle"},
};

TEST_F(UnitBehaviourTest, EveryUnitTypeIsBuiltFromItsInitialiser)
{
    for (const TypeCase& c : kTypes) {
        // AddTyped gives null when the world refuses the type, hence the assertion before the
        // first use. No tick runs in this loop, so units standing on one spot do not act and the
        // values are those that construction left.
        BaseUnit* unit = AddTyped(c.type, 0, Vector3());
        ASSERT_NE(unit, nullptr) << c.type;
        EXPECT_EQ(unit->GetObjectType(), Enum(c.type)) << c.type;
        EXPECT_EQ(unit->GetObjectClass(), Enum(c.classGlobal)) << c.type;
        EXPECT_EQ(unit->GetFaction(), Enum(c.faction)) << c.type;
        EXPECT_EQ(StateOf(unit), c.idleTable) << c.type;
        EXPECT_GT(unit->GetStatMaxHealth(), 0) << c.type;
        EXPECT_EQ(unit->GetCurrentHealth(), unit->GetStatMaxHealth()) << c.type;
        EXPECT_GT(unit->GetStatRotationSpeed(), 0.0f) << c.type;
        EXPECT_GT(unit->GetStatMaxSpeed(), 0.0f) << c.type;
        // One product covers three modifiers: a single one left at zero makes the whole product
        // zero.
        EXPECT_GT(unit->GetStatMeleeDamageModifier() * unit->GetStatRangedDamageModifier() *
                      unit->GetStatFlyingDamageModifier(),
                  0.0f)
            << c.type;
        EXPECT_NE(unit->GetRenderNode(), nullptr) << c.type;
    }
}

TEST_F(UnitBehaviourTest, FlyersKeepTheirHeightAboveTheGround)
{
    BaseUnit* imp = AddTyped("ZOMBIE_IMP", 1, Vector3());
    // The expected height is read from the script constant, so the test follows a change of its
    // value.
    EXPECT_FLOAT_EQ(imp->GetRenderNode()->clampOffset, Enum("FLYING_UNIT_OFFSET"));
}

TEST_F(UnitBehaviourTest, TwoMeleeUnitsOfOppositePlayersFightUntilOneDiesAndLeaves)
{
    BaseUnit* robot = AddTyped("ROBOT_SCRAPPER", 0, Vector3(0, 0, 0));
    // No order is sent. The two start sqrt(36 + 400), about 20.9, apart and have to notice each
    // other from idle.
    BaseUnit* zombie = AddTyped("ZOMBIE_BRAWLER", 1, Vector3(6, 0, 20));
    // Ids are kept because the loser's pointer is dead once it leaves the world; the loop below
    // asks by id.
    const int robotId = robot->GetObjectID();
    const int zombieId = zombie->GetObjectID();
    const float startGap = math::DistBetweenVecs(robot->GetPosition(), zombie->GetPosition());
    RunTicks(60);
    EXPECT_EQ(StateOf(robot), "StateCombatUnitAttack");
    EXPECT_EQ(StateOf(zombie), "StateCombatUnitAttack");
    EXPECT_LT(math::DistBetweenVecs(robot->GetPosition(), zombie->GetPosition()), startGap);

    int ticks = 0;
    // At most 7200 ticks, or two simulated minutes, so a fight that does not end fails the
    // assertion below instead of hanging the run.
    while (ticks < 60 * 120 && World().ObjectExists(robotId) && World().ObjectExists(zombieId)) {
        ServerTick(1.0f / 60.0f);
        ++ticks;
    }
    const bool robotStays = World().ObjectExists(robotId);
    // Equal flags mean that time ran out with both present or that both are gone. The test must
    // stop in either case, since the next line uses the survivor.
    ASSERT_NE(robotStays, World().ObjectExists(zombieId)) << "exactly one of the two leaves the world";
    BaseUnit* survivor = static_cast<BaseUnit*>(World().AccessObject(robotStays ? robotId : zombieId));
    EXPECT_TRUE(survivor->IsAlive());
    EXPECT_LT(survivor->GetCurrentHealth(), survivor->GetStatMaxHealth());
    // Checked on the very tick the loser vanishes, so the survivor must have let go of its target
    // by then.
    EXPECT_EQ(StateOf(survivor), "StateCombatUnitIdle");
    // The fallen left a power cell for its owner's foe to pick up.
    EXPECT_EQ(World().GetPowerCells().size(), 1u);
}

TEST_F(UnitBehaviourTest, AttacksLandAtTheUnitsRate)
{
    BaseUnit* robot = AddTyped("ROBOT_SCRAPPER", 0, Vector3(0, 0, 0));
    BaseUnit* zombie = AddTyped("ZOMBIE_BRAWLER", 1, Vector3(0, 0, 3));
    // With no damage from the zombie, the robot's full health at the end is certain to be
    // untouched by the exchange, and the zombie's loss counts the robot's strikes alone.
    zombie->SetStatAttackDamage(0);
    // 330 ticks are 5.5 s. At one strike a second, a first strike at 0.4 s gives six (0.4 to 5.4)
    // and one at 0.8 s gives five (0.8 to 4.8), so both counts are accepted.
    RunTicks(60 * 5 + 30);
    // About one strike per second after facing: 5 or 6 hits of 20.
    const int lost = zombie->GetStatMaxHealth() - zombie->GetCurrentHealth();
    EXPECT_GE(lost, 5 * 20);
    EXPECT_LE(lost, 6 * 20);
    EXPECT_EQ(robot->GetCurrentHealth(), robot->GetStatMaxHealth());
}

TEST_F(UnitBehaviourTest, AMoveOrderBringsEveryKindOfUnitToItsPoint)
{
    // The point lies 50 from the origin (30, 40, 50). The 20 s below let a unit arrive if it
    // averages at least 2.5 a second, the time for turning and braking included.
    const Vector3 point(-30, 0, -40);
    for (const TypeCase& c : kTypes) {
        BaseUnit* unit = AddTyped(c.type, 0, Vector3(0, 0, 0));
        Order("MOVE_ORDER", unit->GetObjectID(), point);
        RunTicks(60 * 20);
        EXPECT_EQ(StateOf(unit), c.idleTable) << c.type;
        // Measured on the ground plane, so that a flyer's height does not count against the
        // buffer.
        EXPECT_LE(math::DistBetweenVecs(unit->GetPosition2D(), point), unit->GetStatCloseEnoughBuffer()) << c.type;
        EXPECT_EQ(unit->GetCurrentSpeed(), 0.0f) << c.type;
        // The next type starts alone at the origin, without the last one standing in its way.
        World().ClearAllObjects();
    }
}

TEST_F(UnitBehaviourTest, ARangedUnitClosesInToItsAttackRangeAndHolds)
{
    BaseUnit* gunner = AddTyped("ROBOT_GUNNER", 0, Vector3(0, 0, 0));
    BaseUnit* target = AddTyped("ZOMBIE_BRAWLER", 1, Vector3(0, 0, 44));
    // The target can neither come closer nor back away, so the gunner alone changes the distance.
    target->SetStatMaxSpeed(0.0f);
    target->SetStatAcceleration(0.0f);
    RunTicks(60 * 10);
    EXPECT_EQ(StateOf(gunner), "StateCombatUnitAttack");
    // The distance between centres, less 2, has to end in the last 2 units of the range. With a
    // range of 30, for example, 28.5 would pass, 30.5 would be too far to shoot and 27.5 would
    // mean that the gunner walked on for too long.
    const float gap = math::DistBetweenVecs(gunner->GetPosition(), target->GetPosition()) - 2.0f;
    EXPECT_LE(gap, gunner->GetStatAttackRange());
    EXPECT_GT(gap, gunner->GetStatAttackRange() - 2.0f);
    EXPECT_EQ(gunner->GetCurrentSpeed(), 0.0f);
}

TEST_F(UnitBehaviourTest, AMoveAttackOrderEngagesOnTheWayAndThenGoesOn)
{
    BaseUnit* unit = AddTyped("ROBOT_SCRAPPER", 0, Vector3(0, 0, 0));
    // The enemy stands halfway to the ordered point. As an energy unit it has no attack state, so
    // the attacker's survival is not in question.
    BaseUnit* enemy = AddTyped("ZOMBIE_MAGGOT", 1, Vector3(0, 0, 60));
    const int enemyId = enemy->GetObjectID();
    const Vector3 point(0, 0, 120);
    Order("MOVE_ATTACK_ORDER", unit->GetObjectID(), point);
    int ticks = 0;
    // Waits for death and not for removal: a dead unit can still be in the world. The bound is
    // 3600 ticks, one simulated minute.
    while (ticks < 60 * 60 && World().ObjectAlive(enemyId)) {
        ServerTick(1.0f / 60.0f);
        ++ticks;
    }
    EXPECT_FALSE(World().ObjectAlive(enemyId));
    // About 60 units of the way remain after the kill, and 20 s are given for them without a new
    // order.
    RunTicks(60 * 20);
    EXPECT_LE(math::DistBetweenVecs(unit->GetPosition2D(), point), unit->GetStatCloseEnoughBuffer());
}

TEST_F(UnitBehaviourTest, DefendersFollowAMovingLeaderInTheirSlots)
{
    BaseUnit* leader = AddTyped("ROBOT_SCRAPPER", 0, Vector3(0, 0, 0));
    // Slowing the leader lets the defenders catch up with their slots. In 15 s it covers at most
    // 60, so it is past 40 but well short of 200 and still moving when the slots are checked.
    leader->SetStatMaxSpeed(4.0f);
    BaseUnit* left = AddTyped("ROBOT_SCRAPPER", 0, Vector3(-8, 0, -8));
    BaseUnit* right = AddTyped("ROBOT_GUNNER", 0, Vector3(8, 0, -6));
    // The order of these two calls decides the slots: the unit named left joins first and so gets
    // the slot on the leader's right. The names tell where the units start, not where they end.
    OrderDefend(left->GetObjectID(), leader->GetObjectID(), "LINE_FORMATION");
    OrderDefend(right->GetObjectID(), leader->GetObjectID(), "LINE_FORMATION");
    Order("MOVE_ORDER", leader->GetObjectID(), Vector3(0, 0, 200));
    // One tick is enough for the orders to take effect, as events are handled before the units
    // update.
    ServerTick(1.0f / 60.0f);
    EXPECT_EQ(StateOf(left), "StateCombatUnitDefend");
    EXPECT_EQ(left->GetDefendID(), leader->GetObjectID());
    RunTicks(60 * 15);
    ASSERT_GT(leader->GetPositionZ(), 40.0f);
    // Slots stand one spacing to each side of the leader, first member on its right.
    const Vector3 l = leader->GetPosition2D();
    const Vector3 r = leader->GetRightVector();
    // With the leader at (0, 0, 50) and its right along x, the first slot is (5, 0, 50) and the
    // second (-5, 0, 50). The distance of 3 allowed below makes room for units that trail a moving
    // slot.
    const Vector3 firstSlot = l + r * 5.0f;
    const Vector3 secondSlot = l - r * 5.0f;
    EXPECT_LT(math::DistBetweenVecs(left->GetPosition2D(), firstSlot), 3.0f);
    EXPECT_LT(math::DistBetweenVecs(right->GetPosition2D(), secondSlot), 3.0f);
    // The stored slot was placed at the start of the tick, before the leader's last step.
    const Vector3 stored = Formations().GetFormationPos(leader->GetObjectID(), left->GetObjectID());
    // The leader moves at most 4 / 60, about 0.07, in one tick, so a slot one step old still lies
    // within 0.1.
    EXPECT_NEAR(stored.x, firstSlot.x, 0.1f);
    EXPECT_NEAR(stored.z, firstSlot.z, 0.1f);
}

TEST_F(UnitBehaviourTest, DefendersFightInPlaceAndKeepTheirDefence)
{
    BaseUnit* leader = AddTyped("ROBOT_SCRAPPER", 0, Vector3(0, 0, 0));
    BaseUnit* guard = AddTyped("ROBOT_SCRAPPER", 0, Vector3(5, 0, 0));
    BaseUnit* raider = AddTyped("ZOMBIE_BRAWLER", 1, Vector3(12, 0, 0));
    leader->SetStatEngageRange(0.0f);  // the leader stays put
    // Neither the leader nor the raider looks for a fight, so health that the raider loses was
    // taken by the guard while in its defend state.
    raider->SetStatEngageRange(0.0f);
    raider->SetStatAttackDamage(0);
    OrderDefend(guard->GetObjectID(), leader->GetObjectID(), "LINE_FORMATION");
    RunTicks(60 * 6);
    EXPECT_EQ(StateOf(guard), "StateCombatUnitDefend");
    EXPECT_EQ(guard->GetDefendID(), leader->GetObjectID());
    EXPECT_LT(raider->GetCurrentHealth(), raider->GetStatMaxHealth());
    // The leader has not moved, so the slot is where it was at the start, and the guard must not
    // have strayed from it beyond its defence range in six seconds of fighting.
    const Vector3 slot = Formations().GetFormationPos(leader->GetObjectID(), guard->GetObjectID());
    EXPECT_LE(math::DistBetweenVecs(guard->GetPosition2D(), slot), guard->GetStatDefenseRange());
}

TEST_F(UnitBehaviourTest, DefendersGoIdleWhenTheirLeaderFalls)
{
    BaseUnit* leader = AddTyped("ROBOT_SCRAPPER", 0, Vector3(0, 0, 0));
    BaseUnit* guard = AddTyped("ROBOT_SCRAPPER", 0, Vector3(5, 0, 0));
    OrderDefend(guard->GetObjectID(), leader->GetObjectID(), "CIRCLE_FORMATION");
    RunTicks(5);
    EXPECT_EQ(StateOf(guard), "StateCombatUnitDefend");
    World().RemoveObject(leader->GetObjectID());
    // Formations are updated before the units in a tick, so what a unit does in one tick meets the
    // formation update of the next. Two ticks cover both.
    RunTicks(2);
    EXPECT_EQ(StateOf(guard), "StateCombatUnitIdle");
    EXPECT_TRUE(Formations().GetFormations().empty());
}

TEST_F(UnitBehaviourTest, IdleUnitsLeaveEnemiesOutOfRangeAlone)
{
    BaseUnit* robot = AddTyped("ROBOT_SCRAPPER", 0, Vector3(0, 0, 0));
    BaseUnit* zombie = AddTyped("ZOMBIE_BRAWLER", 1, Vector3(0, 0, 100));
    RunTicks(120);
    EXPECT_EQ(StateOf(robot), "StateCombatUnitIdle");
    EXPECT_EQ(StateOf(zombie), "StateCombatUnitIdle");
    // An exact comparison: the robot may not have taken even a part of a step towards an enemy 100
    // away.
    EXPECT_EQ(robot->GetPositionZ(), 0.0f);
}

}  // namespace
