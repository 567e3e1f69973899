// The game server of one match over loopback: the start handshake, telling players they won or
// lost, lost clients, the level's objects spawned from its object map, and nobody joining a match
// that runs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MatchKit.h"
#include "core/LuaLookup.h"
#include "core/Network/Network.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/StateLobby.h"
#include "gravelmarch/Protocol/LobbyPlayer.h"
#include "tests/support/WaitUntil.h"

using math::Vector3;
using matchtest::ByteOf;
using matchtest::Bytes;
using matchtest::IntBytes;
using matchtest::Concat;
using matchtest::RawClient;

namespace {

// Tests with two players begin with StartTwoPlayers; those about an empty, half-filled or failing
// session build it themselves, so the fixture starts nothing on its own.
class GameServerMatch : public matchtest::MatchFixture {
protected:
    // Peer slots go out in the order of joining, so Client(0) speaks for player 0 and owns hero0_,
    // and Client(1) speaks for player 1 and owns hero1_. The heroes are placed by hand, without an
    // object map, and their ids are kept for the handshake test.
    void StartTwoPlayers()
    {
        Join();
        Join();
        game_.InitSession();
        hero0_ = AddHero(0, Vector3(5, 0, 5))->GetObjectID();
        hero1_ = AddHero(1, Vector3(-5, 0, -5))->GetObjectID();
    }

    // The settling matters most for the checks that nothing was sent: without it a count of 0
    // could just mean that the answer was still under way.
    void Send(std::size_t client, const std::string& kind, const Bytes& payload)
    {
        Client(client).SendFrame(kind, payload);
        Settle();
    }

