// Hostile and broken clients against the lobby: each case runs beside an honest player, and
// afterwards the lobby still serves that player with its slot and choices intact.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "LobbyTestKit.h"

using lobbytest::Bytes;
using lobbytest::Fields;
using lobbytest::Hex;
using lobbytest::LobbyFixture;
using lobbytest::TestClient;
using tessel::PacketBuffer;
using tessel::PeerState;

namespace {

// The lobby with Ann (slot 0, the zombies, ready, second level chosen) and the hostile Bob (slot 1).
class LobbyUnderAttack : public LobbyFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first, because JoinedClient and Pump below work against the lobby
        // it starts.
        LobbyFixture::SetUp();
        // Joining order settles the slots: the first client gets slot 0 and the second slot 1, and
        // the cases rely on it.
        ann_ = &JoinedClient();
        bob_ = &JoinedClient();
        ann_->ChangeName("Ann");
        ann_->SelectFaction("ZOMBIES");
        ann_->CheckReady();
        ann_->SelectMap(1);
        bob_->ChangeName("Bob");
        ASSERT_TRUE(Pump([&] { return ann_->players == kBefore && bob_->players == kBefore; }));
    }

public:
    // Frames from Bob as they travel, several in one write when given together.
    void FromBob(const std::vector<Bytes>& frames)
    {
        // The frames go out as one buffer in the given order, so the server may read several at
        // once and has to split them by their headers.
        Bytes all;
        for (const Bytes& frame : frames)
            all.insert(all.end(), frame.begin(), frame.end());
        bob_->SendRaw(all);
    }
    // The slot here is the byte in the frame's header, not the slot that SlotAndText puts at the
    // start of a payload.
    static Bytes Frame(const std::string& kind, const Bytes& payload, uint8_t slot = 0xFF)
    {
        return TestClient::Frame(kind, payload, slot);
    }
    // Bob's request for the lobby state: everything Bob sent before it has been handled once Ann
    // sees the answer.
    static Bytes Marker() { return Frame("SV_LOBBY_STATE", {}); }

    // The fields are name, client id, faction index and ready flag. Ann's faction 1 is ZOMBIES,
    // the second entry of the list; Bob's 0 is ROBOTS, which he holds without choosing.
    const std::vector<LobbyPlayer> kBefore = {LobbyPlayer{"Ann", 0, 1, 1}, LobbyPlayer{"Bob", 1, 0, 0}};
    TestClient* ann_ = nullptr;
    // The using declarations after this pointer make the fixture's members public here, because
    // the lambdas in the case table are not members of the class.
    TestClient* bob_ = nullptr;
    using LobbyFixture::Pump;
    using LobbyFixture::Server;
    using LobbyFixture::Settle;
    using LobbyFixture::lobby_;
};

// The payload shape of name, faction and chat messages. Slot 0 makes Bob speak for Ann, slot 1 for
// himself.
Bytes SlotAndText(uint8_t slot, const std::string& text)
{
    return Fields([&](PacketBuffer& p) {
        p.WriteByte(slot);
        p.WriteString(text);
    });
}

struct HostileCase {
    // GoogleTest makes this part of the test's name, so it must be unique in the table and hold no
    // spaces or punctuation.
    const char* name;
    // What the hostile client sends; it ends with Marker() unless the case closes the stream.
    std::function<void(LobbyUnderAttack&)> act;
    // Lobby states the act itself makes the lobby send (the marker's answer not counted); -1 when
    // Bob's stream ends, so nothing after the act is answered.
    int broadcasts;
    // Bob's slot afterwards.
    LobbyPlayer bobAfter;
    // Further checks; may be empty.
    std::function<void(LobbyUnderAttack&)> check;
};

