/*
 * Checks the script loader against real files: a test fills a scratch directory with small Lua
 * scripts, writes a configuration naming them, loads it, and compares what the scripts left in Lua
 * globals, the loader's own lists and the text printed to standard error. The Lua state is one
 * process-wide object, opened anew for each test, while the loader keeps some of its lists from
 * one LoadConfig call to the next. Malformed configurations go through the same path as a
 * parameterised suite. The last part loads shipped configuration scripts from their program's
 * folder, because their paths are relative to the working directory.
 */
#include "core/ScriptLoader.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Each fixture script appends its name to the global `order` and counts its runs in `runs`.
std::string CountingScript(const std::string& name)
{
    // Lua needs no separator between statements, so this is one line of three assignments. The
    // `or` defaults let whichever script runs first create the globals. The closing newline lets a
    // test append a failing line after the counting.
    return "runs = runs or {} runs['" + name + "'] = (runs['" + name + "'] or 0) + 1 "
           "order = (order or '') .. '" + name + " '\n";
}

// GoogleTest makes a new fixture object per test, so the directory, the loader and its lists start
// afresh each time.
class ScriptLoaderTest : public script_test::FreshLuaState {
protected:
    std::string Quoted(const std::string& relative) const { return "'" + dir.Path(relative) + "'"; }

    // Writes a configuration script naming `critical` and `directories` (paths as given).
    std::string WriteConfig(const std::string& name, const Strings& critical, const Strings& directories)
    {
        // Lua accepts a trailing comma in a table, so an empty list gives {} and one path gives
        // {'p', }. Paths are pasted unescaped, so a backslash has to arrive here already doubled.
        std::string text = "gCriticalScripts = {";
        for (const std::string& c : critical)
            text += "'" + c + "', ";
        text += "}\ngDirectories = {";
        for (const std::string& d : directories)
            text += "'" + d + "', ";
        text += "}\n";
        dir.Write(name, text);
        return dir.Path(name);
    }

    int Runs(const std::string& name)
    {
        // The `and`/`or` chain gives 0 both when no script has run, so `runs` is nil, and when
        // this one has not. The result goes through the global `probe` because it is read back by
        // name.
        lua().DoString("probe = runs and runs['" + name + "'] or 0");
        return lua().GetGlobalInt("probe");
    }

    bool Load(const std::string& config)
    {
        // The capture is closed before any expectation runs, so failure messages still reach the
        // console. `errors` is replaced by each call, and tests stream it after the condition has
        // been evaluated.
        testing::internal::CaptureStderr();
        bool ok = loader.LoadConfig(config);
        errors = testing::internal::GetCapturedStderr();
        return ok;
    }

    script_test::TempDir dir;
    tessel::ScriptLoader loader;
    std::string errors;
};

TEST_F(ScriptLoaderTest, RunsEveryFileInSortedOrderButNoSubdirectory)
{
    // Written as b, a, C so that running in creation order would not pass.
    dir.Write("d/b.lua", CountingScript("b"));
    dir.Write("d/a.lua", CountingScript("a"));
    dir.Write("d/C.lua", CountingScript("C"));
    dir.Write("d/sub/deep.lua", CountingScript("deep"));
    std::string d = dir.Path("d");
    EXPECT_TRUE(Load(WriteConfig("config.lua", {}, {d}))) << errors;
    // The order is by byte value: "C" (67) comes before "a" (97). Ignoring case would give "a b C
    // ".
    EXPECT_EQ(lua().GetGlobalString("order"), "C a b ");
    EXPECT_EQ(loader.GetScripts(), (Strings{d + "/C.lua", d + "/a.lua", d + "/b.lua"}));
    EXPECT_EQ(Runs("deep"), 0);
    EXPECT_TRUE(loader.GetBadScripts().empty());
}

