// A hostile or broken server, played by the test on loopback with a connection of its own: it
// leads the client's real sessions as far as the case needs and then sends what no honest server
// sends. Every case leaves the client running, says clearly what was refused, and acts on none
// of it (no path from the network reaches a file, no player number but 0 or 1, no hero that is
// not one).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingGameSession.h"
#include "core/LuaLookup.h"
#include "core/Network/BitStream.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/PacketBuffer.h"
#include "core/Network/ServerConnection.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/DirectConnector.h"
#include "gravelmarch/Protocol/LobbyClient.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "lobby/LobbyTestKit.h"
#include "tests/support/WaitUntil.h"
#include "world/WorldFixture.h"

namespace {

namespace pn = platform::net;
using lobbytest::Bytes;
using lobbytest::Fields;
using sessiontest::RecordingGameSession;
using testsupport::WaitUntil;

// How far Reach leads the client before the case's message is sent; it also decides which checks
// follow.
enum class Stage { Connecting, Lobby, Match };

// One row of the table below: the stage to reach, the message to send there and the words the
// client must answer with. The parameterized test needs nothing else to run a case.
struct HostileCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    Stage stage;
    // What the server sends once the stage is reached; none: it closes the client's stream.
    const char* kind;
    // Called only when kind is set, so the cases that close the stream leave it empty.
    std::function<void(tessel::PacketBuffer&)> payload;
    // Said in the client's fault (the session's, or the game session's reports).
    const char* fault;
    // The client's world holds a unit of this id (-1: none).
    int unitId = -1;
};

// GoogleTest finds this by argument-dependent lookup, which is why it stands in the namespace of
// HostileCase; failures then show the case's name and not the bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Text(std::size_t bytes)
{
    return std::string(bytes, 'x');
}

// Writes the player number as one byte and then the level. The honest test uses it too, so a
// refused case differs from an accepted one only in its values.
void LevelStart(tessel::PacketBuffer& p, std::uint8_t player, const std::string& level)
{
    p.WriteByte(player);
    p.WriteString(level);
}

// The announced count and the records really written are separate, so that a payload can lie: a
// count of 2 with 1 record ends where the second slot should begin.
void Slots(tessel::PacketBuffer& p, std::uint8_t count, std::size_t records, const std::string& name = "Ann")
{
    p.WriteByte(count);
    p.WriteString("Ashen Crossing");
    for (std::size_t i = 0; i < records; ++i) {
        p.WriteByte(static_cast<std::uint8_t>(i));
        p.WriteString(name);
        p.WriteByte(0);
        p.WriteByte(0);
    }
}

// Wraps the records in a head that is the same for each caller, and WriteBlob gives them their
// true length. What is wrong in these cases therefore lies inside the records.
void SnapshotPart(tessel::PacketBuffer& p, const tessel::BitStream& records)
{
    p.WriteByte(1);
    p.WriteByte(1);
    // The Lua value is looked up when the running test writes the payload, not when the table of
    // cases is built at program start.
    p.WriteByte(static_cast<std::uint8_t>(tessel::GetLuaInt("FLAG_OVERWRITE_UPDATE")));
    p.WriteInt(4);
    p.WriteBlob(records);
}

