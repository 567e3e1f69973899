// The registry's rules: range queries, the engage choice, aliveness, energy, experience,
// power-cell pick-ups, reference points and the occupancy grid.
#include "WorldFixture.h"

#include "core/Renderer/OccupancyGrid.h"
#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/DamageModifier.h"
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/EnergyUnit.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/MainBase.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <vector>

using math::Vector3;

namespace {

// Places units, structures, nodes and cells at hand-picked distances, then compares the registry's
// answers with values worked out by hand. Many positions sit exactly on a limit, because some
// limits include their boundary and others do not. Ids matter as much as distances: results come
// in id order, and the engage choice depends on it. Rules that act over time run through Step,
// first as the authority and, where the sides differ, again as a client. The grid tests at the end
// need no world and file bare render nodes.
class WorldRulesTest : public WorldFixture {};

// Ids come back in ascending order, although the units are added as 8, 3, 1. A -1 for player or
// class switches that filter off.
TEST_F(WorldRulesTest, RangeQueriesIncludeTheBoundaryAndFilterByPlayerAndClass)
{
    AddUnit("CLASS_MELEE_UNIT", 0, Vector3(3, 0, 4), 8);    // distance 5
    AddUnit("CLASS_FLYING_UNIT", 1, Vector3(0, 0, 2), 3);   // distance 2
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(0, 0, 6), 1);    // distance 6
    // The 99 already in the list must survive, since the query appends and leaves clearing to the
    // caller.
    std::vector<int> out{99};
    World().FindObjectsInRange(out, Vector3(), 5.0f, -1, -1);
    EXPECT_EQ(out, (std::vector<int>{99, 3, 8}));
    out.clear();
    World().FindObjectsInRange(out, Vector3(), 10.0f, 1, -1);
    EXPECT_EQ(out, (std::vector<int>{1, 3}));
    out.clear();
    World().FindObjectsInRange(out, Vector3(), 10.0f, -1, Enum("CLASS_MELEE_UNIT"));
    EXPECT_EQ(out, (std::vector<int>{1, 8}));
}

// One of the two names is null: typeGlobal null means a unit made by AddUnit, otherwise the
// registry builds the structure. Ids are given explicitly because the choice depends on their
// order.
struct Candidate {
    const char* classGlobal;  // or a structure type below
    const char* typeGlobal;   // null for units
    int player;
    float distance;
    int id;
};

struct EngageCase {
    const char* name;
    const char* unitClass;
    std::vector<Candidate> candidates;
    int expected;
};

class EngageTest : public WorldFixture, public ::testing::WithParamInterface<EngageCase> {};

// The searching unit is player 0's, stands at the origin with engage range 10 and has id 50, above
// the candidates' ids. Candidates lie along x, so their distance is their x. An expected value of
// -1 means no target.
TEST_P(EngageTest, ChoosesTheEnemyToEngage)
{
    const EngageCase& c = GetParam();
    AddUnit(c.unitClass, 0, Vector3(), 50, 10.0f);
    for (const Candidate& k : c.candidates) {
        const Vector3 position(k.distance, 0, 0);
        if (k.typeGlobal == nullptr)
            AddUnit(k.classGlobal, k.player, position, k.id);
        else
            ASSERT_EQ(World().AddObject(Enum(k.typeGlobal), k.player, position, k.id), k.id);
    }
    EXPECT_EQ(World().FindEngageEnemy(50), c.expected) << c.name;
}