    // Both stay -1 until StartTwoPlayers has run. The handshake test compares them as single
    // bytes, so it relies on small ids.
    int hero0_ = -1;
    int hero1_ = -1;
};

TEST_F(GameServerMatch, EachClientIsAnsweredWithItsOwnIdAndTheLevel)
{
    StartTwoPlayers();
    // The request carries one byte, the id of the client that asks, and the server holds it
    // against the slot the frame came from.
    Send(1, "CL_GAME_INITIALIZE", ByteOf(1));
    ASSERT_EQ(Client(1).Count("SV_GAME_INITIALIZE"), 1);
    // The fields must be read in the order they were written: first the client id as one byte,
    // then the level file as a string.
    tessel::Packet answer = Client(1).Of("SV_GAME_INITIALIZE").front();
    EXPECT_EQ(answer.ReadByte(), 1);
    EXPECT_EQ(answer.ReadString(), "AshenCrossing.lua");
    EXPECT_EQ(Client(0).Count("SV_GAME_INITIALIZE"), 0) << "only the asking client is answered";

    // Another client's id is nobody's business but that client's.
    Send(0, "CL_GAME_INITIALIZE", ByteOf(1));
    // As a signed byte 0xFF is -1, an id that belongs to no slot. Client 1's count staying at 1
    // shows that the refused requests were not answered to the named client either.
    Send(0, "CL_GAME_INITIALIZE", ByteOf(0xFF));
    EXPECT_EQ(Client(0).Count("SV_GAME_INITIALIZE"), 0);
    EXPECT_EQ(Client(1).Count("SV_GAME_INITIALIZE"), 1);
}

TEST_F(GameServerMatch, TheMatchStartsOnceEveryClientHasLoadedAndOnlyOnce)
{
    StartTwoPlayers();
    // A client reports that it has loaded by echoing the message with no payload. The second echo
    // from the same client must not stand in for the other one, so the server has to know who has
    // echoed and not just how many echoes came.
    Send(0, "SV_GAME_INITIALIZE", {});
    Send(0, "SV_GAME_INITIALIZE", {});
    EXPECT_EQ(Client(0).Count("GAMESTATE_UPDATE"), 0) << "one client echoing twice started the match";
    EXPECT_EQ(Client(1).Count("GAMESTATE_UPDATE"), 0);

    // This is the first echo of client 1 and completes the set, so the start goes out to both
    // clients and not only to the one that echoed last.
    Send(1, "SV_GAME_INITIALIZE", {});
    for (std::size_t client = 0; client < 2; ++client) {
        ASSERT_GE(Client(client).Count("GAMESTATE_UPDATE"), 1) << "client " << client << " got no first snapshot";
        ASSERT_EQ(Client(client).Count("SV_ASSIGN_HERO_ID"), 1);
        // The hero id comes after the first snapshot.
        const std::vector<tessel::Packet>& arrived = Client(client).arrived;
        // No tick runs in this test, so no later snapshot can follow and the hero id has to be the
        // very last message.
        EXPECT_EQ(arrived.back().GetType(), static_cast<std::uint8_t>(MessageIdOf("SV_ASSIGN_HERO_ID")));
    }
    EXPECT_EQ(RawClient::PayloadOf(Client(0).Of("SV_ASSIGN_HERO_ID").front()), ByteOf(hero0_));
    EXPECT_EQ(RawClient::PayloadOf(Client(1).Of("SV_ASSIGN_HERO_ID").front()), ByteOf(hero1_));

    // The count is taken as a baseline because the start may send more than one snapshot; what
    // matters is that late echoes add none.
    const int snapshots = Client(0).Count("GAMESTATE_UPDATE");
    Send(1, "SV_GAME_INITIALIZE", {});
    Send(0, "SV_GAME_INITIALIZE", {});
    EXPECT_EQ(Client(0).Count("GAMESTATE_UPDATE"), snapshots) << "a later echo started it again";
    EXPECT_EQ(Client(0).Count("SV_ASSIGN_HERO_ID"), 1);
}

// SetUp names two players, yet one client is connected, so its echo alone starts the match. With
// no hero added for player 0, the id byte is 0xFF, which tells the client it has none.
TEST_F(GameServerMatch, APlayerWithoutAHeroIsSentNoHero)
{
    Join();
    game_.InitSession();
    Send(0, "SV_GAME_INITIALIZE", {});
    ASSERT_EQ(Client(0).Count("SV_ASSIGN_HERO_ID"), 1);
    EXPECT_EQ(RawClient::PayloadOf(Client(0).Of("SV_ASSIGN_HERO_ID").front()), ByteOf(0xFF));
}

TEST_F(GameServerMatch, GameOverTellsTheOneClientItNamesTheSingleByteOfTheOutcome)
{
    StartTwoPlayers();
    // The payload handed to the handler has two bytes, the client and the outcome. The client's id
    // is used up in picking the receiver, so one byte travels on: 1 for won, as against 0 for
    // lost.
    tessel::PacketBuffer payload;
    payload.WriteByte(1);
    payload.WriteByte(1);
    ASSERT_TRUE(game_.GetHandler()->SendPayload(MessageIdOf("SV_GAME_OVER"), payload));
    Settle();
    ASSERT_EQ(Client(1).Count("SV_GAME_OVER"), 1);
    EXPECT_EQ(RawClient::PayloadOf(Client(1).Of("SV_GAME_OVER").front()), ByteOf(1));
    EXPECT_EQ(Client(0).Count("SV_GAME_OVER"), 0);
}

TEST_F(GameServerMatch, AFallenMainBaseTellsTheLoserFirstAndThenTheWinner)
{
    StartTwoPlayers();
    // The base belongs to player 0, so its fall makes client 0 the loser with outcome 0 and client
    // 1 the winner with outcome 1.
    const int base0 = World().AddObject(Type("ROBOT_BASE"), 0, Vector3(100, 0, 100), -1);
    World().AddObject(Type("ZOMBIE_BASE"), 1, Vector3(-100, 0, -100), -1);
    // The fall is reported through the event alone; nothing here takes the base out of the world.
    // The messages are looked for after one tick has run.
    Events().SendEvent(tessel::GetLuaInt("DESTROY_OBJECT"), Event::Value(base0), Event::Filler(), Event::Filler());
    game_.Tick(1.0f / 60.0f);
    Settle();
    ASSERT_EQ(Client(0).Count("SV_GAME_OVER"), 1);
    EXPECT_EQ(RawClient::PayloadOf(Client(0).Of("SV_GAME_OVER").front()), ByteOf(0));
    ASSERT_EQ(Client(1).Count("SV_GAME_OVER"), 1);
    EXPECT_EQ(RawClient::PayloadOf(Client(1).Of("SV_GAME_OVER").front()), ByteOf(1));
    // The match goes on until the players leave.
    EXPECT_FALSE(game_.IsOver());
    // Each client leaves under its own id, since a leave in another's name is ignored. The match
    // is over only after the tick that finds nobody connected.
    Send(0, "CL_DISCONNECT", ByteOf(0));
    Send(1, "CL_DISCONNECT", ByteOf(1));
    game_.Tick(1.0f / 60.0f);
    EXPECT_TRUE(game_.IsOver());
}

TEST_F(GameServerMatch, OneOfTwoClientsLostTellsTheOtherItWonOnceAndEndsTheMatch)
{
    StartTwoPlayers();
    // Closing the connection without a CL_DISCONNECT makes this a loss and not a leave, and a loss
    // hands the win to the client that remains. Pump drops the lost client as soon as the game
    // server's poll reports one.
    Client(0).connection.Close();
    ASSERT_TRUE(Pump([&] { return Client(1).Count("SV_GAME_OVER") > 0; }));
    // Pump stops at the first SV_GAME_OVER, so the extra polling is what would bring a second one
    // to light.
    Settle();
    ASSERT_EQ(Client(1).Count("SV_GAME_OVER"), 1);
    EXPECT_EQ(RawClient::PayloadOf(Client(1).Of("SV_GAME_OVER").front()), ByteOf(1));
    // No tick has run here: dropping one of two clients ends the match by itself.
    EXPECT_TRUE(game_.IsOver());
    EXPECT_EQ(Server().GetPeerState(0), tessel::PeerState::Free) << "the lost client's slot is freed";
}

TEST_F(GameServerMatch, TwoClientsLostTogetherTellNobodyAndTheNextTickEndsTheMatch)
{
    StartTwoPlayers();
    Client(0).connection.Close();
    Client(1).connection.Close();
    // The game server is polled directly and not through Pump, which would drop the first lost
    // client at once. The second could then still count as connected and be told that it had won.
    // Waiting until both slots are Lost puts them into a single drop.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        game_.Poll();
        return Server().GetPeerState(0) == tessel::PeerState::Lost && Server().GetPeerState(1) == tessel::PeerState::Lost;
    }));
    game_.DropLostClients();
    EXPECT_FALSE(game_.IsOver());
    EXPECT_EQ(Server().GetConnectedCount(), 0);
    // With both gone there is no winner to tell, so the drop leaves the match running and the tick
    // ends it for want of connected players.
    game_.Tick(1.0f / 60.0f);
    EXPECT_TRUE(game_.IsOver());
}

