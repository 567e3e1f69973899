// A world driven from Lua as the level and AI scripts drive it, on both sides of the authority
// switch, with the clock stepped by the test.
#include "WorldFixture.h"

#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <cmath>

using math::Vector3;

namespace {

// Lua chunks and C++ checks look at the same objects: one side makes or changes something through
// the registry and the other reads it back. Names a chunk assigns without local stay in the shared
// Lua state, where later chunks and Enum find them. An error or failed assert inside a chunk fails
// the test through RunLua. Timers and animations are driven by Step, which moves the clock before
// it updates the world.
class ScriptedWorldTest : public WorldFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ScriptedWorldTest, ScriptsCreateUpdateAndRemoveObjects)
{
    SetLocalPlayer(GetParam());
    // An id of -1 asks for a free one, which is 0 in the empty registry; an explicit 4 is kept.
    // The unknown type 12345 yields -1.
    RunLua("local om = GetObjMgr()\n"
           "baseId = om:AddObject(ROBOT_BASE, 0, Vector3(10, 3, 20), -1)\n"
           "nodeId = om:AddObjectF(ENERGY_NODE, -1, Vector3(-5, 0, 5), Vector3(1, 7, 0), 4)\n"
           "missing = om:AddObject(12345, 0, Vector3(0, 0, 0), -1)\n");
    EXPECT_EQ(Enum("baseId"), 0);
    EXPECT_EQ(Enum("nodeId"), 4);
    EXPECT_EQ(Enum("missing"), -1);
    IBaseObject* node = World().AccessObject(4);
    ASSERT_NE(node, nullptr);
    // The facing (1, 7, 0) loses its height, as does the base's position in the next chunk, where
    // y = 3 reads back as 0.
    EXPECT_EQ(node->GetRenderNode()->GetTransform().GetLook(), Vector3(1, 0, 0));
    RunLua("local p = GetObjMgr():AccessObject(baseId):GetPosition()\n"
           "assert(p.x == 10 and p.y == 0 and p.z == 20)\n");
    for (int frame = 0; frame < 3; ++frame)
        Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(node->GetCurrentDt(), 1.0f / 60.0f);
    RunLua("GetObjMgr():RemoveObject(baseId)\n"
           "assert(not GetObjMgr():ObjectExists(baseId))\n"
           "assert(GetObjMgr():ObjectAlive(nodeId) == false)\n");  // a neutral node is not alive
    EXPECT_TRUE(World().GetMainBases().empty());
}

INSTANTIATE_TEST_SUITE_P(BothSides, ScriptedWorldTest, ::testing::Values(-1, 0));

class ClassChainTest : public WorldFixture {};

TEST_F(ClassChainTest, ScriptsSeeEachObjectThroughItsOwnClassChain)
{
    HeroUnit* hero = AddHero(0, Vector3());
    const int baseId = World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(), -1);
    // The hero answers GetStatEngageRange, while the same call on the base raises a Lua error,
    // which pcall turns into false.
    RunLua("local om = GetObjMgr()\n"
           "local hero = om:AccessObject(" + std::to_string(hero->GetObjectID()) + ")\n"
           "hero:SetStatMaxEnergy(50)\n"
           "assert(hero:GetObjectSize() == 1)\n"
           "assert(hero:GetStatEngageRange() == 0)\n"
           "local base = om:AccessObject(" + std::to_string(baseId) + ")\n"
           "assert(not pcall(function() return base:GetStatEngageRange() end))\n"
           "local p = base:GetPosition()\n"
           "om:RemoveObject(" + std::to_string(baseId) + ")\n"
           "assert(p.x == 0)\n");  // a position is a copy that outlives its object
    EXPECT_FLOAT_EQ(hero->GetStatMaxEnergy(), 50.0f);
    // The script set the maximum alone, yet the current energy reads 50 as well.
    EXPECT_FLOAT_EQ(hero->GetEnergy(), 50.0f);
}

// Positions reach scripts as copies held inside the script's own Vector3 object: they must be Vector3s
// in every way scripts use them, for units and for other objects, and outlive what they came from.
TEST_F(ClassChainTest, PositionsAreVectorsAScriptMayKeep)
{
    IBaseObject* unit = World().AccessObject(World().AddObject(Enum("ROBOT_SCRAPPER"), 0, Vector3(3, 0, 4), -1));
    const int baseId = World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(-6, 0, 8), -1);
    ASSERT_NE(unit, nullptr);
    unit->SetTargetPos(Vector3(1, 2, 3));
    // For the sum, 3 + 2 * -6 = -9 and 4 + 2 * 8 = 20. The dot call passes 42 as the object, and
    // its error must name the method's signature. The loop keeps 7 of 1000 copies, so the
    // collection has garbage to free while the kept ones must stay readable.
    RunLua("local om = GetObjMgr()\n"
           "local u = om:AccessObject(" + std::to_string(unit->GetObjectID()) + ")\n"
           "local b = om:AccessObject(" + std::to_string(baseId) + ")\n"
           "local p, q = u:GetPosition(), b:GetPosition()\n"
           "assert(p.x == 3 and p.y == 0 and p.z == 4 and q.x == -6 and q.z == 8)\n"
           "assert(DistBetweenVecs(p, Vector3(0, 0, 0)) == 5 and DistBetweenVecs(p, q) == DistBetweenVecs(q, p))\n"
           "local sum = p + q * 2\n"
           "assert(sum.x == -9 and sum.z == 20)\n"
           "local flat, target = u:GetPosition2D(), u:GetTargetPos()\n"
           "assert(flat.x == 3 and flat.y == 0 and b:GetPosition2D().z == 8 and target.y == 2)\n"
           "p.x = 100\n"
           "assert(u:GetPositionX() == 3 and u:GetPosition().x == 3)\n"
           "local ok, message = pcall(function() return u.GetPosition(42) end)\n"
           "assert(not ok and string.find(message, 'Vector3 GetPosition', 1, true), message)\n"
           "kept = {}\n"
           "for i = 1, 1000 do kept[i % 7 + 1] = u:GetPosition() end\n"
           "collectgarbage()\n"
           "om:RemoveObject(" + std::to_string(baseId) + ")\n"
           "assert(q.x == -6 and kept[1].z == 4)\n");
}

// Replaces the animation step with a counter, so the calls the world makes can be counted.
class CountingUnit : public ProbeUnit {
public:
    CountingUnit() : ProbeUnit(WorldFixture::Enum("CLASS_MELEE_UNIT")) {}
    void UpdateAnimation(float) override { ++animationSteps; }
    int animationSteps = 0;
};

class WorldClockTest : public WorldFixture {};

// The timer must show the sum of both steps since its reset, 0.25 + 1.25 = 1.5.
TEST_F(WorldClockTest, ObjectTimersReadTheSteppedClock)
{
    HeroUnit* hero = AddHero(0, Vector3());
    hero->GetTimer().Reset();
    Step(0.25f);
    Step(1.25f);
    EXPECT_NEAR(hero->GetTimer().GetElapsedSeconds(), 1.5, 1e-6);
}

// SetUp leaves the local player at -1, so the first step runs as the authority and counts nothing.
// On player 1's side both steps count, though the unit is player 0's.
TEST_F(WorldClockTest, OnlyClientsAdvanceAnimations)
{
    auto* unit = new CountingUnit();
    World().AdoptObject(unit, 0, Vector3(), -1);
    Step(0.1f);
    EXPECT_EQ(unit->animationSteps, 0);
    SetLocalPlayer(1);
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(unit->animationSteps, 2);
}

}  // namespace