// In the first case the base (id 1, distance 5) is held and the unit at 8 is not nearer, so 1
// stays. In the second the unit comes first, and from then on the base is not considered, though 5
// is less than 8. On equal distance the later candidate replaces the held one: both at 4 gives 2.
// Range is inclusive, so 10 is taken and 10.5 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngageTest,
    ::testing::Values(
        EngageCase{"base first in id order beats a farther unit", "CLASS_MELEE_UNIT",
                   {{nullptr, "ZOMBIE_BASE", 1, 5, 1}, {"CLASS_MELEE_UNIT", nullptr, 1, 8, 2}}, 1},
        EngageCase{"a unit first in id order shuts structures out", "CLASS_MELEE_UNIT",
                   {{"CLASS_MELEE_UNIT", nullptr, 1, 8, 1}, {nullptr, "ZOMBIE_BASE", 1, 5, 2}}, 1},
        EngageCase{"melee units ignore flyers", "CLASS_MELEE_UNIT", {{"CLASS_FLYING_UNIT", nullptr, 1, 2, 1}}, -1},
        EngageCase{"ranged units take flyers", "CLASS_RANGED_UNIT", {{"CLASS_FLYING_UNIT", nullptr, 1, 2, 1}}, 1},
        EngageCase{"a neutral node is skipped", "CLASS_MELEE_UNIT", {{nullptr, "ENERGY_NODE", -1, 2, 1}}, -1},
        EngageCase{"an enemy node is a target", "CLASS_MELEE_UNIT", {{nullptr, "ENERGY_NODE", 1, 2, 1}}, 1},
        EngageCase{"equal distance takes the later id", "CLASS_MELEE_UNIT",
                   {{"CLASS_MELEE_UNIT", nullptr, 1, 4, 1}, {"CLASS_RANGED_UNIT", nullptr, 1, 4, 2}}, 2},
        EngageCase{"exactly at engage range is in range", "CLASS_MELEE_UNIT", {{"CLASS_MELEE_UNIT", nullptr, 1, 10, 1}}, 1},
        EngageCase{"beyond engage range is not", "CLASS_MELEE_UNIT", {{"CLASS_MELEE_UNIT", nullptr, 1, 10.5f, 1}}, -1},
        EngageCase{"own units are not enemies", "CLASS_MELEE_UNIT", {{"CLASS_MELEE_UNIT", nullptr, 0, 1, 1}}, -1}));

// The enemy one unit away would be a target for a melee unit in range, so -1 for the base comes
// from what the base is, not from an empty field.
TEST_F(WorldRulesTest, EngageOfAMissingOrNonUnitObjectIsNone)
{
    const int baseId = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(1, 0, 0));
    EXPECT_EQ(World().FindEngageEnemy(777), -1);
    EXPECT_EQ(World().FindEngageEnemy(baseId), -1);
}

// Scripts may set any class on any object: a class alone never makes the world treat an object
// as the C++ class behind it (a hero's energy, a unit's statistics, a node's ranges).
TEST_F(WorldRulesTest, AClassSetByAScriptDoesNotMakeAnObjectThatClass)
{
    // These three are ProbeUnits that merely carry the class number of a hero, a carrier and a
    // node. The registry's typed lists must leave them out, as code using those lists relies on
    // the real C++ type.
    ProbeUnit* fakeHero = AddUnit("CLASS_HERO_UNIT", 0, Vector3());
    ProbeUnit* fakeCarrier = AddUnit("CLASS_ENERGY_UNIT", 0, Vector3());
    ProbeUnit* fakeNode = AddUnit("CLASS_ENERGY_NODE", 0, Vector3());
    ASSERT_NE(fakeHero, nullptr);
    ASSERT_NE(fakeCarrier, nullptr);
    ASSERT_NE(fakeNode, nullptr);
    EXPECT_EQ(World().GetHeroIDByPlayer(0), -1);
    EXPECT_TRUE(World().GetHeroes().empty());
    EXPECT_TRUE(World().GetEnergyUnits().empty());
    EXPECT_TRUE(World().GetEnergyNodes().empty());

    const int nodeId = AddEnergyNode(0, Vector3());
    const int baseId = World().AddObject(Enum("ROBOT_BASE"), 1, Vector3(), -1);
    // The reverse case: a real node and a real base now claim unit classes. Both must still get
    // the neutral damage factor of 1 and no engage target.
    World().AccessObject(nodeId)->SetObjectClass(Enum("CLASS_MELEE_UNIT"));
    World().AccessObject(baseId)->SetObjectClass(Enum("CLASS_FLYING_UNIT"));
    for (int id : {nodeId, baseId}) {
        EXPECT_FLOAT_EQ(GetDamageModifier(id, Enum("CLASS_MELEE_UNIT")), 1.0f) << id;
        EXPECT_EQ(World().FindEngageEnemy(id), -1) << id;
    }
    // Nothing is checked afterwards; the frame itself has to get through the mislabelled objects.
    Step(0.1f);
}