TEST_F(GameServerMatch, ALeavingClientIsOnlyDisconnected)
{
    StartTwoPlayers();
    Send(0, "CL_DISCONNECT", ByteOf(1));  // not its own id
    EXPECT_EQ(Server().GetConnectedCount(), 2);
    // Leaving frees the slot but decides nothing: the other player gets no outcome, and the tick
    // goes on because one client is still connected.
    Send(0, "CL_DISCONNECT", ByteOf(0));
    EXPECT_EQ(Server().GetConnectedCount(), 1);
    EXPECT_EQ(Client(1).Count("SV_GAME_OVER"), 0);
    game_.Tick(1.0f / 60.0f);
    EXPECT_FALSE(game_.IsOver());
}

TEST_F(GameServerMatch, NobodyJoinsAMatchThatRuns)
{
    StartTwoPlayers();
    // Client 0 leaves first, so the late connection is turned away although a slot has become
    // free.
    Send(0, "CL_DISCONNECT", ByteOf(0));
    ASSERT_EQ(Server().GetConnectedCount(), 1);
    // This client is kept out of Join, which accepts connections on the server itself. Here the
    // game server's own poll must deal with the newcomer.
    RawClient late;
    late.connection.SetAddress(platform::net::Address{platform::net::kLoopbackIp, port_});
    // Connecting succeeds even for an unwanted client, because the system completes the TCP
    // handshake for a listening socket. The refusal shows only when the stream closes and the
    // client's Poll turns false.
    ASSERT_TRUE(late.connection.Connect());
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        game_.Poll();
        return !late.Poll();
    })) << "the late connection was not closed";
    EXPECT_EQ(Server().GetConnectedCount(), 1);
}

