// The shared message-id script: every kind has an id that survives being kept as one byte, no
// two kinds share one, and the ids the world also posts as event types do not collide with the
// other event types.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "SessionTestKit.h"
#include "core/LuaLookup.h"
#include "core/ScriptLoader.h"

namespace {

// The directory comes from a macro set by the build, and the trailing slash lets file names be
// appended directly.
const std::string kScripts = std::string(GM_SOURCE_DIR) + "/content/Bin/Scripts/";

// The seven order kinds whose ids are also the event types of their orders.
const std::vector<std::string> kOrderKinds = {"ATTACK_ORDER", "DEFEND_ORDER",  "MOVE_ORDER",         "MOVE_ATTACK_ORDER",
                                              "STOP_ORDER",   "CAST_ID_SPELL", "CAST_POSITION_SPELL"};

// These 28 names must be exactly the ones MessageIds.lua assigns; a kind added to or removed from
// the script has to be changed here too.
const std::vector<std::string> kOtherKinds = {
    "CAST_SPELL",           "CL_REGISTER",          "CL_REQUEST_SERVER_LIST", "CL_CHANGE_NAME",
    "CL_CHECK_READY",       "CL_SELECT_FACTION",    "CL_SELECT_MAP",          "CL_START_GAME",
    "CL_GAME_INITIALIZE",   "CL_DISCONNECT",        "CL_CHAT",                "SV_CONNECT",
    "SV_DISCONNECT",        "SV_SEND_SERVER_INFO",  "SV_INITIALIZE_LOBBY",    "SV_LOBBY_STATE",
    "SV_GAME_INITIALIZE",   "SV_ASSIGN_HERO_ID",    "SV_GAME_OVER",           "SV_ATTACK_ORDER",
    "SV_DEFEND_ORDER",      "SV_MOVE_ORDER",        "SV_MOVE_ATTACK_ORDER",   "SV_STOP_ORDER",
    "SV_CAST_SPELL",        "SV_CAST_ID_SPELL",     "SV_CAST_POSITION_SPELL", "GAMESTATE_UPDATE",
};

// Event types that are not messages; BAD_STATE fills event values.
const std::vector<std::string> kOtherEventGlobals = {
    "SPAWN_POWER_CELLS",      "DAMAGE_OBJECT",           "DESTROY_OBJECT",          "PICK_UP_POWER_CELL",
    "FINISH_OFF_OBJECT",      "INPUT_ROTATE_HERO_LEFT",  "INPUT_ROTATE_HERO_RIGHT", "INPUT_MOVE_HERO_FORWARD",
    "INPUT_MOVE_HERO_BACKWARD", "BAD_STATE",
};

// Loads both scripts once for the whole suite into the shared Lua state, where the tests read the
// globals. The order kinds get their values from Enumerations.lua, since MessageIds.lua assigns
// only the other kinds.
class MessageIdsContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tessel::LuaEnv& lua = sessiontest::Lua();
    ASSERT_EQ(lua.DoFile(kScripts + "Enumerations.lua"), 0);
    ASSERT_EQ(lua.DoFile(kScripts + "MessageIds.lua"), 0);
  }
};

TEST_F(MessageIdsContent, ThirtyFiveKindsWithDistinctIdsInOneSignedByte) {
  std::vector<std::string> all = kOrderKinds;
  all.insert(all.end(), kOtherKinds.begin(), kOtherKinds.end());
  // 7 order kinds and 28 others; the count catches a name lost from the lists, which the loop
  // below could not notice.
  ASSERT_EQ(all.size(), 35u);
  std::set<int> seen;
  for (const std::string& name : all) {
    const int id = tessel::GetLuaInt(name);
    // A global that is not defined reads as -1, so the lower bound also finds missing names. The
    // upper bound of 127 keeps an id unchanged when it is stored as a signed byte.
    EXPECT_GE(id, 0) << name << " is missing";
    EXPECT_LE(id, 127) << name;
    // Inserting into a set reports false for a value already present, which is how a shared id is
    // found.
    EXPECT_TRUE(seen.insert(id).second) << name << " repeats id " << id;
  }
}

