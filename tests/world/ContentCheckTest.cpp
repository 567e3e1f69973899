// The shared enumeration script keeps the rules the code relies on: values distinct within a
// family and never -1 (except the two "none" markers), event types and message ids in 0..127.
// Orders, formations and statuses are matched against their family in turn, so a repeated value
// would send a unit to the wrong state table.
#include "WorldFixture.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/GameContentCheck.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class ContentCheckTest : public WorldFixture {};

TEST_F(ContentCheckTest, EveryFamilyIsDistinctAndInRange)
{
    for (const ContentFamily& family : GameContentCheck::Families()) {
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

// With any family or state table the world needs gone from the scripts, the check names it (and everything else
// that went with it) and fails.
struct MissingCase {
    const char* removal;                // Lua run after the shipped content
    std::vector<const char*> named;     // what the check must name
};

TEST_F(ContentCheckTest, EveryMissingFamilyMemberAndStateTableIsNamed)
{
    EXPECT_TRUE(GameContentCheck::FindMissing().empty());
    const MissingCase cases[] = {
        {"ZOMBIE_BRAWLER, ROBOT_BASE = nil, nil", {"object types: ZOMBIE_BRAWLER", "object types: ROBOT_BASE"}},
        {"CLASS_MELEE_UNIT = nil", {"object classes: CLASS_MELEE_UNIT"}},
        {"FACTION_ROBOT = nil", {"factions: FACTION_ROBOT"}},
        {"ATTACK_STATE = nil", {"unit states: ATTACK_STATE"}},
        {"StateCombatUnitAttack = nil", {"state table StateCombatUnitAttack"}},
        {"StateEnergyUnitClient = 'idle'", {"state table StateEnergyUnitClient"}},
        {"StateHeroUnitMoveAttack = nil", {"state table StateHeroUnitMoveAttack"}},
    };
    for (const MissingCase& c : cases) {
        RunLua(c.removal);
        const std::vector<std::string> missing = GameContentCheck::FindMissing();
        EXPECT_EQ(missing.size(), c.named.size()) << c.removal;
        for (const char* name : c.named)
            EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end()) << c.removal << ": " << name;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(GameContentCheck::Run()) << c.removal;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.named.front()), std::string::npos) << said;
        SetUp();  // the shipped content again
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

// A snapshot kind equal to this global would clear the client's whole world (its own hero
// included) before every full snapshot; left undefined, full snapshots merge into the world.
TEST_F(ContentCheckTest, NoSnapshotKindClearsTheClientsWorld)
{
    EXPECT_EQ(tessel::GetLuaInt("FLAG_ORVERWRITE_UPDATE"), -1);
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