TEST_F(GameServerMatch, WithNoPlayerConnectedTheTickEndsTheMatch)
{
    // No client has joined, and the tick passes no time at all, so the end depends on the
    // connected count and not on a clock.
    game_.InitSession();
    EXPECT_FALSE(game_.IsOver());
    game_.Tick(0.0f);
    EXPECT_TRUE(game_.IsOver());
}

TEST_F(GameServerMatch, ALevelThatDoesNotLoadEndsTheMatchBeforeItBegins)
{
    // A client is connected and no tick runs, so the match can't be ending for lack of players;
    // the level that failed to load is the only cause left.
    Join();
    game_.SetLevelFile("NoSuchLevel.lua");
    game_.Init();
    EXPECT_TRUE(game_.IsOver());
    EXPECT_TRUE(World().GetObjects().empty());
}

using Entry = tessel::Environment::ObjectMapEntry;

// Owners in the map count from 1, so owner 1 is player 0. Each entry gets its own x, by which the
// test recognises the spawned object, and the flag is non-zero unless a test asks for 0.
Entry At(float x, char code, int owner, std::uint16_t flag = 3)
{
    Entry entry;
    entry.x = x;
    entry.z = -x;
    entry.code = code;
    entry.owner = owner;
    entry.flag = flag;
    return entry;
}