// Tests are listed by the case's name.
void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostileClients : public LobbyUnderAttack, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileClients, LeaveTheLobbyServingTheHonestPlayer)
{
    const HostileCase& c = GetParam();
    // States are counted from here, since SetUp has already made the lobby send some to Ann.
    const int annBefore = ann_->Received("SV_LOBBY_STATE");
    const int chatBefore = static_cast<int>(ann_->chatLines.size());
    c.act(*this);
    if (c.broadcasts >= 0) {
        // The extra 1 is the marker's answer: MergedFrames, with 3 broadcasts, waits for 4 new
        // states, and a case with 0 waits for 1.
        ASSERT_TRUE(Pump([&] { return ann_->Received("SV_LOBBY_STATE") >= annBefore + c.broadcasts + 1; }));
        Settle();
        // The wait above also accepts too many states, so the exact count is checked after Settle,
        // when a late surplus broadcast has had time to arrive.
        EXPECT_EQ(ann_->Received("SV_LOBBY_STATE"), annBefore + c.broadcasts + 1);
    } else {
        // With no answer to wait for, the end is seen from two sides: the server has freed peer 1,
        // and Ann has been told that slot 1 is empty.
        ASSERT_TRUE(Pump([&] { return Server().GetPeerState(1) == PeerState::Free && ann_->players[1].IsFree(); }));
    }
    // A case with its own check replaces the chat assertion too; OversizedChatIsCut needs this,
    // because Ann does get a line there.
    if (c.check)
        c.check(*this);
    else
        EXPECT_EQ(static_cast<int>(ann_->chatLines.size()), chatBefore);

    // Ann's slot, her choices and the lobby are as they were.
    EXPECT_EQ(lobby_.GetPlayers()[0], kBefore[0]);
    EXPECT_EQ(lobby_.GetPlayers()[1], c.bobAfter);
    EXPECT_EQ(lobby_.GetCurrentLevel().name, "Rustmire Delta");
    EXPECT_FALSE(lobby_.IsStarted());
    EXPECT_EQ(Server().GetPeerState(0), PeerState::Connected);

    // And Ann is still served: a fresh request brings a well-formed state, and her next change
    // is made.
    ann_->RequestLobby();
    // CheckReady flips the flag. Ann was ready after SetUp, so a 0 shows that this change was made
    // and sent back.
    ann_->CheckReady();
    ASSERT_TRUE(Pump([&] { return ann_->players.size() == 2 && ann_->players[0].ready == 0; }));
    EXPECT_EQ(ann_->players[0].name, "Ann");
    EXPECT_EQ(ann_->selectedMap, "Rustmire Delta");
    EXPECT_TRUE(ann_->alive);
}

// Bob's record as SetUp leaves it, for cases that must change nothing. It stands before the table
// because the table copies it during initialisation, which follows the order of definition.
const LobbyPlayer kBob{"Bob", 1, 0, 0};
const LobbyPlayer kFree{};