// Expected faults quote numbers as the client reads them, from a signed byte: 0xFF is 255 - 256 =
// -1 and 200 is 200 - 256 = -56, while 5 stays 5. The payload functions are only stored here and
// run when the test sends them.
const HostileCase kCases[] = {
    {"ConnectWithPlayerNumber255", Stage::Connecting, "SV_CONNECT", [](auto& p) { p.WriteByte(0xFF); },
     "player number -1"},
    {"ConnectWithPlayerNumber5", Stage::Connecting, "SV_CONNECT", [](auto& p) { p.WriteByte(5); },
     "player number 5"},
    {"VanishesBeforeTakingThePlayerIn", Stage::Connecting, nullptr, nullptr, "closed the connection"},
    {"AListLongerThanItsPayload", Stage::Lobby, "SV_INITIALIZE_LOBBY",
     [](auto& p) {
         // Five names are announced and one follows.
         p.WriteByte(5);
         p.WriteString("Ashen Crossing");
     },
     "announces more than it holds"},
    {"AListOf200Levels", Stage::Lobby, "SV_INITIALIZE_LOBBY", [](auto& p) { p.WriteByte(200); },
     "longer than a lobby holds (200 entries)"},
    {"ThirteenFactions", Stage::Lobby, "SV_INITIALIZE_LOBBY",
     [](auto& p) {
         // An empty level list comes first, so that the reading gets as far as the factions.
         p.WriteByte(0);
         p.WriteByte(13);
         // All thirteen names are really there, so the list is refused for its length and not for
         // a payload that ends early.
         for (int i = 0; i < 13; ++i)
             p.WriteString("F");
     },
     "longer than a lobby holds (13 entries)"},
    {"ALevelNameOfAHundredBytes", Stage::Lobby, "SV_INITIALIZE_LOBBY",
     [](auto& p) {
         p.WriteByte(1);
         p.WriteString(Text(100));
         // The empty second list completes the payload, which leaves the 100-byte name as its only
         // fault.
         p.WriteByte(0);
     },
     "a level name longer than 40 bytes"},
    {"SlotsPastTheEndOfTheState", Stage::Lobby, "SV_LOBBY_STATE", [](auto& p) { Slots(p, 2, 1); },
     "announces more than it holds"},
    {"A200SlotLobby", Stage::Lobby, "SV_LOBBY_STATE", [](auto& p) { Slots(p, 200, 0); },
     "longer than a lobby holds (200 entries)"},
    {"APlayerNameOfSixtyBytes", Stage::Lobby, "SV_LOBBY_STATE", [](auto& p) { Slots(p, 2, 2, Text(60)); },
     "a player name longer than 31 bytes"},
    {"VanishesMidLobby", Stage::Lobby, nullptr, nullptr, "The connection to the server was lost."},
    {"ALevelPathWithFolders", Stage::Match, "SV_GAME_INITIALIZE",
     [](auto& p) { LevelStart(p, 0, "../Levels/AshenCrossing.lua"); }, "is not the bare file name of a level script"},
    {"AnAbsoluteLevelPath", Stage::Match, "SV_GAME_INITIALIZE", [](auto& p) { LevelStart(p, 0, "/tmp/x.lua"); },
     "is not the bare file name of a level script"},
    {"ABackslashLevelPath", Stage::Match, "SV_GAME_INITIALIZE",
     [](auto& p) { LevelStart(p, 0, "..\\AshenCrossing.lua"); }, "is not the bare file name of a level script"},
    {"TheLevelFolderItself", Stage::Match, "SV_GAME_INITIALIZE", [](auto& p) { LevelStart(p, 0, ".."); },
     "is not the bare file name of a level script"},
    {"NoLevelAtAll", Stage::Match, "SV_GAME_INITIALIZE", [](auto& p) { LevelStart(p, 0, ""); },
     "is not the bare file name of a level script"},
    {"ALevelTheClientDoesNotList", Stage::Match, "SV_GAME_INITIALIZE",
     [](auto& p) { LevelStart(p, 0, "Elsewhere.lua"); }, "is not a level of the level list"},
    {"PlayerNumber255", Stage::Match, "SV_GAME_INITIALIZE", [](auto& p) { LevelStart(p, 0xFF, "AshenCrossing.lua"); },
     "player number -1"},
    {"PlayerNumber2", Stage::Match, "SV_GAME_INITIALIZE", [](auto& p) { LevelStart(p, 2, "AshenCrossing.lua"); },
     "player number 2"},
    {"AnUnknownHeroId", Stage::Match, "SV_ASSIGN_HERO_ID", [](auto& p) { p.WriteByte(7); }, "the hero 7"},
    {"AHeroIdThatReadsNegative", Stage::Match, "SV_ASSIGN_HERO_ID", [](auto& p) { p.WriteByte(200); },
     "the hero -56"},
    {"AHeroIdThatNamesAUnit", Stage::Match, "SV_ASSIGN_HERO_ID", [](auto& p) { p.WriteByte(3); },
     "which is no hero of this match", 3},
    {"ASnapshotWhoseRecordsRunPastThePayload", Stage::Match, "GAMESTATE_UPDATE",
     [](auto& p) {
         // The same head as in SnapshotPart, written out here because WriteBlob would not give a
         // false length.
         p.WriteByte(1);
         p.WriteByte(1);
         p.WriteByte(static_cast<std::uint8_t>(tessel::GetLuaInt("FLAG_OVERWRITE_UPDATE")));
         p.WriteInt(4);
         p.WriteInt(600);  // the blob's length, and only a few of its bytes
         p.WriteInt(0);
     },
     "fewer records than it announces"},
    {"ASnapshotAnnouncingAThousandObjects", Stage::Match, "GAMESTATE_UPDATE",
     [](auto& p) {
         tessel::BitStream records;
         // No heroes, then a thousand objects without a single record behind the count.
         records.WriteInt(0);
         records.WriteInt(1000);
         SnapshotPart(p, records);
     },
     "fewer records than it announces"},
    {"ASnapshotWithAHugeHeroCount", Stage::Match, "GAMESTATE_UPDATE",
     [](auto& p) {
         tessel::BitStream records;
         // 2147483647, the largest signed 32-bit value: the reader has to stop at the end of the
         // records and not follow the count.
         records.WriteInt(0x7FFFFFFF);
         SnapshotPart(p, records);
     },
     "fewer records than it announces"},
};

