// The sound script against a recording stand-in for the audio manager: every id the game looks up is
// loaded, numbered families and the two heroes' cue blocks keep the order the code's arithmetic needs,
// every file it names is in the run tree, and the functions the programs call play what they should.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <string>
#include <vector>

#include "core/Audio/AudioManager.h"

namespace {

// A Lua stand-in with the audio manager's script methods; it remembers names and plays.
const char* kRecordingAudioManager = R"(
recorded = { sounds = {}, music = {}, played2D = {}, played3D = {}, musicPlays = 0, stops = 0 }
local byName = {}
local fake = {}
function fake:LoadSound(name, minDistance, maxDistance)
    if byName[name] == nil then
        table.insert(recorded.sounds, name)
        byName[name] = #recorded.sounds - 1
    end
    return byName[name]
end
function fake:PreloadMusic(name)
    table.insert(recorded.music, name)
    return #recorded.music - 1
end
function fake:PlaySound2D(id, loop) table.insert(recorded.played2D, id) end
function fake:PlaySound3D(id, position, velocity, loop) table.insert(recorded.played3D, id) end
function fake:StopMusic() recorded.stops = recorded.stops + 1 end
function fake:PlayMusic(music) recorded.musicPlays = recorded.musicPlays + 1 end
function fake:IsDoneStreaming(music) return true end
function GetAudioMgr() return fake end
)";

// Gives each test a new Lua state in which the recorder, the enumerations and the sound script
// have already run. Tests then run Lua snippets through Run and read the outcome with Eval or
// Strings, which pass values through globals and leave the Lua stack as they found it.
class SoundScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        // The recorder must run before Sounds.lua, because the sounds loaded while that script
        // runs are what fills recorded.sounds and recorded.music. Loaded later, the tables would
        // stay empty.
        ASSERT_TRUE(Run(kRecordingAudioManager));
        ASSERT_TRUE(RunFile(std::string(GM_SOURCE_DIR) + "/content/Bin/Scripts/Enumerations.lua"));
        ASSERT_TRUE(RunFile(std::string(GM_SOURCE_DIR) + "/content/Bin/Scripts/Sounds.lua"));
    }
    // googletest calls this even when an ASSERT in SetUp fails, so the state is closed on that
    // path too.
    void TearDown() override { lua_close(L); }

    // Runs a chunk and turns a syntax or runtime error into a test failure carrying Lua's message.
    // That message is left on the stack by the failed call, so it is popped once it has been
    // reported.
    bool Run(const char* code)
    {
        if (luaL_dostring(L, code) == 0)
            return true;
        ADD_FAILURE() << lua_tostring(L, -1);
        lua_pop(L, 1);
        return false;
    }
    // The same contract as Run for a script on disk. A path that cannot be opened arrives as a Lua
    // error as well, so a missing script fails with its name in the message.
    bool RunFile(const std::string& path)
    {
        if (luaL_dofile(L, path.c_str()) == 0)
            return true;
        ADD_FAILURE() << lua_tostring(L, -1);
        lua_pop(L, 1);
        return false;
    }
    // The number a Lua expression gives; -999 when it is not a number.
    double Eval(const std::string& expression)
    {
        // An expression that raises an error, such as arithmetic on an undefined name, is reported
        // by Run and also gives -999. A name that is merely undefined is nil and gives -999
        // without a report, so the caller has to check the value.
        if (!Run(("evaluated = " + expression).c_str()))
            return -999;
        lua_getglobal(L, "evaluated");
        // lua_isnumber also accepts a string that reads as a number, so an id defined as '5' would
        // pass as 5.
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -999;
        lua_pop(L, 1);
        return value;
    }
    std::vector<std::string> Strings(const char* table)
    {
        std::vector<std::string> out;
        // If the table is missing, Eval gives -999, the loop does not run and the result is empty.
        const int count = static_cast<int>(Eval(std::string("#recorded.") + table));
        for (int i = 1; i <= count; ++i) {
            Run(("evaluatedName = recorded." + std::string(table) + "[" + std::to_string(i) + "]").c_str());
            lua_getglobal(L, "evaluatedName");
            // Copies the text into a std::string before the pop, since Lua guarantees the pointer
            // only while the value is still reachable. The index starts at 1, as Lua sequences do.
            out.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }

    lua_State* L = nullptr;
};