// A payload that names a slot other than the sender's is expected to be dropped without a
// broadcast. CL_CHECK_READY with payload 01 makes Bob ready and counts 1 broadcast; with 00 or 05
// it counts 0.
const HostileCase kHostileCases[] = {
    // The header's slot byte is the peer's own business: the sender is the connection.
    {"SpoofedHeaderSlotActsForTheSender",
     [](auto& t) { t.FromBob({t.Frame("CL_CHECK_READY", Hex("01"), 0x00), t.Marker()}); }, 1,
     LobbyPlayer{"Bob", 1, 0, 1}, nullptr},
    {"ReadyForTheOtherSlot", [](auto& t) { t.FromBob({t.Frame("CL_CHECK_READY", Hex("00"), 0x00), t.Marker()}); }, 0,
     kBob, nullptr},
    {"NameForTheOtherSlot",
     [](auto& t) { t.FromBob({t.Frame("CL_CHANGE_NAME", SlotAndText(0, "Mallory")), t.Marker()}); }, 0, kBob,
     [](auto& t) { EXPECT_EQ(t.Server().GetPeerName(0), "Ann"); }},
    {"FactionForTheOtherSlot",
     [](auto& t) { t.FromBob({t.Frame("CL_SELECT_FACTION", SlotAndText(0, "ROBOTS")), t.Marker()}); }, 0, kBob,
     nullptr},
    {"LevelInTheOtherSlotsName", [](auto& t) { t.FromBob({t.Frame("CL_SELECT_MAP", Hex("00 00")), t.Marker()}); }, 0,
     kBob, nullptr},
    {"SlotOutsideTheList", [](auto& t) { t.FromBob({t.Frame("CL_CHECK_READY", Hex("05")), t.Marker()}); }, 0, kBob,
     nullptr},
    {"StartInTheFirstSlotsName", [](auto& t) { t.FromBob({t.Frame("CL_START_GAME", Hex("00")), t.Marker()}); }, 0,
     kBob, [](auto& t) { EXPECT_EQ(t.ann_->Received("CL_START_GAME"), 0); }},
    {"DisconnectTheOtherPlayer", [](auto& t) { t.FromBob({t.Frame("CL_DISCONNECT", Hex("00")), t.Marker()}); }, 0,
     kBob, nullptr},
    {"ChatAsTheOtherPlayer", [](auto& t) { t.FromBob({t.Frame("CL_CHAT", SlotAndText(0, "I give up")), t.Marker()}); },
     0, kBob, nullptr},
    {"SecondRegistration",
     [](auto& t) {
         // Bob got one SV_CONNECT when he joined, so a count still at 1 means the second
         // registration went unanswered.
         t.FromBob({t.Frame("CL_REGISTER", Fields([](PacketBuffer& p) { p.WriteString("Eve"); })), t.Marker()});
     },
     0, kBob, [](auto& t) { EXPECT_EQ(t.bob_->Received("SV_CONNECT"), 1); }},
    {"ServerOnlyConnectForTheFreeOrOwnPeer",
     [](auto& t) { t.FromBob({t.Frame("SV_CONNECT", Hex("01")), t.Frame("SV_CONNECT", Hex("00")), t.Marker()}); }, 0,
     kBob, [](auto& t) { EXPECT_EQ(t.bob_->Received("SV_CONNECT"), 1); }},
    {"ServerOnlyInfoAndDisconnect",
     [](auto& t) {
         t.FromBob({t.Frame("SV_SEND_SERVER_INFO", Fields([](PacketBuffer& p) { p.WriteString("Evil"); })),
                    t.Frame("SV_DISCONNECT", Hex("00")), t.Marker()});
     },
     0, kBob, [](auto& t) { EXPECT_EQ(t.ann_->Received("SV_SEND_SERVER_INFO"), 0); }},
    {"GameKindsInTheLobby",
     [](auto& t) {
         t.FromBob({t.Frame("SV_GAME_INITIALIZE", {}), t.Frame("CL_GAME_INITIALIZE", Hex("01")),
                    t.Frame("GAMESTATE_UPDATE", Hex("FF FF FF FF FF FF FF FF")),
                    t.Frame("ATTACK_ORDER", Hex("00 00 00 01 00 00 00 02 00 00 00 63")), t.Marker()});
     },
     0, kBob, nullptr},
    {"UnknownIdsThenAValidMessage",
     [](auto& t) {
         // Byte 0 of a frame is its kind. Overwriting it leaves the rest of the header valid, so
         // the server can step over the three payload bytes and still find the ready message.
         Bytes unknown = t.Frame("SV_LOBBY_STATE", Hex("01 02 03"));
         unknown[0] = 0x7E;
         Bytes high = unknown;
         high[0] = 0xFE;
         t.FromBob({unknown, high, t.Frame("CL_CHECK_READY", Hex("01")), t.Marker()});
     },
     1, LobbyPlayer{"Bob", 1, 0, 1}, nullptr},
    {"OversizedNameIsCut",
     [](auto& t) { t.FromBob({t.Frame("CL_CHANGE_NAME", SlotAndText(1, std::string(1300, 'x'))), t.Marker()}); }, 1,
     LobbyPlayer{std::string(31, 'x'), 1, 0, 0},
     [](auto& t) {
         EXPECT_EQ(t.ann_->players[1].name, std::string(31, 'x'));
         EXPECT_EQ(t.Server().GetPeerName(1), std::string(31, 'x'));
     }},
    {"OversizedChatIsCut",
     [](auto& t) { t.FromBob({t.Frame("CL_CHAT", SlotAndText(1, std::string(1300, 'y'))), t.Marker()}); }, 0, kBob,
     [](auto& t) {
         // Chat is not a lobby state, so it needs its own wait. The cut applies to the text alone:
         // 200 letters after the six characters of the prefix make 206.
         ASSERT_TRUE(t.Pump([&] { return t.ann_->chatLines.size() == 1; }));
         EXPECT_EQ(t.ann_->chatLines.front(), "<Bob> " + std::string(200, 'y'));
     }},
    {"StringLengthOfAllOnes",
     [](auto& t) { t.FromBob({t.Frame("CL_CHANGE_NAME", Hex("01 FF FF FF FF 41 41")), t.Marker()}); }, 1,
     LobbyPlayer{"", 1, 0, 0}, nullptr},
    {"EmptyPayloads",
     [](auto& t) {
         t.FromBob({t.Frame("CL_CHECK_READY", {}), t.Frame("CL_CHANGE_NAME", {}), t.Frame("CL_CHAT", {}),
                    t.Frame("CL_DISCONNECT", {}), t.Marker()});
     },
     0, kBob, nullptr},
    {"MergedFrames",
     [](auto& t) {
         t.FromBob({t.Frame("CL_CHANGE_NAME", SlotAndText(1, "Bo")), t.Frame("CL_CHECK_READY", Hex("01")),
                    t.Frame("CL_SELECT_FACTION", SlotAndText(1, "ZOMBIES")), t.Marker()});
     },
     3, LobbyPlayer{"Bo", 1, 1, 1}, nullptr},
    {"FramesTrickledAByteAtATime",
     [](auto& t) {
         Bytes all = t.Frame("CL_CHECK_READY", Hex("01"));
         const Bytes marker = t.Marker();
         all.insert(all.end(), marker.begin(), marker.end());
         // Settling after each byte hands the server its frames in pieces, and it must keep what
         // it has until the rest arrives.
         for (uint8_t byte : all) {
             t.bob_->SendRaw({byte});
             t.Settle();
         }
     },
     1, LobbyPlayer{"Bob", 1, 0, 1}, nullptr},
    {"TruncatedFrameThenVanish",
     [](auto& t) {
         Bytes half = t.Frame("CL_CHANGE_NAME", SlotAndText(1, "Truncated"));
         // The header still announces the full length, so the server is left waiting for four
         // bytes that never come, and the name must not be applied.
         half.resize(half.size() - 4);
         t.bob_->SendRaw(half);
         t.Settle();
         t.bob_->connection.GetTcpSocket().Close();
     },
     -1, kFree, nullptr},
    {"LengthBeyondAnyPayload",
     [](auto& t) {
         Bytes frame = t.Frame("CL_CHECK_READY", Hex("01"));
         // Bytes 7 and 8 hold the payload length, low byte first: 0x056E is 5 * 256 + 110 = 1390.
         frame[7] = 0x6E;  // 1,390 bytes announced
         frame[8] = 0x05;
         t.FromBob({frame, t.Marker()});
     },
     -1, kFree, nullptr},
    {"DisconnectThenMoreFramesInTheSameWrite",
     [](auto& t) {
         // The first frame ends Bob's connection. The two behind it arrive in the same write and
         // must be ignored, or his slot would not stay free.
         t.FromBob({t.Frame("CL_DISCONNECT", Hex("01")), t.Frame("CL_CHECK_READY", Hex("01")),
                    t.Frame("CL_REGISTER", Fields([](PacketBuffer& p) { p.WriteString("Again"); }))});
     },
     -1, kFree, nullptr},
    {"VanishesWithAClose", [](auto& t) { t.bob_->connection.GetTcpSocket().Close(); }, -1, kFree, nullptr},
    {"VanishesWithAReset", [](auto& t) { t.bob_->connection.GetTcpSocket().Abort(); }, -1, kFree, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileClients, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyUnderAttack, AThirdAndAnIdleConnectionNeverTakeTheHonestPlayersPlace)
{
    for (int i = 0; i < 50; ++i) {
        TestClient& extra = NewClient();
        ASSERT_TRUE(extra.connection.Connect());
        // Each extra client connects without registering and has to be turned away before the next
        // one tries.
        ASSERT_TRUE(Pump([&] { return !extra.Poll(); }));
    }
    EXPECT_EQ(Server().GetConnectedCount(), 2);
    EXPECT_EQ(lobby_.GetPlayers(), kBefore);
}

}  // namespace