// Plays the server's side by hand. The client's connection is real and is passed from one real
// session to the next by Reach, while Pump drives both ends in one thread and keeps what arrived,
// how the last poll ended and whether the stream did.
class FakeServer : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The match cases later expect this number to be 0 still, which shows that a refused start
        // did not change it.
        SetLocalPlayer(0);
        ASSERT_TRUE(m_server.Create("Hostile Server", pn::Address{pn::kLoopbackIp, 0})) << m_server.GetCreateError();
        ASSERT_TRUE(m_connection.Create("Default Name"));
        m_connection.SetAddress(m_server.GetListenAddress());
    }
    void TearDown() override
    {
        // The sessions stop before the base class takes down the world they work with.
        for (auto* session : Sessions())
            session->Stop();
        WorldFixture::TearDown();
    }

    std::vector<tessel::NetSession*> Sessions()
    {
        std::vector<tessel::NetSession*> sessions;
        // The casts give the three pointers one type for the list. Reach keeps one session at a
        // time, so usually a single entry is left.
        for (tessel::NetSession* session : {static_cast<tessel::NetSession*>(m_connector.get()),
                                            static_cast<tessel::NetSession*>(m_lobby.get()),
                                            static_cast<tessel::NetSession*>(m_game.get())}) {
            if (session != nullptr)
                sessions.push_back(session);
        }
        return sessions;
    }

    // Polls the client's sessions (keeping what the last poll said) and collects what reaches the
    // server, until done holds.
    bool Pump(const std::function<bool()>& done)
    {
        return WaitUntil([&] {
            m_server.AcceptPending();
            tessel::PacketList arrived;
            // The receive stands first in the condition so that it runs on each round, even after
            // the end was seen. Once true, the flag stays true.
            m_streamEnded = !m_server.ReceiveFromPeer(0, arrived) || m_streamEnded;
            // Packets add up over calls, so Arrived can also find one that an earlier Pump
            // collected.
            m_arrived.insert(m_arrived.end(), arrived.begin(), arrived.end());
            // Unlike the flag for the stream, this holds only the newest result. As done is asked
            // right after the polls, it belongs to the round in which the condition came true.
            for (auto* session : Sessions())
                m_lastPoll = session->Poll();
            return done();
        });
    }
    bool Arrived(const std::string& kindGlobal)
    {
        // Nothing is taken out of the collection: a kind that came earlier satisfies this at once,
        // unless m_arrived was cleared in between.
        const auto type = static_cast<std::uint8_t>(MessageIdOf(kindGlobal));
        return Pump([&] {
            for (const tessel::Packet& packet : m_arrived) {
                if (packet.GetType() == type)
                    return true;
            }
            return false;
        });
    }
    void Send(const char* kindGlobal, const std::function<void(tessel::PacketBuffer&)>& write)
    {
        tessel::PacketBuffer payload;
        write(payload);
        tessel::Packet packet;
        packet.SetType(static_cast<std::uint8_t>(MessageIdOf(kindGlobal)));
        packet.SetPayload(payload);
        // A fatal assertion leaves only this method, not its caller.
        ASSERT_TRUE(m_server.SendToPeer(0, packet));
    }

    // Leads the client's sessions to the stage: registered; in the lobby; in the match.
    void Reach(Stage stage)
    {
        // Each step waits for the client's own message before the server answers, as in a real
        // exchange. The lobby and match stages stop once the client has asked for its data, so the
        // case's message is the first answer it gets.
        m_connector = std::make_unique<DirectConnector>(&m_connection);
        m_connector->Init();
        m_connector->SendRegister();
        ASSERT_TRUE(Arrived("CL_REGISTER"));
        if (stage == Stage::Connecting)
            return;
        Send("SV_CONNECT", [](auto& p) { p.WriteByte(0); });
        ASSERT_TRUE(Pump([&] { return m_connector->IsConnected(); }));
        // The connector is gone before the next session starts on the same connection, so that two
        // sessions never poll one stream. The connection keeps its player number and its socket.
        m_connector->Stop();
        m_connector.reset();
        if (stage == Stage::Lobby) {
            m_lobby = std::make_unique<LobbyClient>(&m_connection);
            m_lobby->Init();
            // The client's request for the lists has the same kind as the server's answer to it.
            ASSERT_TRUE(Arrived("SV_INITIALIZE_LOBBY"));
            return;
        }
        m_game = std::make_unique<RecordingGameSession>(&m_connection);
        m_game->Init();
        ASSERT_TRUE(Arrived("CL_GAME_INITIALIZE"));
    }

    std::string Fault() const
    {
        // Asks whichever session Reach left in place, so it must not be called before Reach. The
        // game session can report several faults, and they are joined so that one search covers
        // them all.
        if (m_connector != nullptr)
            return m_connector->GetFault();
        if (m_lobby != nullptr)
            return m_lobby->GetFault();
        std::string all;
        for (const std::string& fault : m_game->faults)
            all += fault + "\n";
        return all;
    }

    // The server and the connection are declared before the sessions and so are destroyed after
    // them; the sessions hold a pointer to the connection.
    tessel::ServerConnection m_server;
    tessel::ClientConnection m_connection;
    std::unique_ptr<DirectConnector> m_connector;
    std::unique_ptr<LobbyClient> m_lobby;
    std::unique_ptr<RecordingGameSession> m_game;
    std::vector<tessel::Packet> m_arrived;
    bool m_lastPoll = true;
    bool m_streamEnded = false;
};