// Ownership decides for a node: with player -1 it is not alive, with player 1 it is. A base is
// alive until its health is gone, a power cell is not alive even when owned, and an unknown id
// answers false.
TEST_F(WorldRulesTest, AlivenessOfStructuresAndCells)
{
    const int neutralNode = AddEnergyNode(-1, Vector3());
    const int ownedNode = AddEnergyNode(1, Vector3());
    const int baseId = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1);
    const int cellId = World().SpawnPowerCell(1, 0, 0, 0, 0, -1);
    ProbeUnit* dead = AddUnit("CLASS_MELEE_UNIT", 0, Vector3());
    dead->SetAlive(false);
    EXPECT_FALSE(World().ObjectAlive(neutralNode));
    EXPECT_TRUE(World().ObjectAlive(ownedNode));
    EXPECT_TRUE(World().ObjectAlive(baseId));
    World().AccessObject(baseId)->TakeDamage(5000);
    EXPECT_FALSE(World().ObjectAlive(baseId));
    EXPECT_FALSE(World().ObjectAlive(cellId));
    EXPECT_FALSE(World().ObjectAlive(dead->GetObjectID()));
    EXPECT_FALSE(World().ObjectAlive(-3));
}

TEST_F(WorldRulesTest, MainBaseRaisesUnderAttackEvenAtZeroHealth)
{
    const int baseId = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1);
    auto* base = static_cast<MainBase*>(World().AccessObject(baseId));
    // TakeDamage returns true for the blow that brings health to zero, while TakeUnderAttack reads
    // the flag and clears it. The later hit of 1 kills nothing and so returns false, but it raises
    // the flag again.
    EXPECT_TRUE(base->TakeDamage(2000));
    EXPECT_TRUE(base->TakeUnderAttack());
    EXPECT_FALSE(base->TakeUnderAttack());
    EXPECT_FALSE(base->TakeDamage(1));
    EXPECT_TRUE(base->TakeUnderAttack());
    EXPECT_EQ(base->GetCurrentHealth(), 0);
    EXPECT_EQ(World().GetMainBaseIDByPlayer(0), baseId);
    EXPECT_EQ(World().GetMainBaseIDByPlayer(1), -1);
}

TEST_F(WorldRulesTest, TakeDamageNeverGoesBelowZero)
{
    struct Case {
        int health, damage;
        bool killed;
        int after;
    };
    // A kill is reported when health goes from above zero to zero: 10 - 25 stops at 0 and counts,
    // while a hit on 0 does not count a second time.
    const Case cases[] = {{0, 5, false, 0}, {10, 10, true, 0}, {10, 25, true, 0}, {10, 3, false, 7}};
    for (const Case& c : cases) {
        ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", 0, Vector3());
        unit->SetStatMaxHealth(10);
        unit->SetHealthByRule(c.health);
        EXPECT_EQ(unit->TakeDamage(c.damage), c.killed) << c.health << " - " << c.damage;
        EXPECT_EQ(unit->GetCurrentHealth(), c.after);
    }
}

TEST_F(WorldRulesTest, StructuresAnswerTheNeutralUnitDefaults)
{
    IBaseObject* base = World().AccessObject(World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1));
    EXPECT_EQ(base->GetTargetID(), -1);
    EXPECT_EQ(base->GetDefendID(), -1);
    EXPECT_EQ(base->GetNumPowerCells(), -1);
    EXPECT_EQ(base->GetDroppedPowerCells(), -1);
    EXPECT_EQ(base->GetCurrentSpeed(), 0.0f);
    EXPECT_EQ(base->GetTargetPos2D(), Vector3());
    EXPECT_EQ(base->GetFormationType(), Enum("NO_FORMATION"));
    tessel::RenderNode* node = base->GetRenderNode();
    const Vector3 look = node->GetTransform().GetLook();
    // A zero vector has no direction, so the old facing must stay.
    base->SetFacing(Vector3());
    EXPECT_EQ(node->GetTransform().GetLook(), look);
    // A second SetMesh reports success but keeps the node, so pointers to it stay valid.
    EXPECT_TRUE(base->SetMesh("again"));
    EXPECT_EQ(base->GetRenderNode(), node);
}

