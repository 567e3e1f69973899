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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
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
        {"StateCombatUnitMove = { Enter = function() end, Execute = function() end }",
         {"state table StateCombatUnitMove.Exit"}},
        {"StateHeroUnitIdle.Enter, StateHeroUnitIdle.Execute = nil, 3",
         {"state table StateHeroUnitIdle.Enter", "state table StateHeroUnitIdle.Execute"}},
        {"GRAVITY = nil", {"number: GRAVITY"}},
        {"NUM_LEVELS = 'five'", {"number: NUM_LEVELS"}},
        {"NO_FORMATION = nil", {"number: NO_FORMATION"}},
        {"InitRobotGunner = nil", {"function InitRobotGunner"}},
        {"InitProjectileSpellEMP = {}", {"function InitProjectileSpellEMP"}},
        {"emit3D = 5", {"function emit3D"}},
        {"SFX_EXPLOSION5, SFX_CORROSIVEHIT = nil, 'loud'", {"sound SFX_EXPLOSION5", "sound SFX_CORROSIVEHIT"}},
        {"SV_GAME_OVER = nil", {"message ids the world sends: SV_GAME_OVER"}},
        {"BAD_STATE = nil", {"event fillers: BAD_STATE"}},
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

// Values that are there but break a rule the code relies on are named with the rule, and fail the check.
struct InvalidCase {
    const char* change;
    const char* said;
};

TEST_F(ContentCheckTest, EveryValueThatBreaksItsRuleIsNamed)
{
    EXPECT_TRUE(GameContentCheck::FindInvalid().empty());
    const InvalidCase cases[] = {
        {"GRAVITY = 5", "number: GRAVITY is 5, but must be below 0"},
        {"NUM_LEVELS = 1", "number: NUM_LEVELS is 1, but must be 2 or more"},
        {"DEATH_DURATION = 2.5", "number: DEATH_DURATION is 2.5, but must be whole"},
        {"REVIVE_ENERGY_FRACTION = 1.5", "number: REVIVE_ENERGY_FRACTION is 1.5, but must be above 0 and at most 1"},
        {"POWER_CELL_OFFSET = -1", "number: POWER_CELL_OFFSET is -1, but must be 0 or more"},
        {"NO_ORDER = IDLE_STATE", "number: NO_ORDER is 0, but must be -1"},
        {"ROBOT_BASE = ZOMBIE_BASE", "object types: ROBOT_BASE repeats the value 5 of ZOMBIE_BASE"},
        {"MOVE_ORDER = 200", "event types and message ids: MOVE_ORDER is 200, outside 0..127"},
        {"SFX_EXPLOSION5 = SFX_EXPLOSION1 - 1", "sound SFX_EXPLOSION5 lies below SFX_EXPLOSION1"},
    };
    for (const InvalidCase& c : cases) {
        RunLua(c.change);
        const std::vector<std::string> invalid = GameContentCheck::FindInvalid();
        ASSERT_EQ(invalid.size(), 1u) << c.change;
        EXPECT_EQ(invalid.front(), c.said);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(GameContentCheck::Run()) << c.change;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.said), std::string::npos) << c.change;
        SetUp();  // the shipped content again
    }
}

// Every Lua name the world's code looks up (an enumeration, a tuning number, a sound, a function, a state table) is
// one the check asks for, so a name added to the code without its check is caught here.
TEST_F(ContentCheckTest, EveryNameTheWorldLooksUpIsChecked)
{
    const std::vector<std::string> checked = GameContentCheck::CheckedNames();
    const std::regex lookedUp("\"([A-Z][A-Z0-9_]{2,}|(Init|State)[A-Z][A-Za-z]+|emit[23]D|Play[A-Z][A-Za-z]+)\"");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GM_SOURCE_DIR "/gravelmarch/Game")) {
        const std::string file = entry.path().filename().string();
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        for (std::sregex_iterator it(text.begin(), text.end(), lookedUp), end; it != end; ++it) {
            const std::string name = (*it)[1];
            // The client's HUD writes the local hero's faction once a match begins; no content sets it.
            if (name == "CURRENT_HERO_FACTION")
                continue;
            EXPECT_TRUE(std::find(checked.begin(), checked.end(), name) != checked.end())
                << file << " looks up " << name << ", which the content check does not ask for";
        }
    }
    EXPECT_GT(files, 50);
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
