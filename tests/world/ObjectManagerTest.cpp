// The registry: ids, creation from the Lua initialisers, removal, the update walk and the
// authority switch.
#include "WorldFixture.h"

#include "core/Renderer/OccupancyGrid.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/MainBase.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/PowerCell.h"

#include <climits>
#include <vector>

using math::Vector3;

namespace {

// These tests drive the object registry through World() and check that its id counter, typed
// lists, scene nodes and script interface stay in step. Objects enter through AddObject,
// AddObjectF, SpawnPowerCell or the fixture's helpers, and Step then runs the update over them. A
// ProbeUnit's onUpdate callback records the walk or changes the world in the middle of it. Where
// the side matters, SetLocalPlayer comes before the objects are made, because their weights,
// selection and glow are checked straight after creation.
class ObjectManagerTest : public WorldFixture {};

TEST_F(ObjectManagerTest, BootstrapHandsTheGridToTheSceneAndReadsTheObjectFolder)
{
    EXPECT_EQ(GetScene().GetOccupancyGrid(), World().GetOccupancyGrid());
    // Two null pointers would also pass the equality above, and the next lines dereference the
    // grid, so a missing one stops the test here.
    ASSERT_NE(World().GetOccupancyGrid(), nullptr);
    EXPECT_EQ(World().GetOccupancyGrid()->RowCount(), 128);
    EXPECT_EQ(World().GetOccupancyGrid()->ColumnCount(), 128);
    EXPECT_EQ(tessel::Singleton<tessel::RenderNodeFactory>::Instance().GetFolder(), "../Scripts/Objects/");
    EXPECT_NE(World().GetParticleSystemManager(), nullptr);
}

TEST_F(ObjectManagerTest, IdsFollowTheCounterAndGivenIdsMoveItPast)
{
    // An id of -1 asks for the counter's next value, while any id given must push the counter past
    // itself: 7 leaves it at 8, so the next object draws 8 and leaves 9.
    EXPECT_EQ(World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), 7), 7);
    EXPECT_EQ(World().GetNextId(), 8);
    EXPECT_EQ(World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(), -1), 8);
    // A type that creates nothing still uses up the id it drew.
    EXPECT_EQ(World().AddObject(12345, 0, Vector3(), -1), -1);
    // The failed call drew 9, so the counter stands at 10 and 9 stays a gap.
    EXPECT_EQ(World().GetNextId(), 10);
    EXPECT_EQ(World().AddObject(Enum("ENERGY_NODE"), -1, Vector3(), -1), 10);
}

TEST_F(ObjectManagerTest, IdsFromOutsideThatCannotBeKeptAreRefused)
{
    struct Case {
        int id;
        const char* why;
    };
    // -1 is missing here because it means "draw an id". INT_MAX is refused because the counter
    // would have to become INT_MAX + 1, which an int cannot hold.
    const Case cases[] = {{-2, "below -1"}, {-5, "negative"}, {INT_MIN, "most negative"}, {INT_MAX, "overflows the counter"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), c.id), -1);
        EXPECT_EQ(World().AddObjectF(Enum("ROBOT_BASE"), 0, Vector3(), Vector3(1, 0, 0), c.id), -1);
        EXPECT_EQ(World().SpawnPowerCell(1, 0, 0, 0, -1, c.id), -1);
        // A refusal has to come before any state changes: after three refused calls for each case
        // the counter is still 0 and no object is filed.
        EXPECT_EQ(World().GetNextId(), 0);
        EXPECT_TRUE(World().GetObjects().empty());
    }
    // The largest id that leaves the counter representable is kept.
    EXPECT_EQ(World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), INT_MAX - 1), INT_MAX - 1);
    EXPECT_EQ(World().GetNextId(), INT_MAX);
    // With the counter at INT_MAX, even a drawn id would leave no value for the counter to move on
    // to, so creation fails from here on.
    EXPECT_EQ(World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1), -1);
}

