// The level and faction lists the lobby reads from scripts: what a sound list gives, and what a
// broken one does (reported, left out, and the lobby still runs), including the images of the
// lists and of the lobby state that clients are sent.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "LobbyTestKit.h"
#include "core/LuaEnv.h"
#include "core/Singleton.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/ScriptList.h"

using lobbytest::Bytes;
using lobbytest::Fields;
using lobbytest::LobbyFixture;
using lobbytest::TestClient;
using tessel::PacketBuffer;

namespace {

// Both paths are relative to the server folder. They serve as keys in a case's scripts, and the
// same spelling appears in the lobby's error reports.
const char* const kFactions = "Scripts/FactionList.lua";
const char* const kLevels = "../../Media/Levels/LevelList.lua";

// The arguments are pasted in as Lua expressions, so a string needs its own quotes:
// Level("\"Solo\"", "1") sets Level_Name to "Solo" and Number_of_Players to 1. This also lets a
// case pass {} or a call to string.rep.
std::string Level(const std::string& name, const std::string& players)
{
    return "Level_Name = " + name + "\nNumber_of_Players = " + players + "\n";
}

struct ListCase {
    const char* name;
    // Scripts written over the content's lists (paths relative to the server folder).
    std::map<std::string, std::string> scripts;
    // The three expected results are independent: a broken faction list must leave the levels and
    // slots alone, and the other way round.
    std::vector<std::string> factions;
    std::vector<std::string> levels;
    size_t slots;
    // What standard error must say ("" when nothing).
    const char* reported;
};

// Tests are listed by the case's name.
void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

class LobbyLists : public LobbyFixture, public ::testing::WithParamInterface<ListCase> {
protected:
    // The lobby reads its lists in Init, so it must not start before a test has written its
    // scripts; each test here calls Init itself.
    bool StartLobbyInSetUp() const override { return false; }
};

TEST_P(LobbyLists, AreReadAsFarAsTheyAreSoundAndTheLobbyStillRuns)
{
    for (const auto& [path, text] : GetParam().scripts)
        tree_.Write(path, text);
    ::testing::internal::CaptureStderr();
    // Standard error is captured around Init alone, so the text compared below is what reading the
    // lists reported.
    lobby_.Init();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lobby_.GetFactions(), GetParam().factions);
    EXPECT_EQ(lobby_.GetLevelNames(), GetParam().levels);
    // The slot count comes from the first level offered, and is 0 when there is none.
    EXPECT_EQ(lobby_.GetPlayers().size(), GetParam().slots);
    // An empty expectation is strict and demands silence; otherwise the expected text need only
    // occur somewhere in the output.
    if (std::string(GetParam().reported).empty())
        EXPECT_EQ(errors, "");
    else
        EXPECT_NE(errors.find(GetParam().reported), std::string::npos) << errors;

    // Whatever the lists held, a client can still join and is answered.
    TestClient& client = NewClient();
    // This holds even with no slots at all, as in NoLevelListAtAll: being connected does not
    // depend on getting a slot.
    client.Register();
    EXPECT_TRUE(Pump([&] { return client.connected; }));
}

const std::string kTwoFactions = "factionList = { \"ROBOTS\", \"ZOMBIES\" }";
const std::vector<std::string> kContentFactions = {"ROBOTS", "ZOMBIES"};
const std::vector<std::string> kContentLevels = {"Ashen Crossing", "Rustmire Delta"};

