// The shared enumeration script keeps the rules the code relies on: values distinct within a
// family and never -1 (except the two "none" markers), event types and message ids in 0..127.
// Orders, formations and statuses are matched against their family in turn, so a repeated value
// would send a unit to the wrong state table.
#include "WorldFixture.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <set>
#include <string>
#include <vector>

namespace {

struct Family {
    const char* name;
    std::vector<const char*> globals;
    int low, high;  // the range the values must lie in
};

const std::vector<Family>& Families()
{
    static const std::vector<Family> families = {
        {"factions", {"FACTION_ROBOT", "FACTION_ZOMBIE", "NO_FACTION"}, 0, 254},
        {"object types",
         {"ZOMBIE_BRAWLER", "ZOMBIE_FLINGER", "ZOMBIE_IMP", "ZOMBIE_MAGGOT", "ZOMBIE_KAI", "ZOMBIE_BASE",
          "ROBOT_SCRAPPER", "ROBOT_GUNNER", "ROBOT_NAUTILUS", "ROBOT_CRAWLER", "ROBOT_QUADE", "ROBOT_BASE",
          "ENERGY_NODE", "POWER_CELL", "NO_TYPE"},
         0, 254},
        {"object classes",
         {"CLASS_HERO_UNIT", "CLASS_MELEE_UNIT", "CLASS_RANGED_UNIT", "CLASS_FLYING_UNIT", "CLASS_ENERGY_UNIT",
          "CLASS_MAIN_BASE", "CLASS_ENERGY_NODE", "CLASS_POWER_CELL", "NO_CLASS"},
         0, 254},
        {"event types and message ids",
         {"MOVE_ORDER", "MOVE_ATTACK_ORDER", "ATTACK_ORDER", "DEFEND_ORDER", "STOP_ORDER", "CAST_ID_SPELL",
          "CAST_POSITION_SPELL", "SPAWN_POWER_CELLS", "DAMAGE_OBJECT", "DESTROY_OBJECT", "PICK_UP_POWER_CELL",
          "FINISH_OFF_OBJECT", "INPUT_ROTATE_HERO_LEFT", "INPUT_ROTATE_HERO_RIGHT", "INPUT_MOVE_HERO_FORWARD",
          "INPUT_MOVE_HERO_BACKWARD"},
         0, 127},
        {"unit states",
         {"IDLE_STATE", "MOVE_STATE", "ATTACK_STATE", "DEFEND_STATE", "MOVE_ATTACK_STATE", "DEATH_STATE"},
         0, 254},
        {"formation types", {"LINE_FORMATION", "SKIRMISH_FORMATION", "PHALANX_FORMATION", "CIRCLE_FORMATION"}, 0, 254},
        {"statuses", {"NO_STATUS", "STATUS_SLOW", "STATUS_HASTE"}, 0, 254},
        {"animations", {"NO_ANIMATION"}, 4, 254},
        {"snapshot flags", {"FLAG_DESTROY_UNIT"}, -128, 127},
    };
    return families;
}

class ContentCheckTest : public WorldFixture {};

TEST_F(ContentCheckTest, EveryFamilyIsDistinctAndInRange)
{
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.name);
        std::set<int> seen;
        for (const char* global : family.globals) {
            const int value = tessel::GetLuaInt(global);
            EXPECT_NE(value, -1) << global << " is missing";
            EXPECT_GE(value, family.low) << global;
            EXPECT_LE(value, family.high) << global;
            EXPECT_TRUE(seen.insert(value).second) << global << " repeats " << value;
        }
    }
}

TEST_F(ContentCheckTest, TheNoneMarkersAndTuningValuesAreDefined)
{
    EXPECT_EQ(tessel::GetLuaInt("NO_ORDER"), -1);
    EXPECT_EQ(tessel::GetLuaInt("NO_FORMATION"), -1);
    EXPECT_NE(tessel::GetLuaInt("BAD_STATE"), -1);
    for (const char* tuning : {"EXPERIENCE_RANGE", "POWER_CELL_ROTATE_SPEED", "POWER_CELL_OFFSET", "ENERGY_EMITTER_OFFSET"})
        EXPECT_GT(tessel::GetLuaFloat(tuning), 0.0f) << tuning;
}

TEST_F(ContentCheckTest, StructureInitialisersGiveThemHealth)
{
    // A base or node without health is never alive and cannot fall.
    for (const char* type : {"ROBOT_BASE", "ZOMBIE_BASE", "ENERGY_NODE"}) {
        const int id = World().AddObject(tessel::GetLuaInt(type), 0, math::Vector3(), -1);
        ASSERT_NE(id, -1) << type;
        EXPECT_GT(World().AccessObject(id)->GetStatMaxHealth(), 0) << type;
        EXPECT_NE(World().AccessObject(id)->GetRenderNode(), nullptr) << type;
    }
}

}  // namespace
