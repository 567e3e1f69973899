/*
 * Exercises the Lua environment through a newly opened state: lenient getters that fall back to a
 * default, strict reads that throw, runs that return nonzero on error, and keys that remember a
 * global's name. Errors go to the script's _ALERT function if there is one and to standard error
 * otherwise. Many tests record the stack height first and compare it at the end, since a leftover
 * slot would not show in any value read. The last test uses an environment that was never opened.
 */
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <climits>
#include <cstdio>
#include <ostream>
#include <string>

#include "ScriptTestSupport.h"

namespace {

using tessel::LuaEnv;

class LuaEnvTest : public script_test::FreshLuaState {};

// Every getter must leave the stack as it found it; each row checks that too.
struct IntCase {
    const char* setup;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const IntCase& c) { return out << c.setup; }

// The fresh state comes from the shared fixture, and the interface adds the parameter on top.
class GetLuaIntTest : public script_test::FreshLuaState, public testing::WithParamInterface<IntCase> {};

// One key for every case: each test opens a new state, where the key must intern its name again.
const tessel::LuaKey kValue("value");

// The same global is read by C string, by std::string, by key and through the environment itself,
// and all four must agree. Comparing the stack height afterwards shows that none of them leaves
// its value behind.
TEST_P(GetLuaIntTest, ReadsTruncatedNumberOrMinusOne)
{
    ASSERT_EQ(lua().DoString(GetParam().setup), 0);
    int top = lua_gettop(state());
    EXPECT_EQ(tessel::GetLuaInt("value"), GetParam().expected) << GetParam().setup;
    EXPECT_EQ(tessel::GetLuaInt(std::string("value")), GetParam().expected);
    EXPECT_EQ(tessel::GetLuaInt(kValue), GetParam().expected);
    EXPECT_EQ(lua().GetGlobalInt("value"), GetParam().expected);
    EXPECT_EQ(lua_gettop(state()), top);
}

// Fractions are cut towards zero, so -3.9 gives -3. Strings follow Lua's own number conversion,
// which accepts surrounding spaces and hexadecimal: ' 0x10 ' is 16. Values beyond the int range
// stop at INT_MAX or INT_MIN, while NaN and anything that is not a number give -1. A caller
// therefore cannot tell a stored -1 from a missing value.
INSTANTIATE_TEST_SUITE_P(Cases, GetLuaIntTest, testing::Values(
    IntCase{"value = 3.9", 3},
    IntCase{"value = -3.9", -3},
    IntCase{"value = 7", 7},
    IntCase{"value = 0", 0},
    IntCase{"value = '12'", 12},
    IntCase{"value = ' 0x10 '", 16},
    IntCase{"value = '2.5'", 2},
    IntCase{"value = 'twelve'", -1},
    IntCase{"value = true", -1},
    IntCase{"value = {}", -1},
    IntCase{"value = print", -1},
    IntCase{"value = nil", -1},
    IntCase{"value = 2147483647", INT_MAX},
    IntCase{"value = 1e10", INT_MAX},
    IntCase{"value = -1e10", INT_MIN},
    IntCase{"value = 0/0", -1}));

TEST_F(LuaEnvTest, OtherGettersDefaultsAndConversions)
{
    ASSERT_EQ(lua().DoString("zero = 0 empty = '' no = false half = 0.5 big = 1e15 t = {} "
                             "word = 'hi' numeric = '2.5'"), 0);
    int top = lua_gettop(state());
    EXPECT_FLOAT_EQ(tessel::GetLuaFloat("missing"), 0.0f);
    EXPECT_FLOAT_EQ(tessel::GetLuaFloat("half"), 0.5f);
    EXPECT_FLOAT_EQ(tessel::GetLuaFloat("numeric"), 2.5f);
    EXPECT_FLOAT_EQ(tessel::GetLuaFloat("word"), 0.0f);
    // Truth follows Lua, not C++: zero, the empty string and an empty table all count as true, and
    // just nil and false are false.
    EXPECT_TRUE(lua().GetGlobalBool("zero"));
    EXPECT_TRUE(lua().GetGlobalBool("empty"));
    EXPECT_TRUE(lua().GetGlobalBool("t"));
    EXPECT_FALSE(lua().GetGlobalBool("no"));
    EXPECT_FALSE(lua().GetGlobalBool("missing"));
    EXPECT_EQ(lua().GetGlobalString("half"), "0.5");
    // Lua writes numbers with 14 significant digits. 1e15 needs 16 digits in full, so it comes out
    // in exponent form.
    EXPECT_EQ(lua().GetGlobalString("big"), "1e+15");
    EXPECT_EQ(lua().GetGlobalString("word"), "hi");
    EXPECT_EQ(lua().GetGlobalString("t"), "");
    EXPECT_EQ(lua().GetGlobalString("missing"), "");
    EXPECT_EQ(lua_gettop(state()), top);
    // Reading a number as a string must not turn the global itself into a string.
    EXPECT_EQ(lua().DoString("assert(type(half) == 'number')"), 0);
}

TEST_F(LuaEnvTest, SetGlobalStoresNumbersAndCopiesOfText)
{
    std::string text = "alpha";
    lua().SetGlobal("n", 42);
    lua().SetGlobal("s", text.c_str());
    // Changing the C++ string after the call shows that Lua kept its own copy and not the pointer.
    text = "changed";
    EXPECT_EQ(lua().DoString("assert(n == 42 and type(n) == 'number') assert(s == 'alpha')"), 0);
}

// Unlike the lenient getters, Get does no conversion between strings and numbers. GetGlobalInt
// would read '12' as 12, but here it throws, as does reading a number into a std::string. Cutting
// a number to an integer is still allowed, so -3.9 becomes -3. A missing global throws instead of
// giving a default.
TEST_F(LuaEnvTest, StrictTypedReadsThrowOnOtherTypes)
{
    ASSERT_EQ(lua().DoString("num = -3.9 str = '12' name = 'menu' f = 0.25"), 0);
    int i = 0;
    long l = 0;
    float f = 0;
    std::string s;
    lua().Get("num", i);
    lua().Get("num", l);
    lua().Get("f", f);
    lua().Get("name", s);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(l, -3);
    EXPECT_FLOAT_EQ(f, 0.25f);
    EXPECT_EQ(s, "menu");
    EXPECT_THROW(lua().Get("num", s), luabind::cast_failed);
    EXPECT_THROW(lua().Get("str", i), luabind::cast_failed);
    EXPECT_THROW(lua().Get("str", l), luabind::cast_failed);
    EXPECT_THROW(lua().Get("str", f), luabind::cast_failed);
    EXPECT_THROW(lua().Get("missing", i), luabind::cast_failed);
}

// The list of opened libraries is part of the contract with scripts. Without package there is no
// require, so scripts cannot load modules that way, and os is absent as well.
TEST_F(LuaEnvTest, OpensTheListedLibrariesOnly)
{
    EXPECT_EQ(lua().DoString(
                  "assert(package == nil) assert(require == nil) assert(os == nil) "
                  "assert(coroutine and table and io and string and math and debug)"),
              0);
}

// The handler collects messages in a table, so the test can tell one call from several. Standard
// error has to stay empty, which shows that the message is delivered to one place and not to both.
TEST_F(LuaEnvTest, ErrorsGoToAlertWhenDefined)
{
    ASSERT_EQ(lua().DoString("alerts = {} function _ALERT(m) alerts[#alerts + 1] = m end"), 0);
    int top = lua_gettop(state());
    testing::internal::CaptureStderr();
    EXPECT_NE(lua().DoString("error('bad thing')"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lua_gettop(state()), top);
    ASSERT_EQ(lua().DoString("alertCount = #alerts firstAlert = alerts[1]"), 0);
    EXPECT_EQ(lua().GetGlobalInt("alertCount"), 1);
    // The ":1:" is the line number that Lua puts before the message.
    EXPECT_NE(lua().GetGlobalString("firstAlert").find(":1: bad thing"), std::string::npos);
}

TEST_F(LuaEnvTest, ErrorsGoToStandardErrorWithoutAlert)
{
    int top = lua_gettop(state());
    testing::internal::CaptureStderr();
    // The doubled equals sign is a syntax error, so this fails while compiling and no part of the
    // chunk runs.
    EXPECT_NE(lua().DoString("x = = 1"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(":1:"), std::string::npos) << err;
    EXPECT_EQ(err.back(), '\n');
    EXPECT_EQ(lua_gettop(state()), top);
}

// When the handler itself fails, both messages must appear: the original error would otherwise be
// lost behind the handler's own.
TEST_F(LuaEnvTest, FailingAlertFallsBackToStandardError)
{
    ASSERT_EQ(lua().DoString("function _ALERT(m) error('alert broke') end"), 0);
    testing::internal::CaptureStderr();
    EXPECT_NE(lua().DoString("error('first')"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("first"), std::string::npos);
    EXPECT_NE(err.find("alert broke"), std::string::npos);
}

TEST_F(LuaEnvTest, SyntaxErrorInFileNamesFileAndLineAndNextFileStillRuns)
{
    script_test::TempDir dir;
    // The mistake is on the second line of the file, so the report must contain "broken.lua:2:".
    dir.Write("broken.lua", "a = 1\nb = = 2\n");
    dir.Write("good.lua", "ran = 1 return 1, 2, 3\n");
    int top = lua_gettop(state());
    testing::internal::CaptureStderr();
    EXPECT_NE(lua().DoFile(dir.Path("broken.lua")), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.lua:2:"), std::string::npos) << err;
    // This file returns three values on purpose. DoFile has to discard them, or the stack would
    // end three slots higher.
    EXPECT_EQ(lua().DoFile(dir.Path("good.lua")), 0);
    EXPECT_EQ(lua().GetGlobalInt("ran"), 1);
    EXPECT_EQ(lua_gettop(state()), top);  // the chunk's results are not left behind
}

// A file that cannot be opened is an ordinary failure: a nonzero result and a message with the
// name as it was asked for.
TEST_F(LuaEnvTest, MissingFileIsReportedWithItsName)
{
    testing::internal::CaptureStderr();
    EXPECT_NE(lua().DoFile("no/such/script.lua"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no/such/script.lua"), std::string::npos) << err;
}

TEST_F(LuaEnvTest, DoFileFindsNamesWrittenWithOtherCaseOrBackslashes)
{
    script_test::TempDir dir;
    dir.Write("Sub/Mixed.lua", "found = 5\n");
    EXPECT_EQ(lua().DoFile(dir.Path("sub\\MIXED.lua")), 0);
    EXPECT_EQ(lua().GetGlobalInt("found"), 5);
}

// The error is raised while the chunk is running, not while it compiles. It must come back as a
// return value, and the next chunk has to run normally in the same state.
TEST_F(LuaEnvTest, RuntimeErrorDoesNotThrowAndStateStaysUsable)
{
    testing::internal::CaptureStderr();
    EXPECT_NE(lua().DoString("local t = nil; return t.x"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("attempt to index"), std::string::npos);
    EXPECT_EQ(lua().DoString("ok = 1"), 0);
    EXPECT_EQ(lua().GetGlobalInt("ok"), 1);
}

// Scripts may guard their globals with metamethods that raise errors (the usual "strict" idiom).
// Reading or writing a global from C++ must then report the error, not abort the program.
TEST_F(LuaEnvTest, GlobalsGuardedByRaisingMetamethodsAreReportedNotFatal)
{
    // The global known is set before the metatable is installed. Both metamethods fire only for
    // keys that are absent from _G, so known can still be read at the end, while every other
    // access raises.
    ASSERT_EQ(lua().DoString("known = 5 setmetatable(_G, {"
                             "__index = function(_, k) error('undeclared ' .. k) end,"
                             "__newindex = function(_, k) error('cannot declare ' .. k) end})"), 0);
    const int top = lua_gettop(state());
    testing::internal::CaptureStderr();
    EXPECT_EQ(lua().GetGlobalInt("missing"), -1);
    EXPECT_FLOAT_EQ(lua().GetGlobalFloat("missing"), 0.0f);
    EXPECT_FALSE(lua().GetGlobalBool("missing"));
    EXPECT_EQ(lua().GetGlobalString("missing"), "");
    // The write is refused by __newindex, and SetGlobal returns normally after reporting it.
    lua().SetGlobal("fresh", 1);
    lua().SetGlobal("freshText", "x");
    int strictRead = 0;
    // The strict read keeps its usual exception here, so callers need no separate handling for
    // guarded globals.
    EXPECT_THROW(lua().Get("missing", strictRead), luabind::cast_failed);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("undeclared missing"), std::string::npos) << reported;
    EXPECT_NE(reported.find("cannot declare fresh"), std::string::npos) << reported;
    EXPECT_EQ(lua().GetGlobalInt("known"), 5);
    EXPECT_EQ(lua_gettop(state()), top);
}

// A key keeps the interned name, never the value: every read sees what the scripts did last.
TEST_F(LuaEnvTest, ReadsByKeySeeEveryChangeOfTheGlobal)
{
    // Two keys made from the same name must behave as one. Both are static and so outlive any
    // single Lua state.
    static const tessel::LuaKey counter("counter");
    static const tessel::LuaKey sameName("counter");
    const int top = lua_gettop(state());
    EXPECT_EQ(tessel::GetLuaInt(counter), -1);
    lua().SetGlobal("counter", 1);
    EXPECT_EQ(tessel::GetLuaInt(counter), 1);
    ASSERT_EQ(lua().DoString("counter = 2.75"), 0);
    EXPECT_EQ(tessel::GetLuaInt(counter), 2);
    EXPECT_FLOAT_EQ(tessel::GetLuaFloat(counter), 2.75f);
    EXPECT_EQ(tessel::GetLuaInt(sameName), 2);
    // The global changes type from number to string, and the key must apply the same conversion as
    // a read by name: "12" gives 12, and 'twelve' below gives the default.
    lua().SetGlobal("counter", "12");
    EXPECT_EQ(tessel::GetLuaInt(counter), 12);
    ASSERT_EQ(lua().DoString("counter = 'twelve'"), 0);
    EXPECT_EQ(tessel::GetLuaInt(counter), -1);
    EXPECT_FLOAT_EQ(tessel::GetLuaFloat(counter), 0.0f);
    ASSERT_EQ(lua().DoString("counter = nil"), 0);
    EXPECT_EQ(tessel::GetLuaInt(counter), -1);
    // An absent global is looked up through _G's __index, as a read by name does.
    ASSERT_EQ(lua().DoString("setmetatable(_G, {__index = function(_, k) if k == 'counter' then return 40 end end})"), 0);
    EXPECT_EQ(tessel::GetLuaInt(counter), 40);
    EXPECT_FLOAT_EQ(tessel::GetLuaFloat(counter), 40.0f);
    // With only __index set, the assignment creates a real global. That value hides the
    // metamethod, so the read gives 41 instead of 40.
    ASSERT_EQ(lua().DoString("counter = 41"), 0);
    EXPECT_EQ(tessel::GetLuaInt(counter), 41);
    // The global has to be removed first, since __index is not consulted while it exists.
    ASSERT_EQ(lua().DoString("counter = nil setmetatable(_G, {__index = function(_, k) error('undeclared ' .. k) end})"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(tessel::GetLuaInt(counter), -1);
    EXPECT_FLOAT_EQ(tessel::GetLuaFloat(counter), 0.0f);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("undeclared counter"), std::string::npos) << reported;
    EXPECT_EQ(lua_gettop(state()), top);

    // The same key in a state opened anew.
    lua().Close();
    // With no state open the key gives the default. After Init the old interned name is useless,
    // so the key has to intern it again in the new state before it can find 3.
    EXPECT_EQ(tessel::GetLuaInt(counter), -1);
    lua().Init();
    lua().SetGlobal("counter", 3);
    EXPECT_EQ(tessel::GetLuaInt(counter), 3);
}

// Init on an open state does nothing. If it opened another one, every global set so far and every
// pointer to the old state would be lost.
TEST_F(LuaEnvTest, SecondInitKeepsTheState)
{
    lua_State* before = state();
    lua().SetGlobal("kept", 9);
    lua().Init();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(lua().GetGlobalInt("kept"), 9);
}

// Uses no fixture, because the fixture would open a state. The environment is a local one, so the
// shared singleton is not touched.
TEST(LuaEnvClosed, GettersReadDefaultsAndRunsFailBeforeInit)
{
    LuaEnv env;  // a private instance, never opened
    EXPECT_FALSE(env.IsInitialised());
    EXPECT_EQ(env.GetGlobalInt("x"), -1);
    EXPECT_FLOAT_EQ(env.GetGlobalFloat("x"), 0.0f);
    // Keys are not tied to one environment, so this one can be used with the private instance.
    static const tessel::LuaKey x("x");
    EXPECT_EQ(env.GetGlobalInt(x), -1);
    EXPECT_FLOAT_EQ(env.GetGlobalFloat(x), 0.0f);
    EXPECT_FALSE(env.GetGlobalBool("x"));
    EXPECT_EQ(env.GetGlobalString("x"), "");
    testing::internal::CaptureStderr();
    EXPECT_NE(env.DoString("x = 1"), 0);
    EXPECT_NE(env.DoFile("x.lua"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot run x.lua: the Lua state is not open"), std::string::npos) << err;
    // Must return without throwing even though there is nowhere to store the value.
    env.SetGlobal("x", 1);
    int i = 0;
    // A closed state gives std::runtime_error, whereas a wrong type in an open one gives
    // luabind::cast_failed, so a caller can tell the two apart.
    EXPECT_THROW(env.Get("x", i), std::runtime_error);
}

}  // namespace