// A bad entry costs only itself, while a list script that fails to run or sets no table costs the
// whole list: { "ROBOTS", 7, "ZOMBIES" } keeps two factions and reports factionList[2], counted
// from 1 as Lua does. Level scripts set globals, so the two inheritance cases check that a level
// without values of its own does not pick up those of the level read before it. The long name is
// cut from 300 letters to 40.
const ListCase kListCases[] = {
    {"TheContentsLists", {}, kContentFactions, kContentLevels, 2, ""},
    {"ThreeLevelsInListOrder",
     {{kLevels, "levelList = { \"c.lua\", \"a.lua\", \"b.lua\" }"},
      {"../../Media/Levels/a.lua", Level("\"Alpha\"", "2")},
      {"../../Media/Levels/b.lua", Level("\"Bravo\"", "2")},
      {"../../Media/Levels/c.lua", Level("\"Charlie\"", "2")}},
     kContentFactions,
     {"Charlie", "Alpha", "Bravo"},
     2,
     ""},
    {"AFactionThatIsNotAString",
     {{kFactions, "factionList = { \"ROBOTS\", 7, \"ZOMBIES\" }"}},
     kContentFactions,
     kContentLevels,
     2,
     "factionList[2] is a number, not a string"},
    {"AFactionScriptThatFailsToRun", {{kFactions, "factionList = { \"ROBOTS\""}}, {}, kContentLevels, 2,
     "the faction list \"Scripts/FactionList.lua\" failed to run"},
    {"NoFactionTable", {{kFactions, "factions = { \"ROBOTS\" }"}}, {}, kContentLevels, 2,
     "sets no table \"factionList\""},
    {"APlayerCountThatIsNotANumber",
     {{"../../Media/Levels/AshenCrossing.lua", Level("\"Ashen Crossing\"", "\"two\"")}},
     kContentFactions,
     {"Rustmire Delta"},
     2,
     "level \"../../Media/Levels/AshenCrossing.lua\" needs a number Number_of_Players"},
    {"ALevelNameThatIsNotAString",
     {{"../../Media/Levels/RustmireDelta.lua", Level("{}", "2")}},
     kContentFactions,
     {"Ashen Crossing"},
     2,
     "and a string Level_Name"},
    {"AMissingLevelDoesNotInheritTheLevelBeforeIt",
     {{kLevels, "levelList = { \"AshenCrossing.lua\", \"Missing.lua\" }"}},
     kContentFactions,
     {"Ashen Crossing"},
     2,
     "level \"../../Media/Levels/Missing.lua\" failed to run"},
    {"ALevelThatSetsNoNameDoesNotInheritTheNameBeforeIt",
     {{"../../Media/Levels/RustmireDelta.lua", "Number_of_Players = 2\n"}},
     kContentFactions,
     {"Ashen Crossing"},
     2,
     "RustmireDelta.lua\" needs"},
    {"ALevelEntryThatIsNotAString",
     {{kLevels, "levelList = { 12, \"RustmireDelta.lua\" }"}},
     kContentFactions,
     {"Rustmire Delta"},
     2,
     "levelList[1] is a number"},
    {"NoLevelListAtAll", {{kLevels, "-- nothing\n"}}, kContentFactions, {}, 0, "sets no table \"levelList\""},
    {"ALevelListThatFailsToRun", {{kLevels, "levelList = "}}, kContentFactions, {}, 0,
     "the level list \"../../Media/Levels/LevelList.lua\" failed to run"},
    {"SlotsFollowTheFirstLevel",
     {{kLevels, "levelList = { \"solo.lua\", \"AshenCrossing.lua\" }"},
      {"../../Media/Levels/solo.lua", Level("\"Solo\"", "1")}},
     kContentFactions,
     {"Solo", "Ashen Crossing"},
     1,
     ""},
    {"ALongLevelNameIsCut",
     {{"../../Media/Levels/AshenCrossing.lua", Level("string.rep(\"x\", 300)", "2")}},
     kContentFactions,
     {std::string(40, 'x'), "Rustmire Delta"},
     2,
     ""},
};

INSTANTIATE_TEST_SUITE_P(Scripts, LobbyLists, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyLists, MoreLevelsThanOnePayloadCarriesAreCutAndSaidSo)
{
    // The list is built as Lua source; the comma left after the last entry is allowed in a Lua
    // table.
    std::string list = "levelList = {";
    for (int i = 0; i < 15; ++i) {
        const std::string file = "L" + std::to_string(i) + ".lua";
        list += "\"" + file + "\",";
        tree_.Write("../../Media/Levels/" + file, Level("\"Level " + std::to_string(i) + "\"", "2"));
    }
    tree_.Write(kLevels, list + "}");
    ::testing::internal::CaptureStderr();
    lobby_.Init();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Of L0 to L14 the first twelve are kept, so the last name offered is Level 11 and the report
    // starts at L12.lua.
    EXPECT_EQ(lobby_.GetLevelNames().size(), 12u);
    EXPECT_EQ(lobby_.GetLevelNames().back(), "Level 11");
    EXPECT_NE(errors.find("\"L12.lua\" and the rest are not offered"), std::string::npos) << errors;
}

TEST_F(LobbyLists, ANewLobbyReadsItsListsAfreshAndKeepsNothingOfAnEarlierOne)
{
    // This first run leaves a good factionList behind in the Lua environment, a singleton that
    // outlives the lobby.
    lobby_.Init();
    ASSERT_EQ(lobby_.GetFactions(), kContentFactions);
    lobby_.Stop();
    // A script with a syntax error never runs, so it does not overwrite the old global. The new
    // lobby would show the earlier factions if it read that global regardless.
    tree_.Write(kFactions, "factionList = ");
    LobbyServer again;
    ::testing::internal::CaptureStderr();
    // The failure report is expected here, so it is captured and dropped.
    again.Init();
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(again.GetFactions().empty());
    again.Stop();
}

TEST_F(LobbyLists, WithoutASlotAJoiningClientIsAnsweredAndHoldsNone)
{
    tree_.Write(kLevels, "levelList = { \"solo.lua\" }");
    tree_.Write("../../Media/Levels/solo.lua", Level("\"Solo\"", "1"));
    lobby_.Init();
    TestClient& first = NewClient();
    TestClient& second = NewClient();
    first.Register();
    // The first client must be connected before the second registers, because the order decides
    // who gets id 0 and with it the only slot.
    ASSERT_TRUE(Pump([&] { return first.connected; }));
    second.Register();
    ASSERT_TRUE(Pump([&] { return second.connected; }));
    EXPECT_EQ(first.connection.GetClientId(), 0);
    // The second client gets an id although the single slot is taken, so a client id is not proof
    // of a slot.
    EXPECT_EQ(second.connection.GetClientId(), 1);
    ASSERT_EQ(lobby_.GetPlayers().size(), 1u);
    EXPECT_EQ(lobby_.GetPlayers()[0].clientId, 0);
    // The state of a one-player level has one record, which clients ignore.
    second.RequestLobby();
    // The second client's request is answered to everybody. Neither client asked for the state
    // before, so the first one's count is exactly 1.
    ASSERT_TRUE(Pump([&] { return second.initialized && first.Received("SV_LOBBY_STATE") == 1; }));
    EXPECT_TRUE(second.players.empty());
}