// Each name here must be a global number once the script has run. HUD_ZH_CAST2 is not in the list;
// the test of the shifted cues reads it.
const char* kIdsTheProgramsRead[] = {
    "HUD_BUTTONCLICK", "HUD_MOUSEOVER", "HUD_TOOLTIP", "HUD_ENDGAME_WINNER", "HUD_ENDGAME_LOSER",
    "HUD_ZH_ORDER_ATTACK", "HUD_ZH_ORDER_DEFEND", "HUD_ZH_ORDER_MOVE", "HUD_ZH_ORDER_MOVEATTACK",
    "HUD_ZH_ORDER_STOP", "HUD_ZH_FORMATION_SKIRMISH", "HUD_ZH_FORMATION_PHALANX", "HUD_ZH_FORMATION_LINE",
    "HUD_ZH_FORMATION_CIRCLE", "HUD_RH_FORMATION_CIRCLE", "HUD_RH_FORMATION_LINE", "HUD_RH_FORMATION_PHALANX",
    "HUD_RH_FORMATION_SKIRMISH", "HUD_ZH_CAST1", "HUD_ZH_CAST3", "HUD_RH_CAST1", "HUD_RH_CAST2", "HUD_RH_CAST3",
    "SFX_MINIGUN_FIRE1", "SFX_CORROSIVEFLY", "SFX_CORROSIVEHIT", "SFX_EMPLAUNCH", "SFX_IONSTRIKE_BUILD",
    "SFX_IONSTRIKE_RELEASE", "SFX_METEORSTRIKE", "MUSIC_MENU", "MUSIC_LEVEL"};

TEST_F(SoundScript, EveryIdTheProgramsReadIsANumber)
{
    // The recorder numbers sounds and music from 0, so 0 is a valid id, while an undefined name
    // gives -999 and fails.
    for (const char* id : kIdsTheProgramsRead)
        EXPECT_GE(Eval(id), 0) << id;
}

// Member n must have the id of member 1 plus n - 1: if SFX_EXPLOSION1 were 20, SFX_EXPLOSION3
// would have to be 22. Because the recorder returns the old id for a name it has already loaded,
// using one sound file twice within a family would break the run.
TEST_F(SoundScript, NumberedFamiliesAreConsecutive)
{
    const struct {
        const char* family;
        int count;
    } families[] = {{"SFX_BIGLASERHIT", 9}, {"SFX_BLOODSPRAY", 8},     {"SFX_EMPDISCHARGE", 3},
                    {"SFX_ENERGYRECHARGE", 4}, {"SFX_EXPLOSION", 5},   {"SFX_LIGHTNING", 8},
                    {"SFX_MAGICALFOUNTAIN", 4}, {"SFX_MISSILEFLY", 4}, {"SFX_MISSILEHIT", 9},
                    {"SFX_MISSILELAUNCH", 2}, {"SFX_PULSECANNONHIT", 4}};
    for (const auto& f : families) {
        const double first = Eval(std::string(f.family) + "1");
        // Stops at a missing first member, so that -999 is not used as the base for the rest of
        // the family.
        ASSERT_GE(first, 0) << f.family;
        for (int n = 2; n <= f.count; ++n)
            EXPECT_EQ(Eval(f.family + std::to_string(n)), first + n - 1) << f.family << n;
    }
}

TEST_F(SoundScript, RobotCuesAreTheZombieCuesShiftedByOneConstant)
{
    // The distance between the two circle cues is the yardstick for the others. If it were 20 and
    // the zombie attack cue had id 4, the robot attack cue would have to be 24. Subtracting inside
    // Lua makes a missing cue an error that Run reports.
    const double shift = Eval("HUD_RH_FORMATION_CIRCLE - HUD_ZH_FORMATION_CIRCLE");
    for (const char* cue : {"ORDER_ATTACK", "ORDER_DEFEND", "ORDER_MOVE", "ORDER_MOVEATTACK", "ORDER_STOP",
                            "FORMATION_SKIRMISH", "FORMATION_PHALANX", "FORMATION_LINE", "CAST1", "CAST2", "CAST3"})
        EXPECT_EQ(Eval(std::string("HUD_RH_") + cue + " - HUD_ZH_" + cue), shift) << cue;
}