// A level's object map places power cells as it places every other object, through AddObject: each is a cell of
// one, for any owner or none.
TEST_F(ObjectManagerTest, AddObjectMakesTheCellsALevelPlaces)
{
    struct Case {
        int player;
        int id;
    };
    // The first two cases draw 0 and 1. The third gives 40, which moves the counter to 41 as
    // checked after the loop.
    const Case cases[] = {{-1, -1}, {0, -1}, {1, 40}};
    for (const Case& c : cases) {
        const int id = World().AddObject(Enum("POWER_CELL"), c.player, Vector3(10, 0, 5), c.id);
        ASSERT_NE(id, -1) << c.player;
        auto* cell = dynamic_cast<PowerCell*>(World().AccessObject(id));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetCellCount(), ObjectManager::kLevelPowerCells);
        EXPECT_EQ(cell->GetPlayerID(), c.player);
        EXPECT_EQ(cell->GetPosition2D(), Vector3(10, 0, 5));
        // New cells are appended to the typed list, so the one just made is its last entry.
        EXPECT_EQ(World().GetPowerCells().back(), cell);
        if (c.id != -1)
            EXPECT_EQ(id, c.id);
    }
    EXPECT_EQ(World().GetNextId(), 41);
    // An id in use re-places its object, as for any type.
    const int baseId = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1);
    // The base drew 41. Asking for a cell under that id only moves the base: the type asked for is
    // ignored, and the list keeps the three cells of the loop.
    EXPECT_EQ(World().AddObject(Enum("POWER_CELL"), 0, Vector3(30, 0, 30), baseId), baseId);
    EXPECT_NE(dynamic_cast<MainBase*>(World().AccessObject(baseId)), nullptr);
    EXPECT_EQ(World().GetPowerCells().size(), 3u);
}

TEST_F(ObjectManagerTest, APowerCellNeverReplacesAnObjectThatHoldsItsId)
{
    const int baseId = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), 5);
    IBaseObject* base = World().AccessObject(baseId);
    // Unlike AddObject, SpawnPowerCell refuses an id in use instead of placing its holder again,
    // so a caller must be ready for -1.
    EXPECT_EQ(World().SpawnPowerCell(1, 0, 0, 0, -1, 5), -1);
    EXPECT_EQ(World().AccessObject(5), base);
    EXPECT_TRUE(World().GetPowerCells().empty());
    // The refused call left the counter alone: it is still 6, one past the base's 5.
    EXPECT_EQ(World().SpawnPowerCell(1, 0, 0, 0, -1, -1), 6);
}

TEST_F(ObjectManagerTest, AnExistingIdIsPlacedAgainWithoutASecondObject)
{
    const int id = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(1, 5, 2), 3);
    // Counted after the first creation, so that a second render node made by the repeated call
    // would show as a difference.
    const size_t nodes = GetScene().GetNodes().size();
    IBaseObject* base = World().AccessObject(id);
    // For an id in use the call takes over the owner and the position but not the type: the object
    // stays a main base and no energy node is listed.
    EXPECT_EQ(World().AddObject(Enum("ENERGY_NODE"), 1, Vector3(9, 5, 4), 3), 3);
    EXPECT_EQ(World().AccessObject(3), base);
    EXPECT_EQ(GetScene().GetNodes().size(), nodes);
    EXPECT_EQ(World().GetMainBases().size(), 1u);
    EXPECT_TRUE(World().GetEnergyNodes().empty());
    EXPECT_EQ(base->GetPlayerID(), 1);
    // The height of 5 that was asked for reads back as 0; x and z are kept.
    EXPECT_EQ(base->GetPosition(), Vector3(9, 0, 4));
}

TEST_F(ObjectManagerTest, StructuresAreMadeByTheirLuaInitialisers)
{
    const int baseId = World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(10, 0, 10), -1);
    auto* base = static_cast<MainBase*>(World().AccessObject(baseId));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetObjectClass(), Enum("CLASS_MAIN_BASE"));
    EXPECT_EQ(base->GetObjectType(), Enum("ZOMBIE_BASE"));
    EXPECT_EQ(base->GetFaction(), Enum("FACTION_ZOMBIE"));
    EXPECT_EQ(base->GetStatMaxHealth(), 2000);
    // The initialiser is only checked to give the maximum; a new object must start with its
    // current health equal to it.
    EXPECT_EQ(base->GetCurrentHealth(), 2000);
    EXPECT_FALSE(base->IsSelectable());
    ASSERT_NE(base->GetRenderNode(), nullptr);
    // The render node carries its object's id, which ties what is in the scene back to the
    // registry.
    EXPECT_EQ(base->GetRenderNode()->id, baseId);
    EXPECT_TRUE(GetScene().Contains(base->GetRenderNode()));
    // Scripts reach the same node and set it through its own script class.
    RunLua("GetObjMgr():AccessObject(" + std::to_string(baseId) + "):GetRenderNode():SetWeight(20)");
    EXPECT_FLOAT_EQ(base->GetRenderNode()->weight, 20.0f);

    const int nodeId = AddEnergyNode(-1, Vector3(0, 0, 0));
    auto* node = static_cast<EnergyNode*>(World().AccessObject(nodeId));
    EXPECT_EQ(node->GetObjectType(), Enum("ENERGY_NODE"));
    EXPECT_FLOAT_EQ(node->GetFreeEnergyPerSecond(), 2.0f);
    EXPECT_FLOAT_EQ(node->GetDirectEnergyRange(), 25.0f);
    EXPECT_EQ(World().GetEnergyNodes().size(), 1u);
}