TEST_F(WorldRulesTest, CarriedEnergyFadesToZeroAtTheNodesRange)
{
    const int nodeId = AddEnergyNode(0, Vector3());  // controlled 4/s, energy range 80
    // The rate falls with distance as 4 * (1 - d / 80): at 40 it is 2, at 80 it is 0. At 81 the
    // formula would go negative, so the result must be cut off there.
    EXPECT_FLOAT_EQ(World().GetCarriedEnergy(Vector3(80, 0, 0), 0), 0.0f);
    EXPECT_FLOAT_EQ(World().GetCarriedEnergy(Vector3(40, 0, 0), 0), 2.0f);
    EXPECT_FLOAT_EQ(World().GetCarriedEnergy(Vector3(81, 0, 0), 0), 0.0f);
    EXPECT_FLOAT_EQ(World().GetCarriedEnergy(Vector3(40, 0, 0), 1), 0.0f);
    // With range 0 and distance 0 the fade would divide zero by zero; the answer must be a plain
    // 0.
    static_cast<EnergyNode*>(World().AccessObject(nodeId))->SetEnergyRange(0.0f);
    EXPECT_FLOAT_EQ(World().GetCarriedEnergy(Vector3(), 0), 0.0f);
}

TEST_F(WorldRulesTest, EnergyIncomeFromNodesAndCarriers)
{
    AddEnergyNode(-1, Vector3(0, 0, 0));   // free 2/s, direct range 25
    AddEnergyNode(0, Vector3(0, 0, 10));   // controlled 4/s
    AddEnergyNode(1, Vector3(0, 0, 5));    // the enemy's: nothing
    AddEnergyNode(0, Vector3(25, 0, 0));   // exactly at direct range: nothing directly
    HeroUnit* hero = AddHero(0, Vector3());
    // The free node gives 2 and the owned one 4. The node at 25 adds nothing because the direct
    // range excludes its boundary.
    EXPECT_FLOAT_EQ(World().GetEnergyIncome(hero), 6.0f);

    // A carrier at 100 relays its owner's nodes around it.
    const int far = AddEnergyNode(0, Vector3(100, 0, 40));
    AddCarrier(0, Vector3(100, 0, 0), 150.0f);
    AddCarrier(1, Vector3(100, 0, 0), 150.0f);  // another player's carrier relays nothing
    (void)far;
    // The hero is 100 from its own carrier, within the 150 range, and receives what its nodes
    // supply at the carrier's position, on top of the direct 6.
    EXPECT_FLOAT_EQ(World().GetEnergyIncome(hero), 6.0f + World().GetCarriedEnergy(Vector3(100, 0, 0), 0));
    // Without this check the equality above would also hold if the carrier relayed nothing.
    EXPECT_GT(World().GetCarriedEnergy(Vector3(100, 0, 0), 0), 0.0f);
}

// Being dead does not stop the income; being unable to act does.
TEST_F(WorldRulesTest, ADeadHeroDrawsEnergyOnlyWhileItMayRoam)
{
    AddEnergyNode(-1, Vector3());
    HeroUnit* hero = AddHero(0, Vector3());
    hero->SetAlive(false);
    hero->SetCanAct(false);
    EXPECT_FLOAT_EQ(World().GetEnergyIncome(hero), 0.0f);
    hero->SetCanAct(true);
    EXPECT_FLOAT_EQ(World().GetEnergyIncome(hero), 2.0f);
}

