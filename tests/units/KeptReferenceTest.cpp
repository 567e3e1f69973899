// A script that keeps a game object (in a global, in a table) and uses it after the object has left the world gets a
// Lua error it can catch, never a read of freed memory; while the object lives, the kept value works as before.
#include "UnitsFixture.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <string>

using math::Vector3;

namespace {

class KeptReferenceTest : public UnitsFixture {};

struct KeptCase {
    const char* name;
    const char* keep;  // Lua run before the unit is made; it leaves the unit in the global "kept"
    bool keptByAccess;  // "kept" is taken with AccessObject after the unit is made
};

const KeptCase kKeptCases[] = {
    {"taken with AccessObject", "", true},
    {"handed to a state function",
     "local execute = StateCombatUnitIdle.Execute\n"
     "StateCombatUnitIdle.Execute = function(u) kept = kept or u; execute(u) end\n",
     false},
    {"handed to its initialiser",
     "local init = InitRobotScrapper\n"
     "InitRobotScrapper = function(u) kept = kept or u; init(u) end\n",
     false},
};

TEST_F(KeptReferenceTest, AKeptObjectRaisesAnErrorOnceItHasLeftTheWorld)
{
    for (const KeptCase& c : kKeptCases) {
        for (const bool clearWorld : {false, true}) {
            RunLua(std::string("kept = nil\n") + c.keep);
            const int id = AddTyped("ROBOT_SCRAPPER", 0, Vector3(4, 0, 6))->GetObjectID();
            if (c.keptByAccess)
                RunLua("kept = GetObjMgr():AccessObject(" + std::to_string(id) + ")");
            ServerTick(1.0f / 60.0f);
            RunLua("assert(kept ~= nil, 'nothing kept')\n"
                   "assert(kept:GetPositionX() == 4 and kept:GetObjectID() == " + std::to_string(id) + ")");
            if (clearWorld)
                World().ClearAllObjects();
            else
                World().RemoveObject(id);
            // Another object may take the memory and the id; the kept value must reach neither.
            AddTyped("ROBOT_SCRAPPER", 1, Vector3(9, 0, 9));
            RunLua("keptCalls = 0\n"
                   "for _, call in ipairs({function() return kept:GetPositionX() end,\n"
                   "                       function() return kept:GetObjectID() end,\n"
                   "                       function() kept:SetTargetPosf(1, 2, 3) end,\n"
                   "                       function() kept:ChangeState(MOVE_STATE) end}) do\n"
                   "  if pcall(call) then keptCalls = keptCalls + 1 end\n"
                   "end\n");
            EXPECT_EQ(tessel::GetLuaInt("keptCalls"), 0) << c.name << (clearWorld ? ", world cleared" : "");
            World().ClearAllObjects();
        }
    }
}

// The case of a script that keeps a unit in one state function and uses it a frame later in another unit's: the
// later call fails as a script error (reported, skipped), and the world goes on.
TEST_F(KeptReferenceTest, AStateFunctionUsingAKeptUnitAFrameLaterIsReportedAndSkipped)
{
    RunLua("local execute = StateCombatUnitIdle.Execute\n"
           "keptUses = 0\n"
           "StateCombatUnitIdle.Execute = function(u)\n"
           "  execute(u)\n"
           "  if kept == nil then kept = u return end\n"
           "  kept:GetPositionX()\n"
           "  keptUses = keptUses + 1\n"
           "end\n"
           "kept = nil\n");
    const int first = AddTyped("ROBOT_SCRAPPER", 0, Vector3(0, 0, 0))->GetObjectID();
    ServerTick(1.0f / 60.0f);
    World().RemoveObject(first);
    const int second = AddTyped("ROBOT_SCRAPPER", 0, Vector3(40, 0, 40))->GetObjectID();
    RunTicks(3);
    EXPECT_EQ(tessel::GetLuaInt("keptUses"), 0);
    EXPECT_TRUE(World().ObjectExists(second));
}

}  // namespace