TEST_F(ObjectManagerTest, ScriptsReachTheRegistryAndItsObjects)
{
    const int id = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1);
    // The chunk checks that repeated GetObjMgr() calls compare equal, that an unknown id gives
    // nil, and that a removal from Lua takes effect at once. The local "base" outlives its
    // object's removal, so nothing is called on it afterwards.
    RunLua("local om = GetObjMgr()\n"
           "assert(om == GetObjMgr())\n"
           "assert(om:ObjectExists(" + std::to_string(id) + "))\n"
           "assert(om:AccessObject(999) == nil)\n"
           "local base = om:AccessObject(" + std::to_string(id) + ")\n"
           "assert(base:GetObjectID() == " + std::to_string(id) + ")\n"
           "assert(base:GetStatMaxHealth() == 2000)\n"
           "base:SetExperienceValue(77)\n"
           "om:RemoveObject(" + std::to_string(id) + ")\n"
           "assert(not om:ObjectExists(" + std::to_string(id) + "))\n");
    EXPECT_EQ(World().AccessObject(id), nullptr);
}

TEST_F(ObjectManagerTest, AnInitialiserThatSetsNoMeshLeavesAWorkingObject)
{
    // Replaces the shipped initialiser with one that sets health only. Without a mesh the object
    // gets no render node, which is the state the rest of the test runs in.
    RunLua("function InitMainBase(base) base:SetStatMaxHealth(10) end");
    const int id = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(4, 0, 4), -1);
    IBaseObject* base = World().AccessObject(id);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetRenderNode(), nullptr);
    // The position lives in the render node, so the (4, 0, 4) asked for is not kept and the origin
    // is reported.
    EXPECT_EQ(base->GetPosition(), Vector3());
    EXPECT_EQ(base->GetCurrentHealth(), 10);
    // Facing, the update, the aim point and removal must each cope with an object that has no
    // node.
    base->SetFacing(Vector3(1, 0, 0));
    Step(0.1f);
    EXPECT_EQ(World().GetAimPoint(id), Vector3());
    World().RemoveObject(id);
    EXPECT_FALSE(World().ObjectExists(id));
}

TEST_F(ObjectManagerTest, AFailingOrMissingInitialiserIsReportedAndTheObjectStays)
{
    // One script raises an error when called and the other leaves no function to call. Both must
    // end the same way, with an object that is filed but was never set up.
    for (const char* script : {"function InitEnergyNode(node) error('broken on purpose') end", "InitEnergyNode = nil"}) {
        SCOPED_TRACE(script);
        RunLua(script);
        const int id = AddEnergyNode(0, Vector3());
        ASSERT_NE(World().AccessObject(id), nullptr);
        // Nothing ran that could set the maximum health, so it keeps its starting value of 0.
        EXPECT_EQ(World().AccessObject(id)->GetStatMaxHealth(), 0);
        Step(0.1f);
        World().RemoveObject(id);
    }
}

TEST_F(ObjectManagerTest, RemovalTakesTheObjectOutOfEveryList)
{
    HeroUnit* hero = AddHero(0, Vector3(), 4);
    const int baseId = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1);
    const int cellId = World().SpawnPowerCell(2, 1, 0, 1, 0, -1);
    // Fetched before the removal, because the hero cannot be asked for its node afterwards.
    tessel::RenderNode* heroNode = hero->GetRenderNode();
    World().RemoveObject(4);
    World().RemoveObject(baseId);
    World().RemoveObject(cellId);
    World().RemoveObject(12345);  // not there: nothing happens
    EXPECT_TRUE(World().GetHeroes().empty());
    EXPECT_TRUE(World().GetMainBases().empty());
    EXPECT_TRUE(World().GetPowerCells().empty());
    EXPECT_TRUE(World().GetObjects().empty());
    EXPECT_FALSE(GetScene().Contains(heroNode));
}

