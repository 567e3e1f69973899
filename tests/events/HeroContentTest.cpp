// The shipped hero content keeps the rules the code relies on: tuning values present and
// sensible, both initialisers defined with a whole level table, and every hero state table
// complete.
#include "EventsFixture.h"

#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <luabind/luabind.hpp>

extern "C" {
#include <lua.h>
}

namespace {

// Checks the Lua content itself, with little play: globals are read by name from the shared Lua
// state, and heroes are built through AddObject so that their initialisers fill the level tables.
// Each failure message carries the name of the type, table or function at fault.
class HeroContentTest : public EventsFixture {
protected:
    luabind::object Global(const char* name)
    {
        return luabind::globals(tessel::Singleton<tessel::LuaEnv>::Instance().GetState())[name];
    }
};

TEST_F(HeroContentTest, TuningValuesArePresentAndSensible)
{
    EXPECT_GE(Enum("NUM_LEVELS"), 2);
    EXPECT_GT(Enum("DEATH_DURATION"), 0);
    const float fraction = tessel::GetLuaFloat("REVIVE_ENERGY_FRACTION");
    EXPECT_GT(fraction, 0.0f);
    // Energy is capped at its maximum, so a fraction above 1 would ask for more than a dead hero
    // can ever gather.
    EXPECT_LE(fraction, 1.0f);
    EXPECT_GT(tessel::GetLuaFloat("SUMMONING_DISTANCE"), 0.0f);
    EXPECT_GT(tessel::GetLuaFloat("EXPERIENCE_RANGE"), 0.0f);
}

TEST_F(HeroContentTest, BothHeroesHaveAWholeRisingLevelTable)
{
    for (const char* type : {"ZOMBIE_KAI", "ROBOT_QUADE"}) {
        const int id = World().AddObject(Enum(type), 0, math::Vector3(), -1);
        ASSERT_NE(id, -1) << type;
        auto* hero = static_cast<HeroUnit*>(World().AccessObject(id));
        EXPECT_TRUE(hero->CheckLevelTable(type));
        // The last step is at NUM_LEVELS - 2, as each step leads to the next level. With 5 levels
        // the steps are 0 to 3, and the loop compares 1 with 0, 2 with 1 and 3 with 2.
        for (int level = 1; level <= Enum("NUM_LEVELS") - 2; ++level)
            EXPECT_GT(hero->GetLevelRequirement(level), hero->GetLevelRequirement(level - 1)) << type << level;
    }
}

TEST_F(HeroContentTest, EveryHeroStateTableIsComplete)
{
    for (const char* table : {"StateHeroUnitIdle", "StateHeroUnitAttack", "StateHeroUnitDefend", "StateHeroUnitMove",
                              "StateHeroUnitMoveAttack"}) {
        luabind::object state = Global(table);
        // Stops here if the table is missing, since the loop below indexes it.
        ASSERT_EQ(luabind::type(state), LUA_TTABLE) << table;
        for (const char* function : {"Enter", "Execute", "Exit"})
            EXPECT_EQ(luabind::type(state[function]), LUA_TFUNCTION) << table << "." << function;
    }
    for (const char* initialiser : {"InitZombieKai", "InitRobotQuade"})
        EXPECT_EQ(luabind::type(Global(initialiser)), LUA_TFUNCTION) << initialiser;
}

}  // namespace
