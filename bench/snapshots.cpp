// What a full snapshot of a busy world costs and how small the difference of an idle one is, each
// beside its goal:
//   - building (the world read into records), encoding (records packed into part payloads),
//     decoding (the client reading the parts) and applying (merged into the client's objects) a
//     full snapshot of 200 objects (2 heroes, 2 bases, 4 energy nodes, 192 units): goal at most
//     100 us in all;
//   - the difference snapshot of that world standing still: goal at most 10% of the full one's bytes.
//
// The client applies into the authority's own world switched to a client's side for the moment,
// so every record finds its object, as it does all match long (a full snapshot every 10 seconds
// merges into the objects a client already has). Figures are medians of repeated runs.
#include "core/Network/Packet.h"
#include "core/Network/PacketBuffer.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/GameSink.h"
#include "gravelmarch/Protocol/GameStateUpdate.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/SnapshotBuilder.h"
#include "ServerWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 200;  // every one a record: heroes, bases, nodes and units
constexpr int kSamples = 201;
constexpr double kTotalGoalMicroseconds = 100.0;
constexpr double kIdleGoalShare = 0.10;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

ObjectManager& World() { return tessel::Singleton<ObjectManager>::Instance(); }

struct NoSession : GameSink {
    void InitializeGame(std::int8_t, const std::string&) override {}
    void AssignHero(std::int8_t) override {}
    std::int32_t GetHeroId() const override { return -1; }
    void SetGameOver(bool) override {}
};

// Two heroes, two bases, four energy nodes, and units of every fighting type facing each other.
void Populate()
{
    ObjectManager& world = World();
    world.AddObject(tessel::GetLuaInt("ROBOT_QUADE"), 0, math::Vector3(-90.0f, 0.0f, 3.0f), -1);
    world.AddObject(tessel::GetLuaInt("ZOMBIE_KAI"), 1, math::Vector3(90.0f, 0.0f, -3.0f), -1);
    world.AddObject(tessel::GetLuaInt("ROBOT_BASE"), 0, math::Vector3(-300.0f, 0.0f, 0.0f), -1);
    world.AddObject(tessel::GetLuaInt("ZOMBIE_BASE"), 1, math::Vector3(300.0f, 0.0f, 0.0f), -1);
    for (int i = 0; i < 4; ++i)
        world.AddObject(tessel::GetLuaInt("ENERGY_NODE"), i % 2 == 0 ? -1 : i / 2, math::Vector3(i * 40.0f - 60.0f, 0.0f, 80.0f), -1);
    const char* types[2][3] = {{"ROBOT_SCRAPPER", "ROBOT_GUNNER", "ROBOT_NAUTILUS"},
                               {"ZOMBIE_BRAWLER", "ZOMBIE_FLINGER", "ZOMBIE_IMP"}};
    const int units = kObjects - 2 - 2 - 4;
    for (int i = 0; i < units; ++i) {
        const int side = i % 2;
        const float x = (side == 0 ? -1.0f : 1.0f) * (20.0f + (i / 2 % 8) * 3.1f);
        const float z = (i / 16) * 3.3f - 20.0f;
        world.AddObjectF(tessel::GetLuaInt(types[side][i % 3]), side, math::Vector3(x, 0.0f, z),
                         math::Vector3(side == 0 ? 1.0f : -1.0f, 0.0f, 0.3f), -1);
    }
}

tessel::Packet Arrived(const tessel::PacketBuffer& payload)
{
    tessel::Packet sent;
    sent.SetType(static_cast<std::uint8_t>(MessageIdOf("GAMESTATE_UPDATE")));
    sent.SetPayload(payload);
    const std::uint8_t* image = sent.Serialize();
    tessel::Packet arrived;
    arrived.Parse(image, sent.GetWireLength());
    return arrived;
}