TEST_F(ObjectManagerTest, ClearingRestartsIdsAtZero)
{
    // Id 40 moves the counter to 41, so the 0 drawn at the end proves that clearing resets the
    // counter as well as the lists.
    World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), 40);
    World().ClearAllObjects();
    EXPECT_TRUE(World().GetObjects().empty());
    EXPECT_TRUE(World().GetMainBases().empty());
    EXPECT_EQ(World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1), 0);
}

TEST_F(ObjectManagerTest, TheUpdateWalksInAscendingIdOrder)
{
    std::vector<int> order;
    // The ids are given out of order so that a walk in creation order (5, 2, 9, 0) would fail the
    // check.
    for (int id : {5, 2, 9, 0}) {
        ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(), id);
        unit->onUpdate = [&order](ProbeUnit& self, float) { order.push_back(self.GetObjectID()); };
    }
    Step(0.016f);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 5, 9}));
    EXPECT_FLOAT_EQ(World().AccessObject(2)->GetCurrentDt(), 0.016f);
}

TEST_F(ObjectManagerTest, ScriptsThatRemoveObjectsDuringTheWalkDoNotBreakIt)
{
    std::vector<int> order;
    for (int id : {1, 2, 3, 4}) {
        ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(), id);
        unit->onUpdate = [&order](ProbeUnit& self, float) { order.push_back(self.GetObjectID()); };
    }
    // Unit 2's update removes itself and the next unit through the script interface.
    static_cast<ProbeUnit*>(World().AccessObject(2))->onUpdate = [this, &order](ProbeUnit& self, float) {
        // This callback replaces the one set in the loop, so it has to record its own id.
        order.push_back(self.GetObjectID());
        RunLua("GetObjMgr():RemoveObject(2); GetObjMgr():RemoveObject(3)");
        EXPECT_EQ(self.GetObjectID(), 2);  // still safe to touch: freed after the walk
    };
    Step(0.016f);
    // Unit 3 is skipped although it was filed when the walk began, and the walk still goes on to
    // 4.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    EXPECT_FALSE(World().ObjectExists(2));
    EXPECT_FALSE(World().ObjectExists(3));
    Step(0.016f);
    // The second step adds only 1 and 4 to the three ids already recorded.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 1, 4}));
}

TEST_F(ObjectManagerTest, ObjectsAddedDuringTheWalkAreUpdatedWhenTheirIdComesLater)
{
    ProbeUnit* spawner = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(), 1);
    bool spawned = false;
    spawner->onUpdate = [this, &spawned](ProbeUnit&, float) {
        // Spawns on the first update only; id 6 lies ahead of the spawner's 1, so the walk in
        // progress still reaches it.
        if (!spawned)
            AddEnergyNode(0, Vector3(), 6);
        spawned = true;
    };
    Step(0.5f);
    // The node holds this step's 0.5, which shows that it was updated in the same walk that
    // created it.
    EXPECT_FLOAT_EQ(World().AccessObject(6)->GetCurrentDt(), 0.5f);
}

TEST_F(ObjectManagerTest, DamageDuringTheUpdateRaisesTheOwnersUnderAttackFlagOnce)
{
    ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", 3, Vector3());
    unit->SetStatMaxHealth(50);
    unit->SetHealthByRule(50);
    // Takes whatever damage flag the setup may have left, so that the owner's flag below comes
    // from the 5 health lost during the update.
    unit->TakeDamagedFlag();
    unit->onUpdate = [](ProbeUnit& self, float) { self.SetHealthByRule(self.GetCurrentHealth() - 5); };
    Step(0.1f);
    EXPECT_TRUE(World().TakeUnderAttack(3));
    // Reading the flag clears it, so one hit is reported once.
    EXPECT_FALSE(World().TakeUnderAttack(3));
    // -1 and 10 own nothing here; asking for them must answer false.
    EXPECT_FALSE(World().TakeUnderAttack(-1));
    EXPECT_FALSE(World().TakeUnderAttack(10));
}

TEST_F(ObjectManagerTest, TheUpdateFilesNodesInTheGridAndRunsTheScenePasses)
{
    AddUnit("CLASS_MELEE_UNIT", 0, Vector3(15, 0, 15), 1);
    // x = 1280 lies at the outer edge of the grid. With 128 cells across -1280 to 1280, each is 20
    // wide, so this would be column 1280 / 20 + 64 = 128, one past the last index of 127. The
    // update has to cope with such a unit.
    AddUnit("CLASS_MELEE_UNIT", 0, Vector3(1280, 0, 0), 2);
    // The count grows over the scene's life, so the test compares it with its value just before
    // the step.
    const int passes = GetScene().CollisionPassCount();
    Step(0.1f);
    tessel::OccupancyGrid& grid = *World().GetOccupancyGrid();
    // With cells 20 wide, 15 / 20 falls in the first cell past the centre, which is 64 on both
    // axes.
    EXPECT_EQ(grid.CellHead(64, 64), World().AccessObject(1)->GetRenderNode());
    EXPECT_EQ(GetScene().CollisionPassCount(), passes + 1);
    EXPECT_EQ(World().GetParticleSystemManager()->UpdateCount() > 0, true);
}

