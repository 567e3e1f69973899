// A hostile player in a match on the real Server, case by case: orders for the other player's
// units, spells it cannot cast, numbers that are no numbers, acknowledgements of snapshots that do
// not exist, slots and ids of the other player, kinds only the server sends, garbage and half
// frames, connections that come and go by the hundred, and at last the hostile client killed.
// Through all of it the honest player is served: its snapshots keep coming, its own orders go on,
// nothing the hostile one sent reaches it, and the server holds no more descriptors than before.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "MatchFixture.h"
#include "core/LuaLookup.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "gravelmarch/Protocol/GameStateReport.h"
#include "gravelmarch/Protocol/GameStateUpdate.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "platform/net/Socket.h"
#include "tests/support/WireFrame.h"

namespace {

using nettest::Bytes;
using servertest::MatchClient;
using std::chrono::milliseconds;
using testsupport::Fields;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

Bytes Ints(std::initializer_list<std::int32_t> values)
{
    return Fields([&](tessel::PacketBuffer& p) {
        for (std::int32_t value : values)
            p.WriteInt(static_cast<std::uint32_t>(value));
    });
}

Bytes UnitAndPoint(std::int32_t unit, float x, float z)
{
    return Fields([&](tessel::PacketBuffer& p) {
        p.WriteInt(static_cast<std::uint32_t>(unit));
        p.WriteFloat(x);
        p.WriteFloat(z);
    });
}

Bytes Report(std::int32_t ack, std::int32_t hero, float x, float z, float fx, float fz, std::int32_t animation)
{
    GameStateReport report;
    report.lastSequence = ack;
    report.heroId = hero;
    report.x = x;
    report.z = z;
    report.facingX = fx;
    report.facingZ = fz;
    report.animation = animation;
    return Fields([&](tessel::PacketBuffer& p) { report.Write(p); });
}

// True once the other end closed the stream (or reset it) within the limit.
bool WaitUntilClosedByPeer(platform::net::SocketHandle socket, milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::uint8_t byte = 0;
        const platform::net::IoResult got = platform::net::ReceiveBytes(socket, &byte, 1);
        if (got.status == platform::net::IoStatus::Closed || got.status == platform::net::IoStatus::Failed)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// What the hostile player can do, and what it knows.
struct Hostile {
    MatchClient& self;
    MatchClient& honest;  // whose ids it may name
    // What the case sends that is the hostile player's right, and so reaches the honest one too.
    std::map<std::string, int> sentOn;
    void Send(const std::string& kind, const Bytes& payload, std::uint8_t slot = 0xFF)
    {
        self.SendFrame(kind, payload, slot);
    }
};

struct HostileCase {
    const char* name;
    std::function<void(Hostile&)> act;
};

class HostileClient : public servertest::MatchFixture {
protected:
    bool ShortMatches() const override { return false; }

    // The kinds that must never reach the honest player from anything the hostile one sends.
    static constexpr const char* kNeverToHonest[] = {
        "SV_ATTACK_ORDER", "SV_DEFEND_ORDER",  "SV_MOVE_ATTACK_ORDER",   "SV_STOP_ORDER",      "SV_CAST_SPELL",
        "SV_CAST_ID_SPELL", "SV_CAST_POSITION_SPELL", "SV_GAME_OVER", "SV_MOVE_ORDER",     "SV_CONNECT",
        "SV_LOBBY_STATE",  "CL_START_GAME"};

    std::map<std::string, int> HonestCounts(const MatchClient& honest) const
    {
        std::map<std::string, int> counts;
        for (const char* kind : kNeverToHonest)
            counts[kind] = honest.Received(kind);
        counts["SV_ASSIGN_HERO_ID"] = honest.Received("SV_ASSIGN_HERO_ID");
        counts["SV_GAME_INITIALIZE"] = honest.Received("SV_GAME_INITIALIZE");
        return counts;
    }

    // The honest player still gets snapshots and its own orders still go on.
    void ExpectHonestServed(MatchClient& honest, const char* after)
    {
        const int snapshots = honest.SnapshotsApplied();
        EXPECT_TRUE(Pump([&] { return honest.SnapshotsApplied() > snapshots + 5; }))
            << "the honest player's snapshots stopped after " << after;
        const std::vector<int> units = honest.UnitsOf(honest.player);
        ASSERT_FALSE(units.empty());
        const int stops = honest.Received("SV_STOP_ORDER");
        honest.SendFrame("STOP_ORDER", Ints({units.front()}));
        EXPECT_TRUE(Pump([&] { return honest.Received("SV_STOP_ORDER") == stops + 1; }))
            << "the honest player's order was not sent on after " << after;
    }

    // Every record the honest player holds is made of finite numbers.
    static void ExpectFiniteWorld(const MatchClient& honest, const char* after)
    {
        for (const auto& entry : honest.Heroes()) {
            const HeroState& hero = entry.second;
            EXPECT_TRUE(std::isfinite(hero.GetPositionX()) && std::isfinite(hero.GetPositionZ()) &&
                        std::isfinite(hero.GetFacingX()) && std::isfinite(hero.GetFacingZ()))
                << "hero " << entry.first << " after " << after;
            EXPECT_TRUE(hero.GetAnimation() >= 0 && hero.GetAnimation() <= 4) << "hero " << entry.first << " after " << after;
        }
        for (const auto& entry : honest.Objects()) {
            const ObjectState& object = entry.second;
            EXPECT_TRUE(std::isfinite(object.GetTargetPositionX()) && std::isfinite(object.GetTargetPositionZ()) &&
                        std::isfinite(object.GetPositionX()) && std::isfinite(object.GetPositionZ()) &&
                        std::isfinite(object.GetFacingX()) && std::isfinite(object.GetFacingZ()) &&
                        std::isfinite(object.GetSpeed()))
                << "object " << entry.first << " after " << after;
        }
    }
};

const std::vector<HostileCase> kCases = {
    {"orders for the other player's units",
     [](Hostile& h) {
         const int base = h.honest.BaseOf(h.self.player);
         for (int unit : h.honest.UnitsOf(h.honest.player)) {
             h.Send("ATTACK_ORDER", Ints({unit, base, 0}));
             h.Send("MOVE_ATTACK_ORDER", UnitAndPoint(unit, 0.0f, 0.0f));
             h.Send("MOVE_ORDER", UnitAndPoint(unit, 0.0f, 0.0f));
             h.Send("STOP_ORDER", Ints({unit}));
             h.Send("DEFEND_ORDER", Ints({unit, h.self.hero, 0}));
         }
         h.Send("ATTACK_ORDER", Ints({h.honest.hero, base, 0}));
         h.Send("ATTACK_ORDER", Ints({123456, base, 0}));
     }},
    {"spells its hero does not know, and casts in the other player's name",
     [](Hostile& h) {
         // The hostile player plays the zombies: their hero never learns the robots' hero's spells,
         // nor the one no spell answers. Each is cast where it would reach: on the hero itself, at
         // its feet.
         const auto own = h.self.Heroes().find(h.self.hero);
         ASSERT_NE(own, h.self.Heroes().end());
         const float x = own->second.GetPositionX(), z = own->second.GetPositionZ();
         for (const char* spell : {"SPELL_MISSILE", "SPELL_LIGHTNING", "SPELL_EMP", "SPELL_ION_STRIKE", "SPELL_SHIELD"}) {
             const int type = tessel::GetLuaInt(spell);
             h.Send("CAST_ID_SPELL", Ints({h.self.player, h.self.hero, type}));
             h.Send("CAST_POSITION_SPELL", Fields([&](tessel::PacketBuffer& p) {
                        p.WriteInt(static_cast<std::uint32_t>(h.self.player));
                        p.WriteFloat(x);
                        p.WriteFloat(z);
                        p.WriteInt(static_cast<std::uint32_t>(type));
                    }));
         }
         for (std::int32_t type : {-1, 9999, std::numeric_limits<std::int32_t>::min()})
             h.Send("CAST_ID_SPELL", Ints({h.self.player, h.self.hero, type}));
         // In the honest player's name, a spell its hero knows from the start, on that hero.
         h.Send("CAST_ID_SPELL", Ints({h.honest.player, h.honest.hero, tessel::GetLuaInt("SPELL_HASTE")}));
         h.Send("CAST_SPELL", Ints({h.honest.player, 1, 2}));
         h.Send("CAST_SPELL", Ints({h.self.player, 1, 2}));
     }},
    {"positions that are no finite numbers",
     [](Hostile& h) {
         for (int unit : h.self.UnitsOf(h.self.player)) {
             for (float bad : {kNaN, kInf, -kInf}) {
                 h.Send("MOVE_ORDER", UnitAndPoint(unit, bad, 0.0f));
                 h.Send("MOVE_ATTACK_ORDER", UnitAndPoint(unit, 0.0f, bad));
             }
         }
         const std::int32_t ack = h.self.snapshots->GetLastSequence();
         for (float bad : {kNaN, kInf, -kInf}) {
             h.Send("GAMESTATE_UPDATE", Report(ack, h.self.hero, bad, 0.0f, 1.0f, 0.0f, 0));
             h.Send("GAMESTATE_UPDATE", Report(ack, h.self.hero, 0.0f, 0.0f, bad, 0.0f, 0));
         }
         // Finite, but far past the level, where squared distances no longer fit a float.
         for (float far : {1e30f, -3e38f}) {
             h.Send("GAMESTATE_UPDATE", Report(ack, h.self.hero, far, -far, 1.0f, 0.0f, 1));
             for (int unit : h.self.UnitsOf(h.self.player)) {
                 h.Send("MOVE_ATTACK_ORDER", UnitAndPoint(unit, far, far));
                 ++h.sentOn["SV_MOVE_ATTACK_ORDER"];
             }
         }
         h.Send("GAMESTATE_UPDATE", Report(ack, h.self.hero, 0.0f, 0.0f, 0.0f, 0.0f, 0));   // no facing
         h.Send("GAMESTATE_UPDATE", Report(ack, h.self.hero, 0.0f, 0.0f, 1.0f, 0.0f, 77));  // no animation
     }},
    {"acknowledgements of snapshots that do not exist",
     [](Hostile& h) {
         const std::int32_t newest = h.self.snapshots->GetLastSequence();
         for (std::int32_t ack : {newest + 1, newest + 1000, -2, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max(), 0})
             h.Send("GAMESTATE_UPDATE", Report(ack, -1, 0, 0, 0, 0, 0));
         // A flood of acknowledgements in one go.
         Bytes flood;
         for (int i = 0; i < 60; ++i) {
             const Bytes frame = testsupport::Frame("GAMESTATE_UPDATE", Report(newest, -1, 0, 0, 0, 0, 0));
             flood.insert(flood.end(), frame.begin(), frame.end());
         }
         h.self.SendRaw(flood);
     }},
    {"the other player's slot and ids",
     [](Hostile& h) {
         const std::uint8_t other = static_cast<std::uint8_t>(h.honest.player);
         h.Send("CL_DISCONNECT", Bytes{other}, other);
         h.Send("CL_GAME_INITIALIZE", Bytes{other}, other);
         h.Send("CL_CHAT", Fields([&](tessel::PacketBuffer& p) {
                    p.WriteByte(other);
                    p.WriteString("I am the other one");
                }),
                other);
         const std::int32_t ack = h.self.snapshots->GetLastSequence();
         h.Send("GAMESTATE_UPDATE", Report(ack, h.honest.hero, 300.0f, 300.0f, 1.0f, 0.0f, 3), other);
     }},
    {"kinds only the server sends",
     [](Hostile& h) {
         h.Send("SV_CONNECT", Bytes{0});
         h.Send("SV_GAME_OVER", Bytes{static_cast<std::uint8_t>(h.honest.player), 0});
         h.Send("SV_ASSIGN_HERO_ID", Bytes{0});
         h.Send("SV_LOBBY_STATE", {});
         h.Send("SV_INITIALIZE_LOBBY", {});
         h.Send("CL_START_GAME", Bytes{0});
         h.Send("SV_GAME_INITIALIZE", {});
         h.Send("SV_DISCONNECT", {});
         h.Send("CL_REGISTER", Fields([](tessel::PacketBuffer& p) { p.WriteString("Twice"); }));
         for (const char* twin : {"SV_ATTACK_ORDER", "SV_MOVE_ATTACK_ORDER", "SV_STOP_ORDER", "SV_DEFEND_ORDER",
                                  "SV_CAST_SPELL", "SV_CAST_ID_SPELL", "SV_CAST_POSITION_SPELL", "SV_MOVE_ORDER"})
             h.Send(twin, Ints({1, 2, 3, 4}));
     }},
    {"garbage in whole frames of every type, and half frames",
     [](Hostile& h) {
         std::mt19937 random(27);
         Bytes stream;
         for (int type = 0; type < 256; ++type) {
             Bytes payload(random() % 64);
             for (std::uint8_t& byte : payload)
                 byte = static_cast<std::uint8_t>(random());
             // A string or count that claims far more than the payload holds.
             if (type % 3 == 0)
                 payload.insert(payload.begin(), {0x7F, 0xFF, 0xFF, 0xFF});
             const Bytes frame = [&] {
                 Bytes f = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(random()), 0, 0, 0, 0, 0};
                 const auto length = static_cast<std::uint32_t>(payload.size());
                 for (int i = 0; i < 4; ++i)
                     f.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
                 f.insert(f.end(), payload.begin(), payload.end());
                 return f;
             }();
             // Kinds that would end the hostile player's own part are left out: it leaves last.
             if (type == static_cast<std::uint8_t>(MessageIdOf("CL_DISCONNECT")))
                 continue;
             stream.insert(stream.end(), frame.begin(), frame.end());
         }
         h.self.SendRaw(stream);
         // Half a frame now; the rest a while later.
         const Bytes frame = testsupport::Frame("CL_CHAT", Fields([&](tessel::PacketBuffer& p) {
                                                    p.WriteByte(static_cast<std::uint8_t>(h.self.player));
                                                    p.WriteString("finally whole");
                                                }));
         h.self.SendRaw(Bytes(frame.begin(), frame.begin() + 5));
         std::this_thread::sleep_for(milliseconds(50));
         h.self.SendRaw(Bytes(frame.begin() + 5, frame.begin() + 13));
         std::this_thread::sleep_for(milliseconds(50));
         h.self.SendRaw(Bytes(frame.begin() + 13, frame.end()));
     }},
    {"500 connections that come and go",
     [](Hostile&) {
         // The server takes two waiting connections at a time, so each one is given a moment to be
         // turned away before the next: half are dropped with a reset at once, half wait until the
         // server has closed them (no match admits a third player) and close in turn.
         const platform::net::Address server{platform::net::kLoopbackIp, tessel::Network::kServerPort};
         int turnedAway = 0;
         for (int i = 0; i < 500; ++i) {
             const platform::net::SocketHandle socket = platform::net::OpenTcpSocket();
             ASSERT_NE(socket, platform::net::kNoSocket);
             ASSERT_TRUE(platform::net::ConnectSocket(socket, server, 3000)) << "connection " << i;
             if (i % 2 == 0) {
                 platform::net::AbortSocket(socket);
                 std::this_thread::sleep_for(milliseconds(2));
                 continue;
             }
             if (WaitUntilClosedByPeer(socket, milliseconds(1000)))
                 ++turnedAway;
             platform::net::CloseSocket(socket);
         }
         EXPECT_EQ(turnedAway, 250) << "connections during a match were left open";
     }},
};

TEST_F(HostileClient, TheHonestPlayerIsServedThroughEveryCaseAndWinsWhenTheHostileOneIsKilled)
{
    StartServer();
    Settle();
    const int lobbyDescriptors = server_->OpenDescriptors();
    MatchClient& honest = JoinLobby();
    MatchClient& hostile = JoinLobby();
    StartMatch(honest, hostile, 0);
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    const int descriptors = server_->OpenDescriptors();
    ASSERT_GT(descriptors, 0);
    Hostile h{hostile, honest};
    std::map<std::string, int> counts = HonestCounts(honest);
    for (const HostileCase& c : kCases) {
        SCOPED_TRACE(c.name);
        h.sentOn.clear();
        c.act(h);
        ExpectHonestServed(honest, c.name);
        ExpectFiniteWorld(honest, c.name);
        std::map<std::string, int> now = HonestCounts(honest);
        now["SV_STOP_ORDER"] -= 1;  // the honest player's own order
        for (const auto& [kind, count] : h.sentOn)
            now[kind] -= count;
        EXPECT_EQ(now, counts) << "something the hostile player sent reached the honest one";
        counts = HonestCounts(honest);
        EXPECT_TRUE(hostile.alive) << "the hostile player was dropped";
        EXPECT_EQ(server_->OpenDescriptors(), descriptors) << "the server holds descriptors it did not hold before";
        EXPECT_EQ(server_->Process().WaitForExit(milliseconds(0)), std::nullopt) << server_->Output();
    }
    EXPECT_FALSE(honest.gameOver);

    // Killed: its stream ends with a reset. The honest player is told it won, once, and the server
    // goes back to its lobby with both slots free.
    hostile.connection.GetTcpSocket().Abort();
    ASSERT_TRUE(Pump([&] { return honest.gameOver; })) << "the honest player was not told";
    EXPECT_TRUE(honest.won);
    Settle();
    EXPECT_EQ(honest.Received("SV_GAME_OVER"), 1);
    players_.clear();
    MatchClient& next = JoinLobby();
    EXPECT_EQ(next.connection.GetClientId(), 0);
    players_.clear();
    Settle();
    EXPECT_EQ(server_->OpenDescriptors(), lobbyDescriptors) << "the match's peers were not closed";
}

}  // namespace