TEST_F(ScriptLoaderTest, NonLuaFileFailsIsNamedAndLoadingGoesOn)
{
    dir.Write("d/a.lua", CountingScript("a"));
    // This name sorts between a.lua and z.lua, so z running shows that the loader went on past the
    // failure.
    dir.Write("d/readme.txt", "This folder holds scripts.\n");
    dir.Write("d/z.lua", CountingScript("z"));
    std::string d = dir.Path("d");
    EXPECT_FALSE(Load(WriteConfig("config.lua", {}, {d})));
    EXPECT_EQ(Runs("a"), 1);
    EXPECT_EQ(Runs("z"), 1);
    EXPECT_EQ(loader.GetBadScripts(), Strings{d + "/readme.txt"});
    EXPECT_EQ(loader.GetScripts(), (Strings{d + "/a.lua", d + "/z.lua"}));
    EXPECT_NE(errors.find("readme.txt:1:"), std::string::npos) << errors;  // Lua's file:line
    EXPECT_NE(errors.find("Script failed: " + d + "/readme.txt"), std::string::npos) << errors;
}

TEST_F(ScriptLoaderTest, CriticalScriptsRunFirstAndAreSkippedOnlyWhenNamedByteForByte)
{
    dir.Write("d/x.lua", CountingScript("x"));
    dir.Write("d/y.lua", CountingScript("y"));
    dir.Write("d/a.lua", CountingScript("a"));
    std::string d = dir.Path("d");
    // The four backslashes are two in the file and one in the Lua string, so the second path is
    // d\y.lua.
    EXPECT_TRUE(Load(WriteConfig("config.lua", {d + "/x.lua", "", d + "\\\\y.lua"}, {d}))) << errors;
    // The critical pass gives x and y. The directory pass then runs a, skips x as already run, and
    // runs y again.
    EXPECT_EQ(lua().GetGlobalString("order"), "x y a y ");
    EXPECT_EQ(Runs("x"), 1);
    EXPECT_EQ(Runs("y"), 2);  // the backslash spelling differs from the listing's path
    EXPECT_EQ(loader.GetCriticalScripts(), (Strings{d + "/x.lua", d + "\\y.lua"}));
}

// A critical script named byte for byte as its directory's pass would name it runs once, whether it succeeds or
// fails: a failing one is reported and recorded once, not run again by the directory pass.
TEST_F(ScriptLoaderTest, ACriticalScriptRunsOnceWhetherItSucceedsOrFails)
{
    const struct {
        const char* name;
        std::string text;
        bool fails;
    } cases[] = {
        {"succeeds", CountingScript("c"), false},
        {"raises an error", CountingScript("c") + "error('broken enumerations')\n", true},
        {"does not compile", CountingScript("c") + "this is not Lua\n", true},
    };
    for (const auto& c : cases) {
        script_test::TempDir here;
        here.Write("d/c.lua", c.text);
        here.Write("d/a.lua", CountingScript("a"));
        // Each case needs its own loader, since the bad-script list carries over between loads.
        tessel::ScriptLoader fresh;
        // The Lua state is shared by the three cases, so the counters of the previous case are
        // cleared.
        lua().DoString("runs = nil order = nil");
        const std::string d = here.Path("d");
        here.Write("config.lua", "gCriticalScripts = {'" + d + "/c.lua'}\ngDirectories = {'" + d + "'}\n");
        testing::internal::CaptureStderr();
        EXPECT_EQ(fresh.LoadConfig(here.Path("config.lua")), !c.fails) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string report = "Script failed: " + d + "/c.lua";
        // A script that raises an error has already counted itself by then, giving 1. One that
        // does not compile executes no statement at all, giving 0.
        const int runs = c.fails && c.text.find("not Lua") != std::string::npos ? 0 : 1;
        EXPECT_EQ(Runs("c"), runs) << c.name;
        EXPECT_EQ(Runs("a"), 1) << c.name;
        EXPECT_EQ(fresh.GetBadScripts(), c.fails ? Strings{d + "/c.lua"} : Strings{}) << c.name;
        const std::size_t first = said.find(report);
        EXPECT_EQ(first != std::string::npos, c.fails) << c.name << ": " << said;
        // The second search starts one character after the first hit, so finding anything means
        // the failure was reported twice.
        if (first != std::string::npos)
            EXPECT_EQ(said.find(report, first + 1), std::string::npos) << c.name << ": " << said;
    }
}