// The lists and the lobby state as the first client receives them, byte for byte.
class LobbyImages : public LobbyFixture {};

TEST_F(LobbyImages, ListsStateConnectAndServerInfoFollowTheirLayouts)
{
    TestClient& ann = JoinedClient();
    // The order of arrival is part of what is tested: connect, then the lists, then the state. The
    // check also guards the indexing below.
    ASSERT_GE(ann.arrived.size(), 3u);
    EXPECT_EQ(ann.arrived[0].GetType(), static_cast<uint8_t>(MessageIdOf("SV_CONNECT")));
    const auto image = [](const tessel::Packet& packet) {
        // Serializing a copy leaves the packet kept in the client's list untouched.
        tessel::Packet copy(packet);
        const uint8_t* bytes = copy.Serialize();
        return nettest::ToHex(bytes, copy.GetWireLength());
    };
    const auto expected = [](const std::string& kind, const std::string& payloadHex) {
        // Whole frames are compared, so the header, with slot byte 0, has to match as well as the
        // payload.
        const Bytes frame = TestClient::Frame(kind, lobbytest::Hex(payloadHex), 0);
        return nettest::ToHex(frame.data(), frame.size());
    };
    EXPECT_EQ(image(ann.arrived[0]), expected("SV_CONNECT", "00"));
    EXPECT_EQ(image(ann.arrived[1]),
              expected("SV_INITIALIZE_LOBBY",
                       "02 00 00 00 0E 41 73 68 65 6E 20 43 72 6F 73 73 69 6E 67 00 00 00 0E 52 75 73 74 6D 69 72 65 20 "
                       "44 65 6C 74 61 02 00 00 00 06 52 4F 42 4F 54 53 00 00 00 07 5A 4F 4D 42 49 45 53"));
    EXPECT_EQ(image(ann.arrived[2]),
              expected("SV_LOBBY_STATE",
                       "02 00 00 00 0E 41 73 68 65 6E 20 43 72 6F 73 73 69 6E 67 00 00 00 00 06 50 6C 61 79 65 72 00 00 "
                       "FF 00 00 00 05 45 6D 70 74 79 00 00"));

    ann.SendFrame("CL_REQUEST_SERVER_LIST", {});
    // Waiting for the count to reach 1 makes sure that the last packet to arrive is the answer,
    // which the next line relies on.
    ASSERT_TRUE(Pump([&] { return ann.Received("SV_SEND_SERVER_INFO") == 1; }));
    EXPECT_EQ(image(ann.arrived.back()),
              expected("SV_SEND_SERVER_INFO", "00 00 00 12 47 72 61 76 65 6C 6D 61 72 63 68 20 53 65 72 76 65 72"));

    // Ann has not chosen a name in this test, so her line goes out under the default name, Player,
    // and comes back to her too.
    ann.Chat("hi");
    ASSERT_TRUE(Pump([&] { return ann.chatLines.size() == 1; }));
    EXPECT_EQ(image(ann.arrived.back()), expected("CL_CHAT", "00 00 00 0B 3C 50 6C 61 79 65 72 3E 20 68 69"));
}

TEST(ContentLevelList, NamesTwoLevelsByBareFileName)
{
    lobbytest::LoadContentIds();
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    // This reads the list in the source folder and not a test's copy, so it checks the content
    // itself.
    const std::string script = std::string(GM_SOURCE_DIR) + "/content/Media/Levels/LevelList.lua";
    ASSERT_EQ(lua.DoFile(script), 0);
    // The list is read from the global that DoFile has just set, so the script has to run first.
    const std::vector<std::string> levels = ReadScriptStringList("levelList", script);
    ASSERT_EQ(levels.size(), 2u);
    // Clients accept only a bare file name of their own list as the level to load.
    const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    for (const std::string& file : levels) {
        // More than four characters means that something stands before the ending, and it keeps
        // the unsigned size() - 4 below from wrapping round.
        ASSERT_GT(file.size(), 4u) << file;
        EXPECT_EQ(file.substr(file.size() - 4), ".lua") << file;
        // The part before the ending may hold no dot, slash or space: "AshenCrossing.lua" leaves
        // "AshenCrossing" and passes, while a name with a folder in it fails.
        EXPECT_EQ(file.substr(0, file.size() - 4).find_first_not_of(plain), std::string::npos) << file;
    }
}

}  // namespace