std::size_t Bytes(const std::vector<tessel::PacketBuffer>& parts)
{
    std::size_t bytes = 0;
    for (const tessel::PacketBuffer& part : parts)
        bytes += tessel::Packet::kHeaderSize + part.GetSize();
    return bytes;
}

struct Phases {
    std::vector<double> build, encode, decodeAndApply, total;
};

// One full snapshot from the world to the client's objects, each phase timed.
void MeasureOnce(SnapshotBuilder& builder, GameStateUpdate& client, Phases& phases)
{
    const auto start = Clock::now();
    const GameStateSnapshot snapshot = builder.Capture(tessel::GetLuaInt("FLAG_CHECK_UNIT"));
    const auto built = Clock::now();
    const std::vector<tessel::PacketBuffer> parts =
        SnapshotBuilder::BuildPackets(snapshot, static_cast<std::int8_t>(tessel::GetLuaInt("FLAG_OVERWRITE_UPDATE")));
    const auto encoded = Clock::now();
    World().SetLocalPlayer(0);
    for (const tessel::PacketBuffer& part : parts) {
        tessel::Packet packet = Arrived(part);
        client.Execute(packet);
    }
    World().SetLocalPlayer(-1);
    const auto applied = Clock::now();
    phases.build.push_back(Microseconds(built - start));
    phases.encode.push_back(Microseconds(encoded - built));
    phases.decodeAndApply.push_back(Microseconds(applied - encoded));
    phases.total.push_back(Microseconds(applied - start));
}

void Row(const char* name, const std::string& figure, const std::string& goal, const char* verdict)
{
    std::printf("%-44s %14s   %-28s %s\n", name, figure.c_str(), goal.c_str(), verdict);
}

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// bench_snapshots [runs]   (more runs for a profiler)
int main(int argc, char** argv)
{
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : kSamples;
    bench::BootServerWorld();
    Populate();
    NoSession session;
    GameStateUpdate client(&session);
    SnapshotBuilder builder;

    Phases phases;
    for (int i = 0; i < samples; ++i)
        MeasureOnce(builder, client, phases);

    // The idle world: its first snapshot, then the difference the acknowledgement of it gets.
    const std::size_t fullBytes = Bytes(builder.BuildAndSplit(-1, 2));
    const std::vector<tessel::PacketBuffer> idle = builder.BuildAndSplit(builder.GetSequence(), 2);
    const std::size_t idleBytes = Bytes(idle);

    const double total = Median(phases.total);
    const double share = static_cast<double>(idleBytes) / static_cast<double>(fullBytes);
    const bool totalMet = total <= kTotalGoalMicroseconds;
    const bool idleMet = share <= kIdleGoalShare;
    std::printf("\nsnapshots of %zu objects, %zu of them heroes (medians of %d runs)\n\n", World().GetObjects().size(),
                World().GetHeroes().size(), samples);
    Row("figure", "measured", "goal", "");
    std::printf("%s\n", std::string(96, '-').c_str());
    Row("build (world -> records)", Format("%.1f us", Median(phases.build)), "", "");
    Row("encode (records -> part payloads)", Format("%.1f us", Median(phases.encode)), "", "");
    Row("decode and apply (parts -> client objects)", Format("%.1f us", Median(phases.decodeAndApply)), "", "");
    Row("full snapshot in all", Format("%.1f us", total), Format("<= %.0f us", kTotalGoalMicroseconds),
        totalMet ? "met" : "MISSED");
    Row("full snapshot on the wire", Format("%.0f bytes", static_cast<double>(fullBytes)), "", "");
    Row("difference of the idle world on the wire", Format("%.0f bytes", static_cast<double>(idleBytes)), "", "");
    Row("idle difference / full", Format("%.1f %%", share * 100.0), Format("<= %.0f %%", kIdleGoalShare * 100.0),
        idleMet ? "met" : "MISSED");
    std::printf("\n%s\n", totalMet && idleMet ? "every goal met" : "some goals MISSED");
    World().ClearAllObjects();
    return 0;
}