// A class of its own for the table's cases, so that FakeServer stays usable for tests without a
// parameter.
class HostileServer : public FakeServer, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileServer, LeavesTheClientRunningWithAClearMessageAndActsOnNoneOfIt)
{
    const HostileCase& c = GetParam();
    // The unit has to be in the world before the message names it: id 3 must then be refused for
    // not being a hero, and not for being unknown.
    if (c.unitId >= 0)
        ASSERT_NE(AddUnit("CLASS_MELEE_UNIT", 1, math::Vector3(5, 0, 5), c.unitId), nullptr);
    Reach(c.stage);
    // An assertion that fails inside Reach only returns from Reach, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    // Forgets what was sent on the way to the stage, so that a later Arrived finds only what came
    // after the case's message.
    m_arrived.clear();
    ::testing::internal::CaptureStderr();
    if (c.kind != nullptr)
        Send(c.kind, c.payload);
    else
        m_server.CloseAllPeers();
    // Kept in a variable and asserted later: returning here would leave the capture of standard
    // error open, and the next test could not start one.
    const bool said = Pump([&] { return Fault().find(c.fault) != std::string::npos; });
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(said) << "fault: " << Fault() << "\nstandard error: " << errors;
    // The same words must reach the player's message and the log.
    EXPECT_NE(errors.find(c.fault), std::string::npos) << errors;