// The generated media in the run tree: effects decode whole and are mono (3-D sources need it),
// music opens for streaming.
TEST_F(SoundScript, EveryFileItNamesIsInTheRunTreeAndOpens)
{
    const std::vector<std::string> sounds = Strings("sounds");
    // Guards the loop below, which would pass without checking anything if the script had loaded
    // no sounds.
    ASSERT_GT(sounds.size(), 90u);
    for (const std::string& name : sounds) {
        std::unique_ptr<tessel::SoundFile> file = tessel::AudioManager::CreateSoundFile(name);
        ASSERT_TRUE(file) << name;
        // Has to be an ASSERT: the readers give a null format after a failed Open, and the next
        // line dereferences it.
        ASSERT_TRUE(file->Open(std::string(GM_RUN_DIR) + "/Bin/Client/" + name, tessel::SoundFile::kWholeFile))
            << name << ": " << file->GetError();
        EXPECT_EQ(file->GetFormat()->channels, 1) << name;
        EXPECT_GT(file->GetSize(), 0) << name;
    }
    // Music is only opened as a stream and neither its format nor its size is read, so a failure
    // here can be noted and the remaining names still checked.
    for (const std::string& name : Strings("music")) {
        std::unique_ptr<tessel::SoundFile> file = tessel::AudioManager::CreateSoundFile(name);
        ASSERT_TRUE(file) << name;
        EXPECT_TRUE(file->Open(std::string(GM_RUN_DIR) + "/Bin/Client/" + name, tessel::SoundFile::kStream))
            << name << ": " << file->GetError();
    }
}

// The recorder's table of known names outlives the second run, so the same names get the same ids
// back. A script that asked for different names on a rerun would lengthen recorded.sounds and fail
// the count.
TEST_F(SoundScript, RunningItAgainKeepsEveryId)
{
    const double before = Eval("SFX_EXPLOSION3");
    const double count = Eval("#recorded.sounds");
    ASSERT_TRUE(RunFile(std::string(GM_SOURCE_DIR) + "/content/Bin/Scripts/Sounds.lua"));
    EXPECT_EQ(Eval("SFX_EXPLOSION3"), before);
    EXPECT_EQ(Eval("#recorded.sounds"), count);
}

TEST_F(SoundScript, TheFunctionsTheProgramsCallPlayTheirSounds)
{
    // Only the first call may reach the audio manager; nil and a string that is no number must be
    // dropped without a Lua error. An error would end the chunk and be reported by Run.
    Run("emit2D(HUD_TOOLTIP) emit2D(nil) emit2D('x')");
    EXPECT_EQ(Eval("#recorded.played2D"), 1);
    EXPECT_EQ(Eval("recorded.played2D[1]"), Eval("HUD_TOOLTIP"));
    Run("emit3D(SFX_EXPLOSION1, {}, {})");
    EXPECT_EQ(Eval("recorded.played3D[1]"), Eval("SFX_EXPLOSION1"));
    // The result need only lie between the two ids, both included, so the test does not depend on
    // which cue is picked. Without ids the answer is -1.
    const double cast = Eval("PlayHeroCastSound(HUD_ZH_CAST1, HUD_ZH_CAST3)");
    EXPECT_GE(cast, Eval("HUD_ZH_CAST1"));
    EXPECT_LE(cast, Eval("HUD_ZH_CAST3"));
    EXPECT_EQ(Eval("PlayHeroCastSound(nil, nil)"), -1);
    // The three calls should leave one 2-D play each, in this order. They are looked up from the
    // end of the list, so sounds played earlier in the test do not matter.
    Run("PlayUnitDeathSound(ROBOT_GUNNER) PlayUnitSelectSound(ZOMBIE_IMP) PlaySquadSound(3, 'set')");
    EXPECT_EQ(Eval("recorded.played2D[#recorded.played2D - 2]"), Eval("SFX_UNIT_DEATH_ROBOT"));
    EXPECT_EQ(Eval("recorded.played2D[#recorded.played2D - 1]"), Eval("HUD_UNIT_SELECT_ZOMBIE"));
    EXPECT_EQ(Eval("recorded.played2D[#recorded.played2D]"), Eval("HUD_SQUAD_SET"));
    // The recorder answers that every stream has finished, so UpdateTracks runs in that situation.
    // The count is the total after all three calls.
    Run("playMenuAudio() playLevelAudio() UpdateTracks()");
    EXPECT_EQ(Eval("recorded.musicPlays"), 2);
}

// Uses a bare Lua state instead of the fixture, whose SetUp would install the recorder: here
// GetAudioMgr does not exist and the enumerations have not been run. The script must still load,
// and calling its functions must raise no error; the value returned in x is not checked.
TEST(SoundScriptWithoutAudio, LoadsAndDefinesItsFunctionsAnyway)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::string script = std::string(GM_SOURCE_DIR) + "/content/Bin/Scripts/Sounds.lua";
    EXPECT_EQ(luaL_dofile(L, script.c_str()), 0) << lua_tostring(L, -1);
    EXPECT_EQ(luaL_dostring(L, "emit2D(HUD_TOOLTIP) playMenuAudio() x = PlayHeroCastSound(HUD_ZH_CAST1, 2)"), 0);
    lua_close(L);
}

}  // namespace
