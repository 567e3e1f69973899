// What the client's kinds do with what the server sends: what reaches the sessions and the
// client's world, and which kinds go back to the server as empty echoes (and with what header).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ProtocolTestKit.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Protocol/ClStartGame.h"
#include "gravelmarch/Protocol/SvAssignHeroId.h"
#include "gravelmarch/Protocol/SvAttackOrder.h"
#include "gravelmarch/Protocol/SvCastIdSpell.h"
#include "gravelmarch/Protocol/SvCastPositionSpell.h"
#include "gravelmarch/Protocol/SvCastSpell.h"
#include "gravelmarch/Protocol/SvConnect.h"
#include "gravelmarch/Protocol/SvDefendOrder.h"
#include "gravelmarch/Protocol/SvDisconnect.h"
#include "gravelmarch/Protocol/SvGameInitialize.h"
#include "gravelmarch/Protocol/SvGameOver.h"
#include "gravelmarch/Protocol/SvInitializeLobby.h"
#include "gravelmarch/Protocol/SvLobbyState.h"
#include "gravelmarch/Protocol/SvMoveAttackOrder.h"
#include "gravelmarch/Protocol/SvMoveOrder.h"
#include "gravelmarch/Protocol/SvSendServerInfo.h"
#include "gravelmarch/Protocol/SvStopOrder.h"

using protocoltest::Arrived;
using protocoltest::ClientKinds;
using protocoltest::ExpectedImage;
using protocoltest::RecordingSessions;
using protocoltest::Show;
using protocoltest::WireImage;

namespace {

// One instance for the whole process: events and hooks left in it by one test would be seen by the
// next.
EventManager& Events()
{
    return tessel::Singleton<EventManager>::Instance();
}

// What the spell casting hook was asked.
struct Cast {
    // Filled by one of two hooks. A cast on a target leaves x and z at 0, while a cast at a
    // position has target -1 and sets positioned.
    int player;
    int spell;
    int target;
    float x;
    float z;
    bool positioned;
};

class ReceivedKinds : public ClientKinds {
protected:
    void SetUp() override
    {
        ClientKinds::SetUp();
        // Done here because each test in this file needs the server's messages to arrive over the
        // connection.
        Join();
        EventManager::SpellCasting casting;
        // Both hooks hold a pointer to this fixture and write to its list, so they must be taken
        // out before the fixture is destroyed.
        casting.castOnTarget = [this](int player, int spell, int target) {
            casts_.push_back({player, spell, target, 0.0f, 0.0f, false});
            return true;
        };
        casting.castAtPosition = [this](int player, int spell, const math::Vector3& at) {
            casts_.push_back({player, spell, -1, at.x, at.z, true});
            return true;
        };
        Events().SetSpellCasting(casting);
        Events().ClearEvents();
    }
    void TearDown() override
    {
        // Takes the hooks out while the fixture still exists. The base class then shuts the
        // handler down and clears the events.
        Events().SetSpellCasting({});
        ClientKinds::TearDown();
    }

public:
    std::vector<Cast> casts_;
    using ClientKinds::Add;
    using ClientKinds::sessions_;
};

// The values of the one posted event, read back as the world reads them.
struct Posted {
    std::string type;
    int a;
    std::string b;  // an int as text, or "(x,y,z)"
    int c;
};

// Gives number and vector values one text form, so a row can state its event as a plain string. A
// value that is not a number is read as a vector, and to_string writes six decimals: 1.5 becomes
// "1.500000".
std::string ValueText(const luabind::object& value)
{
    if (luabind::type(value) == LUA_TNUMBER)
        return std::to_string(Event::ToInt(value));
    const math::Vector3 v = Event::ToVector(value);
    return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
}

struct EchoCase {
    const char* name;
    const char* kind;
    // The payload only, in hex. Arrived puts the header in front of it.
    const char* payload;
    // A function and not a finished kind, because the table exists before any fixture does and
    // some kinds need that fixture's sessions.
    std::function<std::unique_ptr<ClientMessage>(RecordingSessions&)> make;
    bool echoed;
    // The event the kind posts into the client's world ("" when none).
    const char* eventType;
    const char* eventValues;  // "a b c" as ValueText gives them
    // How many times a spell hook must have been called. Casts go through the hooks and post no
    // event.
    int casts;
};

// Tests are listed by the case's name.
void PrintTo(const EchoCase& c, std::ostream* out)
{
    *out << c.name;
}

class OrderKindsFromTheServer : public ReceivedKinds, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(OrderKindsFromTheServer, ActOnTheWorldAndEchoEmptyWhereTheKindDoes)
{
    const EchoCase& c = GetParam();
    Add(c.make(sessions_));
    // Returns after the kind has been run, so its events and casts can be read at once. Only the
    // echo still has to cross the socket.
    DeliverToClient(Arrived(c.kind, c.payload));
    if (c.echoed) {
        // Empty, with the header the kind's packet had: never sent before, so timestamp 0.
        EXPECT_EQ(Show(WireImage(NextAtServer())), Show(ExpectedImage(c.kind, 0xFF, 0, "")));
    }
    // Runs for each row: after an echo it shows there was just one, and for a kind that does not
    // echo it shows there was none.
    EXPECT_TRUE(NothingMoreAtServer());