    switch (c.stage) {
    case Stage::Connecting:
        EXPECT_FALSE(m_connector->IsConnected());
        // Refused or gone, the stream is closed and the next attempt gets a fresh socket.
        EXPECT_TRUE(Pump([&] { return !m_connection.GetTcpSocket().IsConnected(); }));
        break;
    case Stage::Lobby:
        // Checked before the Pump below, which polls the session again and overwrites the result.
        EXPECT_FALSE(m_lastPoll);  // the lobby state ends on its failed poll, with the fault to show
        // Also what could be read before the fault must be dropped: in the list that announces
        // five levels, the first name is intact.
        EXPECT_TRUE(m_lobby->GetMapNames().empty());
        EXPECT_TRUE(m_lobby->GetFactionNames().empty());
        EXPECT_TRUE(m_lobby->GetPlayers().empty());
        EXPECT_FALSE(m_lobby->IsLobbyInitialized());
        // Where the case itself closed the stream, there is no closing by the client to wait for.
        if (c.kind != nullptr)
            EXPECT_TRUE(Pump([&] { return m_streamEnded; })) << "the client kept the refused server's stream";
        break;
    case Stage::Match:
        EXPECT_TRUE(m_lastPoll);  // the session is still there to show the message and leave
        EXPECT_EQ(m_game->starts, 0);
        EXPECT_EQ(m_game->heroId, -1);
        EXPECT_EQ(World().GetLocalPlayer(), 0);  // still a client: never its own authority
        // This needs a kind that is not null, so a case of the match stage cannot be one that only
        // closes the stream.
        if (std::string(c.kind) == "GAMESTATE_UPDATE") {
            // What the part held is used, and the exchange goes on with the reply.
            EXPECT_TRUE(Arrived("GAMESTATE_UPDATE"));
        }
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileServer, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The honest counterparts of the match's cases: a listed level, a player number of 0 or 1 and a
// hero of the client's world all reach the session, and nothing is reported.
TEST_F(FakeServer, AnHonestStartAndHeroReachTheSession)
{
    // Added under id 4 before the server assigns it, since only a hero the client's world holds is
    // accepted.
    HeroUnit* hero = AddHero(0, math::Vector3(5, 0, 5), 4);
    ASSERT_NE(hero, nullptr);
    Reach(Stage::Match);
    ASSERT_FALSE(HasFatalFailure());
    // Number 1 differs from the local player 0 set up by the fixture, so the check below cannot
    // pass on an old value.
    Send("SV_GAME_INITIALIZE", [](auto& p) { LevelStart(p, 1, "RustmireDelta.lua"); });
    ASSERT_TRUE(Pump([&] { return m_game->starts == 1; }));
    EXPECT_EQ(m_game->playerId, 1);
    EXPECT_EQ(m_game->levelName, "RustmireDelta.lua");
    EXPECT_TRUE(Arrived("SV_GAME_INITIALIZE"));  // the echo: the level is loaded
    Send("SV_ASSIGN_HERO_ID", [](auto& p) { p.WriteByte(4); });
    ASSERT_TRUE(Pump([&] { return m_game->heroId == 4; }));
    Send("SV_GAME_OVER", [](auto& p) { p.WriteByte(1); });
    ASSERT_TRUE(Pump([&] { return m_game->gameOver; }));
    EXPECT_TRUE(m_game->won);
    // Looked at last, so that it covers all three messages.
    EXPECT_TRUE(m_game->faults.empty());
}

}  // namespace