TEST_F(WorldRulesTest, TheAuthorityAddsEnergyIncomeEachFrameUpToTheMaximum)
{
    AddEnergyNode(-1, Vector3());
    HeroUnit* hero = AddHero(0, Vector3());
    hero->SetStatMaxEnergy(10.0f);
    hero->SetEnergy(0.0f);
    // Half a second at 2 per second gives 1. The next step would add 200, so it shows the cap at
    // 10.
    Step(0.5f);
    EXPECT_FLOAT_EQ(hero->GetEnergy(), 1.0f);
    Step(100.0f);
    EXPECT_FLOAT_EQ(hero->GetEnergy(), 10.0f);
    hero->SetEnergy(0.0f);
    // On a client the same step leaves the energy alone.
    SetLocalPlayer(0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(hero->GetEnergy(), 0.0f);
}

TEST_F(WorldRulesTest, RemovalAwardsExperienceToEnemyHeroesStrictlyInRange)
{
    // EXPERIENCE_RANGE is 60.
    HeroUnit* nearEnemy = AddHero(1, Vector3(59, 0, 0));
    // Exactly 60 away earns nothing, and the friendly hero earns nothing even at distance 1. The
    // enemy at 59 gets the victim's full 25.
    HeroUnit* edgeEnemy = AddHero(1, Vector3(-60, 0, 0));
    HeroUnit* friendHero = AddHero(0, Vector3(1, 0, 0));
    ProbeUnit* victim = AddUnit("CLASS_MELEE_UNIT", 0, Vector3());
    victim->SetExperienceValue(25);
    victim->SetAlive(false);
    World().RemoveObject(victim->GetObjectID());
    EXPECT_EQ(nearEnemy->GetExperience(), 25);
    EXPECT_EQ(edgeEnemy->GetExperience(), 0);
    EXPECT_EQ(friendHero->GetExperience(), 0);
}

TEST_F(WorldRulesTest, HeroesFindPowerCellsStrictlyInsideTheirPickUpRange)
{
    HeroUnit* first = AddHero(0, Vector3());
    HeroUnit* second = AddHero(1, Vector3(2, 0, 0));
    HeroUnit* dead = AddHero(0, Vector3(1, 0, 0));
    for (HeroUnit* hero : {first, second, dead})
        hero->SetPickUpRange(5.0f);
    dead->SetStatMaxEnergy(100.0f);
    dead->Destroy();  // frozen, without the energy to revive
    // The first hero is 1 away from this cell and the second also 1. The cell at x = 5 is 5 from
    // the first, so out, but 3 from the second. The dead hero stands right on the shared cell and
    // must still find nothing.
    const int shared = World().SpawnPowerCell(1, 1, 0, 0, -1, -1);   // both reach it
    World().SpawnPowerCell(1, 5, 0, 0, -1, -1);                      // exactly at the first's range
    const int enemyCell = World().SpawnPowerCell(1, 3, 0, 0, 1, -1); // the second's player only
    Step(0.1f);
    std::vector<std::pair<int, int>> found;
    for (const Event& e : Events().GetPostedEvents()) {
        EXPECT_EQ(e.type, Enum("PICK_UP_POWER_CELL"));
        found.emplace_back(Event::ToInt(e.a), Event::ToInt(e.b));
    }
    // Pairs are ordered by hero, then by cell. The middle cell's id was not kept; it is enemyCell
    // - 1 because new ids run on one after another.
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{first->GetObjectID(), shared},
                                                        {second->GetObjectID(), shared},
                                                        {second->GetObjectID(), enemyCell - 1},
                                                        {second->GetObjectID(), enemyCell}}));
    // Cells are not taken away here, and clients do not look for pick-ups.
    EXPECT_EQ(World().GetPowerCells().size(), 3u);
    Events().ClearEvents();
    SetLocalPlayer(0);
    Step(0.1f);
    EXPECT_TRUE(Events().GetPostedEvents().empty());
}

TEST_F(WorldRulesTest, ReferencePointsComeFromTheCapsule)
{
    // The default node: capsule end (0, 2.6, 0), radius 1; a unit looks along +z, one radius ahead.
    HeroUnit* hero = AddHero(0, Vector3(10, 0, 20));
    const int id = hero->GetObjectID();
    // The capsule's full height is 2.6 + 2 * 1 = 4.6. Aim and launch points use half of it, 2.3,
    // and spells the whole. Launch points also move one radius forward, from z = 20 to 21.
    EXPECT_EQ(World().GetAimPoint(id), Vector3(10, 2.3f, 20));
    EXPECT_EQ(World().GetSpellLaunchPoint(id), Vector3(10, 4.6f, 21));
    EXPECT_EQ(World().GetLaunchPoint(id), Vector3(10, 2.3f, 21));
    // An unknown id gives the zero vector or -1 instead of failing.
    EXPECT_EQ(World().GetAimPoint(999), Vector3());
    EXPECT_EQ(World().GetObjectPosition(999), Vector3());
    EXPECT_EQ(World().GetObjectPlayerID(999), -1);
    EXPECT_EQ(World().GetHeroIDByPlayer(0), id);
    EXPECT_EQ(World().GetHeroIDByPlayer(1), -1);
}