TEST_F(ScriptLoaderTest, MissingCriticalScriptIsAClearErrorAndTheRestStillRuns)
{
    dir.Write("d/a.lua", CountingScript("a"));
    std::string missing = dir.Path("nowhere/Enums.lua");
    EXPECT_FALSE(Load(WriteConfig("config.lua", {missing}, {dir.Path("d")})));
    EXPECT_EQ(loader.GetBadScripts(), Strings{missing});
    // A critical script that could not be opened goes to the bad list and not to this one.
    EXPECT_TRUE(loader.GetCriticalScripts().empty());
    EXPECT_EQ(Runs("a"), 1);
    EXPECT_NE(errors.find("cannot open " + missing), std::string::npos) << errors;
}

TEST_F(ScriptLoaderTest, DirectoriesAccumulateSoADirectoryNamedTwiceRunsThreeTimes)
{
    dir.Write("shared/s.lua", CountingScript("s"));
    dir.Write("shared/broken.lua", "x = = 1\n");
    dir.Write("own/o.lua", CountingScript("o"));
    std::string shared = dir.Path("shared");
    std::string own = dir.Path("own");
    EXPECT_FALSE(Load(WriteConfig("materials.lua", {}, {shared})));
    EXPECT_EQ(Runs("s"), 1);
    EXPECT_EQ(loader.GetBadScripts(), Strings{shared + "/broken.lua"});

    // The same loader is used again, so its directories become shared, shared, own and all three
    // are run: s goes from 1 run to 1 + 2 = 3.
    EXPECT_FALSE(Load(WriteConfig("config.lua", {}, {shared, own})));
    EXPECT_EQ(Runs("s"), 3);
    EXPECT_EQ(Runs("o"), 1);
    EXPECT_EQ(loader.GetDirectories(), (Strings{shared, shared, own}));
    // Bad scripts add up over both loads, 1 + 2 entries.
    EXPECT_EQ(loader.GetBadScripts(), (Strings{shared + "/broken.lua", shared + "/broken.lua",
                                              shared + "/broken.lua"}));
    // The list of good scripts starts over with each load: s twice and o once, without the s of
    // the first load.
    EXPECT_EQ(loader.GetScripts(), (Strings{shared + "/s.lua", shared + "/s.lua", own + "/o.lua"}));
}

// Malformed configurations: nothing throws, what can run still runs.
struct BadConfigCase {
    const char* label;
    const char* config;  // `%D` stands for the scripts directory
};

// Lets GoogleTest print the label in its output instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadConfigCase& c) { return out << c.label; }

// The base is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ScriptLoaderBadConfig : public ScriptLoaderTest, public testing::WithParamInterface<BadConfigCase> {};