TEST_F(MessageIdsContent, OrderKindsAreTheOnlyIdsSharedWithTheWorldsEventTypes) {
  std::set<int> others;
  for (const std::string& name : kOtherEventGlobals) {
    const int value = tessel::GetLuaInt(name);
    // A misspelled or removed name would put -1 into the set, and the real value would then go
    // unchecked.
    ASSERT_NE(value, -1) << name;
    others.insert(value);
  }
  for (const std::string& name : kOrderKinds) EXPECT_EQ(others.count(tessel::GetLuaInt(name)), 0u) << name;
  for (const std::string& name : kOtherKinds) EXPECT_EQ(others.count(tessel::GetLuaInt(name)), 0u) << name;
}

TEST_F(MessageIdsContent, FileIsPlainAssignmentsThatLeaveTheEventTypesAlone) {
  std::ifstream file(kScripts + "MessageIds.lua");
  ASSERT_TRUE(file);
  // A line such as NAME = 12 matches and yields the name and the number. Expressions, negative
  // numbers and trailing comments do not match, so they fail below unless the line is empty or
  // starts with a comment.
  const std::regex assignment(R"(^([A-Z_]+) = ([0-9]+)$)");
  const std::regex ignorable(R"(^(--.*)?$)");
  std::set<std::string> assigned;
  std::string line;
  while (std::getline(file, line)) {
    std::smatch match;
    if (std::regex_match(line, match, assignment)) {
      assigned.insert(match[1]);
      // Comparing the text with the live value shows that the assignment took effect and that
      // nothing has since overwritten it.
      EXPECT_EQ(std::stoi(match[2]), tessel::GetLuaInt(match[1])) << line;
    } else {
      EXPECT_TRUE(std::regex_match(line, ignorable)) << "not a plain assignment: " << line;
    }
  }
  // Equality works both ways: a missing kind fails, and so does an extra assignment, such as one
  // to an order kind or another event type.
  EXPECT_EQ(assigned, std::set<std::string>(kOtherKinds.begin(), kOtherKinds.end()));
}

// Both programs' start-up configurations reach the id script, from their own folders.
TEST(MessageIdsStartUp, BothProgramsLoadTheIds) {
  // The working directory belongs to the whole process, so it is remembered here and put back
  // after each load.
  const std::filesystem::path home = std::filesystem::current_path();
  for (const char* program : {"Client", "Server"}) {
    tessel::LuaEnv& lua = sessiontest::Lua();
    // Restarting Lua drops the globals of earlier tests and of the previous program. Otherwise ids
    // left over from them could hide a script that did not load.
    lua.Close();
    lua.Init();
    // The configuration names scripts relative to the program's folder, so the load must start
    // there for ../Scripts to resolve.
    std::filesystem::current_path(std::string(GM_SOURCE_DIR) + "/content/Bin/" + program);
    tessel::ScriptLoader loader;
    testing::internal::CaptureStderr();  // scripts that need the game's bindings complain here
    loader.LoadConfig("config.lua");
    testing::internal::GetCapturedStderr();
    std::filesystem::current_path(home);
    const auto& ran = loader.GetScripts();
    // Two checks are needed: the script must appear in the list of scripts, and it must not be
    // among the bad ones.
    EXPECT_NE(std::find(ran.begin(), ran.end(), "../Scripts/MessageIds.lua"), ran.end()) << program;
    EXPECT_EQ(std::find(loader.GetBadScripts().begin(), loader.GetBadScripts().end(), "../Scripts/MessageIds.lua"),
              loader.GetBadScripts().end())
        << program;
    // Finally the ids themselves must be readable, where -1 would mean that the global was never
    // set.
    for (const std::string& name : kOtherKinds) EXPECT_NE(tessel::GetLuaInt(name), -1) << program << " " << name;
  }
}

}  // namespace