// The grid is read after the walk (collisions): an object removed by a later object's update
// must not stay filed, its node is freed when the walk ends.
TEST_F(WorldRulesTest, AnObjectRemovedDuringTheWalkLeavesTheGrid)
{
    // The ids fix the order of the walk: the remover, 3, updates after the other two. Positions 5
    // and 6 put the first two in one cell, and the remover stands far from it.
    ProbeUnit* removed = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(5, 0, 5), 1);
    ProbeUnit* kept = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(6, 0, 6), 2);
    ProbeUnit* remover = AddUnit("CLASS_MELEE_UNIT", 1, Vector3(300, 0, 300), 3);
    ASSERT_NE(removed, nullptr);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(remover, nullptr);
    // Taken before the step, since the node is gone afterwards. From then on the pointer may be
    // compared but not followed.
    const tessel::Node* removedNode = removed->GetRenderNode();
    remover->onUpdate = [](ProbeUnit&, float) { GetObjMgr()->RemoveObject(1); };
    Step(0.1f);
    const tessel::OccupancyGrid* grid = World().GetOccupancyGrid();
    int row = -1, column = -1;
    ASSERT_TRUE(grid->GetCell(kept->GetRenderNode(), row, column));
    EXPECT_NE(grid->CellHead(row, column), removedNode);
    EXPECT_EQ(grid->CellHead(row, column), kept->GetRenderNode());
    EXPECT_EQ(kept->GetRenderNode()->nextInCell, nullptr);
}

TEST(OccupancyGridTest, RemoveUnlinksANodeFromTheMiddleOrHeadOfItsChain)
{
    tessel::OccupancyGrid grid;
    grid.Init(-1280, -1280, 1280, 1280, 10.0f);
    tessel::RenderNode a, b, c, elsewhere;
    for (tessel::RenderNode* n : {&a, &b, &c})
        n->SetPosition(Vector3(5, 0, 5));
    elsewhere.SetPosition(Vector3(-500, 0, 700));
    for (tessel::RenderNode* n : {&a, &b, &c})
        grid.Insert(n);
    // The chain a, b, c must close over the gap, so that a points to c.
    grid.Remove(&b);
    EXPECT_EQ(grid.CellHead(64, 64), &a);
    EXPECT_EQ(a.nextInCell, &c);
    // By its new position a would belong to row (900 + 1280) / 20 = 109. Looking there alone would
    // leave it linked in cell 64.
    a.SetPosition(Vector3(900, 0, 900));  // moved since it was filed: still found
    grid.Remove(&a);
    EXPECT_EQ(grid.CellHead(64, 64), &c);
    grid.Remove(&elsewhere);  // never filed: nothing changes
    grid.Remove(nullptr);
    EXPECT_EQ(grid.CellHead(64, 64), &c);
    EXPECT_EQ(c.nextInCell, nullptr);
}

TEST(OccupancyGridTest, FilesNodesInsideTheBoundsInInsertionOrder)
{
    tessel::OccupancyGrid grid;
    grid.Init(-1280, -1280, 1280, 1280, 10.0f);
    // 2560 units over 128 rows make cells 20 wide, twice the 10 given to Init. So 5 falls in (5 +
    // 1280) / 20 = 64.25, row 64.
    ASSERT_EQ(grid.RowCount(), 128);
    tessel::RenderNode a, b, edgeX, edgeZ, low;
    a.SetPosition(Vector3(5, 0, 5));
    b.SetPosition(Vector3(6, 0, 6));
    edgeX.SetPosition(Vector3(1280, 0, 0));
    edgeZ.SetPosition(Vector3(0, 0, 1280));
    low.SetPosition(Vector3(-1280, 0, -1280));
    for (tessel::RenderNode* n : {&a, &b, &edgeX, &edgeZ, &low})
        grid.Insert(n);
    int row = -1, column = -1;
    // The lower bounds belong to the grid and the upper ones do not: -1280 lands in cell 0, while
    // 1280 has no cell. Inserting such a node is allowed and files nothing.
    EXPECT_FALSE(grid.GetCell(&edgeX, row, column));
    EXPECT_FALSE(grid.GetCell(&edgeZ, row, column));
    ASSERT_TRUE(grid.GetCell(&low, row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(grid.CellHead(0, 0), &low);
    EXPECT_EQ(grid.CellHead(64, 64), &a);
    EXPECT_EQ(a.nextInCell, &b);
    // Nodes a and b share one cell and nothing else is filed near them, so the list has one entry.
    EXPECT_EQ(grid.GetNeighbourCells(&a).size(), 1u);
    EXPECT_TRUE(grid.GetNeighbourCells(&edgeX).empty());
    grid.Clear();
    EXPECT_EQ(grid.CellHead(64, 64), nullptr);
    EXPECT_EQ(grid.CellHead(0, 0), nullptr);
}

}  // namespace