// Object weights, selection and node requests on the two sides of the authority switch.
struct SideCase {
    // -1 stands for the authority; any other value is the player whose client this is.
    int localPlayer;
    float heroWeight, baseWeight, unitWeight;
    bool ownUnitSelectable;
    bool withModel;
};

class AuthoritySwitchTest : public WorldFixture, public ::testing::WithParamInterface<SideCase> {};

TEST_P(AuthoritySwitchTest, TheSideDecidesWeightsSelectionAndModels)
{
    const SideCase& side = GetParam();
    // Has to come before the objects are made, since the side decides how their nodes are
    // requested and weighted.
    SetLocalPlayer(side.localPlayer);
    auto& factory = tessel::Singleton<tessel::RenderNodeFactory>::Instance();
    HeroUnit* hero = AddHero(0, Vector3());
    // Checked before anything else is created, because later objects add their own requests behind
    // the hero's.
    EXPECT_EQ(factory.Requests().back().withModel, side.withModel);
    const int baseId = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1);
    ProbeUnit* own = AddUnit("CLASS_MELEE_UNIT", 0, Vector3());
    ProbeUnit* other = AddUnit("CLASS_MELEE_UNIT", 1, Vector3());
    EXPECT_FLOAT_EQ(hero->GetRenderNode()->weight, side.heroWeight);
    EXPECT_FLOAT_EQ(World().AccessObject(baseId)->GetRenderNode()->weight, side.baseWeight);
    EXPECT_FLOAT_EQ(own->GetRenderNode()->weight, side.unitWeight);
    EXPECT_EQ(own->IsSelectable(), side.ownUnitSelectable);
    EXPECT_FALSE(other->IsSelectable());
    EXPECT_FALSE(hero->IsSelectable());
    EXPECT_EQ(World().IsAuthority(), side.localPlayer == -1);
}

// On the authority a hero weighs 10 and a plain unit 0; on a client the two are swapped. A base
// weighs 20 on both. Only the client requests models and lets its player select their own units.
INSTANTIATE_TEST_SUITE_P(Sides, AuthoritySwitchTest,
                         ::testing::Values(SideCase{-1, 10.0f, 20.0f, 0.0f, false, false},
                                           SideCase{0, 0.0f, 20.0f, 10.0f, true, true}));

TEST_F(ObjectManagerTest, PowerCellsGlowOnlyOnClientsByOwner)
{
    struct Case {
        int localPlayer;
        int owner;
        int expectedSystem;  // -1: no glow
    };
    // The authority shows no glow. A client shows system 5 for its own player's cell and 6 for
    // another's, and a cell without an owner counts as another's.
    const Case cases[] = {{-1, 0, -1}, {0, 0, 5}, {0, 1, 6}, {1, -1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        SetLocalPlayer(c.localPlayer);
        // The list of spawned systems keeps growing from case to case, so each case compares
        // against its own starting size.
        const size_t before = World().GetParticleSystemManager()->SpawnedSystems().size();
        // The arguments are the cell count, x, y, z, the owner and the id. The height of 7 is
        // dropped, so the cell lies at (5, 0, 5).
        const int id = World().SpawnPowerCell(3, 5, 7, 5, c.owner, -1);
        auto* cell = static_cast<PowerCell*>(World().AccessObject(id));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetCellCount(), 3);
        EXPECT_EQ(cell->GetPosition(), Vector3(5, 0, 5));
        EXPECT_FALSE(cell->IsSelectable());
        EXPECT_FALSE(cell->GetRenderNode()->collidable);
        const auto& spawned = World().GetParticleSystemManager()->SpawnedSystems();
        if (c.expectedSystem == -1) {
            EXPECT_EQ(spawned.size(), before);
        } else {
            ASSERT_EQ(spawned.size(), before + 1);
            EXPECT_EQ(spawned.back(), c.expectedSystem);
        }
        World().RemoveObject(id);
    }
}

}  // namespace