TEST_F(GameServerMatch, TheObjectMapSpawnsTheFactionsTypesInMapOrder)
{
    // Player 0 plays faction 0, the robots, and player 1 plays faction 1, the zombies. At(3, 'F',
    // 1) therefore becomes player 0's ROBOT_NAUTILUS at x 3, and At(4, 'F', 2) player 1's
    // ZOMBIE_IMP at x 4.
    game_.SetPlayers({{0, 0}, {1, 1}});
    const std::vector<Entry> map = {
        At(1, 'I', 1), At(2, 'I', 2),                      // the heroes first
        At(3, 'F', 1), At(4, 'F', 2), At(5, 'G', 1), At(6, 'G', 2), At(7, 'H', 1), At(8, 'H', 2),
        At(9, 'J', 1), At(10, 'J', 2), At(11, 'L', 1), At(12, 'L', 2),
        At(13, 'K', 2), At(14, 'M', 1),                    // the same for every faction
        At(15, 'K', 255),                                   // neutral
        At(16, 'E', 1), At(17, 'N', 1),                    // no such codes
        At(18, 'H', 0), At(19, 'H', 1, 0),                 // no owner, no flag
    };
    game_.SpawnObjects(map);
    struct Expected {
        const char* type;
        int player;
        float x;
    };
    // The map has 19 entries and the last four spawn nothing, which leaves 15 objects. Owner 255
    // turns into player -1, the neutral one.
    const std::vector<Expected> expected = {
        {"ROBOT_QUADE", 0, 1},     {"ZOMBIE_KAI", 1, 2},      {"ROBOT_NAUTILUS", 0, 3}, {"ZOMBIE_IMP", 1, 4},
        {"ROBOT_GUNNER", 0, 5},    {"ZOMBIE_FLINGER", 1, 6},  {"ROBOT_SCRAPPER", 0, 7}, {"ZOMBIE_BRAWLER", 1, 8},
        {"ROBOT_CRAWLER", 0, 9},   {"ZOMBIE_MAGGOT", 1, 10},  {"ROBOT_BASE", 0, 11},    {"ZOMBIE_BASE", 1, 12},
        {"ENERGY_NODE", 1, 13},    {"POWER_CELL", 0, 14},     {"ENERGY_NODE", -1, 15},
    };
    // The sizes must agree before the loop, which uses the index into the expected list as the
    // object id.
    ASSERT_EQ(World().GetObjects().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const IBaseObject* object = World().AccessObject(static_cast<int>(i));
        ASSERT_NE(object, nullptr) << "ids follow the map: no object " << i;
        EXPECT_EQ(object->GetObjectType(), Type(expected[i].type)) << i;
        EXPECT_EQ(object->GetPlayerID(), expected[i].player) << i;
        EXPECT_FLOAT_EQ(World().GetObjectPosition(static_cast<int>(i)).x, expected[i].x) << i;
    }
    // The 'I' entries stand first in the map and get the ids 0 and 1, and spawning them also
    // records them as the players' heroes.
    EXPECT_EQ(game_.GetHeroId(0), 0);
    EXPECT_EQ(game_.GetHeroId(1), 1);
}

TEST_F(GameServerMatch, AnOwnerTheLobbyDidNotNamePlaysTheFirstFactionAndIsNamedFromNowOn)
{
    // Only the free slot, -1, and player 1 are named, both as zombies. Owner 3 is player 2 and
    // owner 1 is player 0; neither is named, so both fall back to faction 0 and get a robot, while
    // owner 255 looks up -1 and gets a zombie.
    game_.SetPlayers({{-1, 1}, {1, 1}});
    game_.SpawnObjects({At(1, 'H', 3), At(2, 'H', 255), At(3, 'H', 1)});
    EXPECT_EQ(World().AccessObject(0)->GetObjectType(), Type("ROBOT_SCRAPPER"));
    EXPECT_EQ(World().AccessObject(0)->GetPlayerID(), 2);
    EXPECT_EQ(World().AccessObject(1)->GetObjectType(), Type("ZOMBIE_BRAWLER")) << "neutral plays the free slot's";
    EXPECT_EQ(World().AccessObject(2)->GetObjectType(), Type("ROBOT_SCRAPPER"));
    // Looking up an unnamed player leaves an entry behind, so the map now holds players 0 and 2 as
    // well.
    EXPECT_EQ(game_.GetPlayers().count(2), 1u);
    EXPECT_EQ(game_.GetPlayers().count(0), 1u);
}

TEST(LobbyHandOver, SlotsBecomeThePlayersMapWithOneEntryForTheFreeSlots)
{
    // A slot left at its defaults has client id -1 and faction 0. The client id is the map's key,
    // so two free slots fall together into the one entry {-1, 0}.
    LobbyPlayer free;
    LobbyPlayer zombies;
    zombies.clientId = 1;
    zombies.faction = 1;
    EXPECT_EQ(StateLobby::PlayersFromSlots({free, zombies}), (std::map<int, int>{{-1, 0}, {1, 1}}));
    EXPECT_EQ(StateLobby::PlayersFromSlots({free, free}), (std::map<int, int>{{-1, 0}}));
    LobbyPlayer robots;
    robots.clientId = 0;
    EXPECT_EQ(StateLobby::PlayersFromSlots({robots, zombies}), (std::map<int, int>{{0, 0}, {1, 1}}));
}

}  // namespace