    const auto& posted = Events().GetPostedEvents();
    if (std::string(c.eventType).empty()) {
        EXPECT_TRUE(posted.empty());
    } else {
        ASSERT_EQ(posted.size(), 1u);
        // The number of an event type comes from the content scripts, so the table names the
        // global and the value is looked up here.
        EXPECT_EQ(posted.front().type, tessel::GetLuaInt(c.eventType));
        EXPECT_EQ(ValueText(posted.front().a) + " " + ValueText(posted.front().b) + " " + ValueText(posted.front().c),
                  c.eventValues);
    }
    EXPECT_EQ(static_cast<int>(casts_.size()), c.casts);
}

// For kinds that are built without a session. The argument is there only so that it fits the
// table's function type.
template <class Kind>
std::unique_ptr<ClientMessage> Make(RecordingSessions&)
{
    return std::make_unique<Kind>();
}

// The integers and floats are four bytes each, highest first: 3F C0 00 00 is 1.5 and C0 00 00 00
// is -2. The wire carries x and z only, so the height in the expected event is 0. The final 99 of
// the attack and move rows is not in their payloads, whereas Defend sends its third value, 2.
const EchoCase kEchoCases[] = {
    {"Attack", "SV_ATTACK_ORDER", "00 00 00 05 00 00 00 09", Make<SvAttackOrder>, true, "ATTACK_ORDER", "5 9 99", 0},
    {"Defend", "SV_DEFEND_ORDER", "00 00 00 05 00 00 00 07 00 00 00 02", Make<SvDefendOrder>, true, "DEFEND_ORDER",
     "5 7 2", 0},
    {"Move", "SV_MOVE_ORDER", "00 00 00 05 3F C0 00 00 C0 00 00 00", Make<SvMoveOrder>, true, "MOVE_ORDER",
     "5 (1.500000,0.000000,-2.000000) 99", 0},
    {"MoveAttack", "SV_MOVE_ATTACK_ORDER", "00 00 00 05 3F C0 00 00 C0 00 00 00", Make<SvMoveAttackOrder>, true,
     "MOVE_ATTACK_ORDER", "5 (1.500000,0.000000,-2.000000) 99", 0},
    {"StopHasNoLocalEffect", "SV_STOP_ORDER", "00 00 00 05", Make<SvStopOrder>, true, "", "", 0},
    {"CastSpell", "SV_CAST_SPELL", "00 00 00 01 00 00 00 09 00 00 00 03", Make<SvCastSpell>, true, "", "", 1},
    {"CastIdSpellIsNotEchoed", "SV_CAST_ID_SPELL", "00 00 00 01 00 00 00 09 00 00 00 03", Make<SvCastIdSpell>, false,
     "", "", 1},
    {"CastPositionSpellIsNotEchoed", "SV_CAST_POSITION_SPELL", "00 00 00 01 40 00 00 00 40 80 00 00 00 00 00 03",
     Make<SvCastPositionSpell>, false, "", "", 1},
    {"GameInitialize", "SV_GAME_INITIALIZE", "01 00 00 00 11 41 73 68 65 6E 43 72 6F 73 73 69 6E 67 2E 6C 75 61",
     [](RecordingSessions& s) -> std::unique_ptr<ClientMessage> { return std::make_unique<SvGameInitialize>(&s); },
     true, "", "", 0},
};

// GoogleTest accepts only letters, digits and underscores in these names, so the names in the
// table have no spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, OrderKindsFromTheServer, ::testing::ValuesIn(kEchoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReceivedKinds, AnEchoThroughTheKindsOwnSendKeepsItsOldTimestampAndOneThroughTheHandlerIsStamped)
{
    // The two kinds send their echo in different ways, which only the timestamp shows: the attack
    // order goes out by its own send, the move attack order through the handler.
    Add(std::make_unique<SvAttackOrder>());
    Add(std::make_unique<SvMoveAttackOrder>());
    // Moves the clock away from 0. Without this both echoes would carry 0 and the two ways could
    // not be told apart.
    clock_.StepSeconds(1.5);
    DeliverToClient(Arrived("SV_ATTACK_ORDER", "00 00 00 05 00 00 00 09"));
    EXPECT_EQ(NextAtServer().GetTimestamp(), 0.0f);  // never sent through the handler
    DeliverToClient(Arrived("SV_MOVE_ATTACK_ORDER", "00 00 00 05 3F C0 00 00 C0 00 00 00"));
    EXPECT_FLOAT_EQ(NextAtServer().GetTimestamp(), 1.5f);
}

TEST_F(ReceivedKinds, CastsReachTheSpellHookWithTheirFields)
{
    Add(std::make_unique<SvCastIdSpell>());
    Add(std::make_unique<SvCastPositionSpell>());
    // The target comes before the spell on the wire: player 1, target 9, spell 3.
    DeliverToClient(Arrived("SV_CAST_ID_SPELL", "00 00 00 01 00 00 00 09 00 00 00 03"));
    // Here the position stands between player and spell. 40 00 00 00 is 2 and 40 80 00 00 is 4, so
    // the cast is by player 0 at x 2, z 4 with spell 5.
    DeliverToClient(Arrived("SV_CAST_POSITION_SPELL", "00 00 00 00 40 00 00 00 40 80 00 00 00 00 00 05"));
    ASSERT_EQ(casts_.size(), 2u);
    EXPECT_EQ(casts_[0].player, 1);
    EXPECT_EQ(casts_[0].spell, 3);
    EXPECT_EQ(casts_[0].target, 9);
    EXPECT_TRUE(casts_[1].positioned);
    EXPECT_EQ(casts_[1].player, 0);
    EXPECT_EQ(casts_[1].spell, 5);
    EXPECT_EQ(casts_[1].x, 2.0f);
    EXPECT_EQ(casts_[1].z, 4.0f);
}

TEST_F(ReceivedKinds, CastsWithoutASpellManagerDoNothing)
{
    // Replaces the hooks set up by the fixture with empty ones. The message still arrives and is
    // dispatched, so the kind has to get by with nothing to call.
    Events().SetSpellCasting({});
    Add(std::make_unique<SvCastIdSpell>());
    DeliverToClient(Arrived("SV_CAST_ID_SPELL", "00 00 00 01 00 00 00 09 00 00 00 03"));
    EXPECT_TRUE(casts_.empty());
}

TEST_F(ReceivedKinds, GameInitializeHandsPlayerAndLevelToTheSession)
{
    Add(std::make_unique<SvGameInitialize>(&sessions_));
    // One byte for the player, then the level's script name with its length, 11 in hex, which is
    // 17 characters.
    DeliverToClient(Arrived("SV_GAME_INITIALIZE", "01 00 00 00 11 41 73 68 65 6E 43 72 6F 73 73 69 6E 67 2E 6C 75 61"));
    EXPECT_EQ(sessions_.playerId, 1);
    EXPECT_EQ(sessions_.levelName, "AshenCrossing.lua");
}

TEST_F(ReceivedKinds, ConnectGivesTheClientItsIdAndTellsTheConnector)
{
    // Starts from -1, so the id 1 found afterwards can only have come from the message.
    client_.SetClientId(-1);
    const auto typed = client_.GetAddress();
    // One object is passed in both roles. The two counters, connected and joined, tell which of
    // them was called.
    Add(std::make_unique<SvConnect>(&sessions_, &sessions_));
    DeliverToClient(Arrived("SV_CONNECT", "01"));
    EXPECT_EQ(client_.GetClientId(), 1);
    EXPECT_EQ(sessions_.connected, 1);
    EXPECT_EQ(sessions_.joined, 0);  // the connector is told, not the browser
    // The answer came on the stream: the address typed for the connect stays.
    EXPECT_EQ(client_.GetAddress(), typed);
}

TEST_F(ReceivedKinds, ConnectWithANegativeIdKeepsTheIdButStillConnects)
{
    // A valid id is set beforehand to show that FF, read as -1, does not overwrite it, although
    // the connector is still told.
    client_.SetClientId(0);
    Add(std::make_unique<SvConnect>(&sessions_));
    DeliverToClient(Arrived("SV_CONNECT", "FF"));
    EXPECT_EQ(client_.GetClientId(), 0);
    EXPECT_EQ(sessions_.connected, 1);
}

TEST_F(ReceivedKinds, ConnectWithoutAConnectorTellsTheBrowser)
{
    // The connector comes first and is used when there is one. With null in its place the news
    // goes to the browser.
    Add(std::make_unique<SvConnect>(nullptr, &sessions_));
    DeliverToClient(Arrived("SV_CONNECT", "00"));
    EXPECT_EQ(sessions_.joined, 1);
}

struct LobbyStateCase {
    const char* name;
    const char* payload;
    // False means the message must leave the session exactly as it was.
    bool applied;
};

// Tests are listed by the case's name.
void PrintTo(const LobbyStateCase& c, std::ostream* out)
{
    *out << c.name;
}

class LobbyStateCounts : public ReceivedKinds, public ::testing::WithParamInterface<LobbyStateCase> {};

TEST_P(LobbyStateCounts, OnlyTwoOrMoreSlotsReplaceTheLevelAndThePlayers)
{
    // A marker that no payload contains, so an untouched level name can be told from one that was
    // replaced.
    sessions_.selectedMap = "before";
    Add(std::make_unique<SvLobbyState>(&sessions_));
    DeliverToClient(Arrived("SV_LOBBY_STATE", GetParam().payload));
    // Counts the calls, since a list that was never set and one that was set to nothing would both
    // be empty.
    EXPECT_EQ(sessions_.playerLists, GetParam().applied ? 1 : 0);
    EXPECT_EQ(sessions_.selectedMap, GetParam().applied ? "Ashen Crossing" : "before");
    if (GetParam().applied) {
        EXPECT_EQ(sessions_.selectedPlayers, 2);
        ASSERT_EQ(sessions_.players.size(), 2u);
        EXPECT_EQ(sessions_.players[0], (LobbyPlayer{"Ann", 0, 1, 1}));
        EXPECT_EQ(sessions_.players[1], LobbyPlayer{});
    }
    // The lobby state is only taken in: it is not echoed, whether it was applied or not.
    EXPECT_TRUE(NothingMoreAtServer());
}

// The row for one slot holds a complete record, so it is turned down for its count and not for
// missing bytes. C8 is 200 and reads as -56, which is also below two.
INSTANTIATE_TEST_SUITE_P(
    Counts, LobbyStateCounts,
    ::testing::Values(LobbyStateCase{"Zero", "00 00 00 00 0E 41 73 68 65 6E 20 43 72 6F 73 73 69 6E 67", false},
                      LobbyStateCase{"One", "01 00 00 00 0E 41 73 68 65 6E 20 43 72 6F 73 73 69 6E 67 00 00 00 00 03 "
                                            "41 6E 6E 01 01",
                                     false},
                      LobbyStateCase{"Two", "02 00 00 00 0E 41 73 68 65 6E 20 43 72 6F 73 73 69 6E 67 00 00 00 00 03 "
                                            "41 6E 6E 01 01 FF 00 00 00 05 45 6D 70 74 79 00 00",
                                     true},
                      LobbyStateCase{"TwoHundredReadsNegative",
                                     "C8 00 00 00 0E 41 73 68 65 6E 20 43 72 6F 73 73 69 6E 67", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReceivedKinds, InitializeLobbyFillsTheListsAndAsksForTheLobbyState)
{
    Add(std::make_unique<SvInitializeLobby>(&sessions_));
    // Registered as well because the request for the state goes out under this kind's id.
    Add(std::make_unique<SvLobbyState>(&sessions_));
    // Two level names with their lengths, then 02 and two faction names. The lists reach the
    // session one name at a time, in the order of the payload.
    DeliverToClient(Arrived("SV_INITIALIZE_LOBBY",
                            "02 00 00 00 0E 41 73 68 65 6E 20 43 72 6F 73 73 69 6E 67 00 00 00 0E 52 75 73 74 6D 69 72 "
                            "65 20 44 65 6C 74 61 02 00 00 00 06 52 4F 42 4F 54 53 00 00 00 07 5A 4F 4D 42 49 45 53"));
    EXPECT_EQ(sessions_.mapNames, (std::vector<std::string>{"Ashen Crossing", "Rustmire Delta"}));
    EXPECT_EQ(sessions_.factionNames, (std::vector<std::string>{"ROBOTS", "ZOMBIES"}));
    EXPECT_TRUE(sessions_.lobbyInitialized);
    // The request is the lobby state kind with an empty payload. It is the client's next message,
    // and NextAtServer also checks that it came alone.
    EXPECT_EQ(Show(WireImage(NextAtServer())), Show(ExpectedImage("SV_LOBBY_STATE", 0xFF, 0, "")));
}

TEST_F(ReceivedKinds, ServerInfoListsTheServerWithTheAddressItAnsweredFrom)
{
    Add(std::make_unique<SvSendServerInfo>(&sessions_));
    DeliverToClient(Arrived("SV_SEND_SERVER_INFO", "00 00 00 04 48 6F 73 74"));
    EXPECT_EQ(sessions_.serverNames, (std::vector<std::string>{"Host"}));
    // The name goes to two places: the browser session and the client connection's own list of
    // servers.
    ASSERT_EQ(client_.GetServerCount(), 1u);
    EXPECT_EQ(client_.GetServer(0).name, "Host");
}

struct GameByteCase {
    const char* name;
    const char* kind;
    const char* payload;
    // A function and not an expected number, because the rows look at different fields of the
    // session.
    std::function<void(const RecordingSessions&)> check;
};

// Tests are listed by the case's name.
void PrintTo(const GameByteCase& c, std::ostream* out)
{
    *out << c.name;
}

class GameKindsFromTheServer : public ReceivedKinds, public ::testing::WithParamInterface<GameByteCase> {};

TEST_P(GameKindsFromTheServer, HandTheirByteToTheGameSession)
{
    // Both kinds are registered for each row, and the id in the header alone picks the one that
    // acts.
    Add(std::make_unique<SvAssignHeroId>(&sessions_));
    Add(std::make_unique<SvGameOver>(&sessions_));
    DeliverToClient(Arrived(GetParam().kind, GetParam().payload));
    GetParam().check(sessions_);
    EXPECT_TRUE(NothingMoreAtServer());
}

// The hero id is a signed byte, so FE is 254 - 256 = -2.
INSTANTIATE_TEST_SUITE_P(
    Bytes, GameKindsFromTheServer,
    ::testing::Values(
        GameByteCase{"HeroId", "SV_ASSIGN_HERO_ID", "05", [](const auto& s) { EXPECT_EQ(s.heroId, 5); }},
        GameByteCase{"HeroIdReadsSigned", "SV_ASSIGN_HERO_ID", "FE", [](const auto& s) { EXPECT_EQ(s.heroId, -2); }},
        GameByteCase{"Won", "SV_GAME_OVER", "01",
                     [](const auto& s) {
                         EXPECT_TRUE(s.gameOver);
                         EXPECT_TRUE(s.won);
                     }},
        GameByteCase{"Lost", "SV_GAME_OVER", "00",
                     [](const auto& s) {
                         // The session starts with won false, so only gameOver proves that the
                         // losing message was handled at all.
                         EXPECT_TRUE(s.gameOver);
                         EXPECT_FALSE(s.won);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReceivedKinds, TheServersStartSetsTheLobbysFlagAndWithoutALobbyDoesNothing)
{
    Add(std::make_unique<ClStartGame>(&sessions_));
    // The id is that of the client's own message. Arriving from the server it has no payload and
    // is not sent back.
    DeliverToClient(Arrived("CL_START_GAME", ""));
    EXPECT_TRUE(sessions_.gameStarted);
    EXPECT_TRUE(NothingMoreAtServer());

    // Reset by hand, or the flag left over from the first half would hide what the second one
    // does.
    sessions_.gameStarted = false;
    // Takes the place of the kind registered above under the same id. If the first one were still
    // called, the flag would turn true again.
    Add(std::make_unique<ClStartGame>());  // the game registry's: no lobby
    DeliverToClient(Arrived("CL_START_GAME", ""));
    EXPECT_FALSE(sessions_.gameStarted);
}

TEST_F(ReceivedKinds, DisconnectFromTheServerForgetsItsAddress)
{
    Add(std::make_unique<SvDisconnect>());
    DeliverToClient(Arrived("SV_DISCONNECT", ""));
    // A default address is what the connection holds when it knows no server. SetUp had given it
    // the loopback address and port, so the change is visible.
    EXPECT_EQ(client_.GetAddress(), tessel::Connection::Address{});
}

TEST_F(ReceivedKinds, KindsWithoutTheirSessionIgnoreWhatArrives)
{
    // Built without a session, so the pointer is null. The lobby state kind gets no message here,
    // but it is present in case a request for the state were made.
    Add(std::make_unique<SvLobbyState>());
    Add(std::make_unique<SvInitializeLobby>());
    Add(std::make_unique<SvGameInitialize>());
    // One level called "A" and no factions. With a session this would be answered with a request
    // for the lobby state, and without one nothing may be sent.
    DeliverToClient(Arrived("SV_INITIALIZE_LOBBY", "01 00 00 00 01 41 00"));
    DeliverToClient(Arrived("SV_GAME_INITIALIZE", "01 00 00 00 01 41"));
    // The game start is not echoed either when there is no session, unlike in the table of echoing
    // kinds above.
    EXPECT_TRUE(NothingMoreAtServer());
}

}  // namespace