TEST_P(ScriptLoaderBadConfig, IsReportedAndDoesNotStopTheLoading)
{
    dir.Write("d/a.lua", CountingScript("a"));
    std::string text = GetParam().config;
    size_t at = text.find("%D");
    if (at != std::string::npos)
        text.replace(at, 2, dir.Path("d"));
    dir.Write("config.lua", text);
    EXPECT_FALSE(Load(dir.Path("config.lua"))) << GetParam().label;
    EXPECT_FALSE(errors.empty()) << GetParam().label;
    // The stack must be empty after a failed load too: a leftover table or error message would
    // stay on the shared state. lua_gettop reads no global, so it also works where undeclared
    // globals raise.
    lua_State* L = state();
    EXPECT_EQ(lua_gettop(L), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptLoaderBadConfig, testing::Values(
    BadConfigCase{"directories a number", "gDirectories = 5"},
    BadConfigCase{"critical list a string", "gCriticalScripts = 'x.lua' gDirectories = {'%D'}"},
    BadConfigCase{"missing directory", "gDirectories = {'%D/../nothing-here', '%D'}"},
    BadConfigCase{"table entry", "gDirectories = {{}, '%D'}"},
    BadConfigCase{"syntax error", "gDirectories = {"},
    BadConfigCase{"run-time error", "gDirectories = {'%D'} error('config broke')"},
    BadConfigCase{"globals that raise when undeclared",
                  "gDirectories = {'%D'} "
                  "setmetatable(_G, {__index = function(_, k) error('undeclared ' .. k) end})"}));

TEST_F(ScriptLoaderTest, MissingDirectoryIsRecordedAndOtherDirectoriesStillRun)
{
    dir.Write("d/a.lua", CountingScript("a"));
    std::string missing = dir.Path("absent");
    // The missing directory is named first, so a.lua running shows that the loop went on after it.
    EXPECT_FALSE(Load(WriteConfig("config.lua", {}, {missing, dir.Path("d")})));
    EXPECT_EQ(Runs("a"), 1);
    EXPECT_EQ(loader.GetBadScripts(), Strings{missing});
    EXPECT_NE(errors.find(missing), std::string::npos);
}

TEST_F(ScriptLoaderTest, MissingConfigurationFileFailsWithItsName)
{
    std::string missing = dir.Path("config.lua");
    EXPECT_FALSE(Load(missing));
    EXPECT_NE(errors.find("Configuration script failed: " + missing), std::string::npos) << errors;
    EXPECT_TRUE(loader.GetBadScripts().empty());  // a configuration is not a listed script
}

}  // namespace

namespace {

// A program's folder and the critical scripts its configuration names, in the order they must run.
struct ShippedProgram {
    const char* folder;
    Strings criticalScripts;
};

// Runs the shipped configuration scripts the way each program does at start-up, from its folder.
class ShippedConfiguration : public script_test::FreshLuaState,
                             public testing::WithParamInterface<ShippedProgram> {
protected:
    void SetUp() override
    {
        FreshLuaState::SetUp();
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        // The working directory belongs to the whole process, so the old one is saved before this
        // call and restored in TearDown for the tests that follow.
        ASSERT_EQ(chdir((std::string(GM_SOURCE_DIR) + "/content/" + GetParam().folder).c_str()), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(previous_), 0);
        FreshLuaState::TearDown();
    }

private:
    char previous_[4096] = {};
};

TEST_P(ShippedConfiguration, RunsWithoutErrorsInStartupOrder)
{
    tessel::ScriptLoader loader;
    testing::internal::CaptureStderr();
    // Both configurations go through one loader, and directories accumulate, so the second call
    // also runs the material directories again.
    bool materials = loader.LoadConfig("../../Shaders/configMaterialScripts.lua");
    bool config = loader.LoadConfig("config.lua");
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(materials) << errors;
    EXPECT_TRUE(config) << errors;
    EXPECT_TRUE(loader.GetBadScripts().empty()) << errors;
    EXPECT_EQ(loader.GetCriticalScripts(), GetParam().criticalScripts);
    EXPECT_EQ(lua().GetGlobalInt("FACTION_ROBOT"), 0);
    EXPECT_EQ(lua().GetGlobalInt("FACTION_ZOMBIE"), 1);
}

// The client's configuration runs its dialog scripts, which need the GUI's bindings: the client suite runs it
// through the client's own start-up.
INSTANTIATE_TEST_SUITE_P(Programs, ShippedConfiguration,
                         testing::Values(ShippedProgram{"Bin/Server", {"../Scripts/Enumerations.lua"}}),
                         [](const testing::TestParamInfo<ShippedProgram>& info) {
                             // Drops the four characters "Bin/", because a test name may not
                             // contain a slash.
                             return std::string(info.param.folder).substr(4);  // "Server"
                         });

}  // namespace
