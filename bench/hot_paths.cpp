// The hot paths of a match, each figure beside its goal in one table: the authoritative world tick
// for armies of 25 to 200 units a side in three phases, reading an enumeration from Lua, and the
// bit stream that carries the snapshots.
//
// Every figure is a median of repeated runs (steady clock) and, when valgrind is installed, the
// instruction count of the same work under callgrind: the program runs itself again under callgrind
// with --counts, which repeats each piece of work between two client requests and dumps its count.
// Instruction counts hold on a busy machine where the medians wander.
//
//   bench_hot_paths                 the table (about a minute, most of it under callgrind)
//   bench_hot_paths --no-counts     medians only
//   valgrind --tool=callgrind bench_hot_paths --profile "tick 2 x 100 fighting"
//                                   one piece of work, its samples dumped for callgrind_annotate
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Network/BitStream.h"
#include "core/Renderer/Scene.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/InitGameWorld.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/StatusManager.h"
#include "platform/clock.h"
#include "Battle.h"
#include "MachineLoad.h"
#include "ServerWorld.h"

#include <luabind/luabind.hpp>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define GM_HAVE_CALLGRIND 1
#else
#define GM_HAVE_CALLGRIND 0
#endif

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench::LoadAverage;

// ---- measuring -------------------------------------------------------------------------------

// One piece of work measured: `run` does it once and answers how many operations that was
// (ticks, reads, bytes); `prepare`, when set, runs untimed before each run, or only before the
// first when the runs follow on from each other (the ticks of a battle going on).
struct Work {
    std::string name;
    std::function<void()> prepare;
    std::function<double()> run;
    int samples = 15;
    int countedSamples = 3;  // under callgrind
    bool runsFollowOn = false;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Median seconds per operation.
double MedianSecondsPerOp(const Work& work)
{
    std::vector<double> perOp;
    for (int i = 0; i < work.samples; ++i) {
        if (work.prepare && (i == 0 || !work.runsFollowOn))
            work.prepare();
        const auto start = std::chrono::steady_clock::now();
        const double ops = work.run();
        perOp.push_back(Seconds(std::chrono::steady_clock::now() - start) / ops);
    }
    std::sort(perOp.begin(), perOp.end());
    return perOp[perOp.size() / 2];
}

// ---- the world tick --------------------------------------------------------------------------

using bench::Battle;
using bench::Phase;
using bench::PhaseName;

Battle& TheBattle()
{
    static Battle* battle = new Battle();
    return *battle;
}

// ---- Lua reads -------------------------------------------------------------------------------

constexpr int kReadsPerRun = 200000;

void FillGlobals()
{
    // A realistic globals table beside the game's own: a few hundred more enumeration values.
    tessel::Singleton<tessel::LuaEnv>::Instance().DoString(
        "for i = 1, 400 do _G['BENCH_ENUM_VALUE_' .. i] = i end MOVE_ATTACK_ORDER = 17");
}

// Sums the reads so that none can be dropped, and checks they saw the value.
template <class Read>
double Reads(Read read)
{
    int sum = 0;
    for (int i = 0; i < kReadsPerRun; ++i)
        sum += read();
    if (sum != 17 * kReadsPerRun)
        std::abort();
    return kReadsPerRun;
}

const tessel::LuaKey kMoveAttackOrder("MOVE_ATTACK_ORDER");

double ReadByKey()
{
    return Reads([] { return tessel::GetLuaInt(kMoveAttackOrder); });
}

double ReadByName()
{
    return Reads([] { return tessel::GetLuaInt("MOVE_ATTACK_ORDER"); });
}

double ReadByString()
{
    const std::string name = "MOVE_ATTACK_ORDER";
    return Reads([&name] { return tessel::GetLuaInt(name); });
}

double ReadThroughLuabind()
{
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    const std::string name = "MOVE_ATTACK_ORDER";
    return Reads([state, &name] {
        luabind::object value = luabind::globals(state)[name];
        return luabind::object_cast<int>(value);
    });
}

// ---- bit streams -----------------------------------------------------------------------------

// A plain word-at-a-time packer: bits gather in a 64-bit accumulator that is stored 32 bits at a
// time; the header is written once at the end. Like the stream it drops a code that does not fit
// (the one test a packer of outside values cannot leave out), and it lays the bits down as the
// stream does, so its image must equal the stream's byte for byte.
class ReferencePacker {
public:
    ReferencePacker() { Reset(); }

    // As the stream's Reset: a zeroed image and the cursor at bit 64.
    void Reset()
    {
        std::memset(m_image, 0, sizeof m_image);
        m_at = 8;
        m_end = 64;
        m_accumulator = 0;
        m_filled = 0;
    }

    void Put(uint32_t value, uint32_t n)
    {
        m_accumulator |= uint64_t(value) << m_filled;
        m_filled += n;
        m_end += n;
        if (m_filled >= 32) {
            std::memcpy(m_image + m_at, &m_accumulator, 4);
            m_at += 4;
            m_accumulator >>= 32;
            m_filled -= 32;
        }
    }

    void PutInt(int32_t value)
    {
        const uint32_t folded = static_cast<uint32_t>(value ^ (value >> 31));
        const uint32_t width = folded == 0 ? 1 : 33 - __builtin_clz(folded);
        if (m_end + 6 + width > tessel::BitStream::kCapacityBits)
            return;
        Put(width, 6);
        Put(static_cast<uint32_t>(value) & static_cast<uint32_t>((uint64_t(1) << width) - 1), width);
    }

    void PutFloat(float value)
    {
        int32_t pattern = 0;
        if (value != 0.0f)
            std::memcpy(&pattern, &value, sizeof pattern);
        PutInt(pattern);
    }

    uint32_t End() const { return m_end; }

    // Stores the bits still gathered and the header.
    const uint8_t* Finish()
    {
        std::memcpy(m_image + m_at, &m_accumulator, 8);
        const uint32_t header[2] = {(m_end + 7) / 8, m_end};
        std::memcpy(m_image, header, sizeof header);
        return m_image;
    }

private:
    uint8_t m_image[tessel::BitStream::kImageSize + 8];
    uint32_t m_at = 8;
    uint32_t m_end = 64;
    uint64_t m_accumulator = 0;
    uint32_t m_filled = 0;
};

// The same reading: a 64-bit load at the byte of the cursor.
class ReferenceUnpacker {
public:
    explicit ReferenceUnpacker(const uint8_t* image) { std::memcpy(m_image, image, tessel::BitStream::kImageSize); }

    uint32_t Cursor() const { return m_cursor; }

    int32_t GetInt()
    {
        uint64_t word;
        std::memcpy(&word, m_image + (m_cursor >> 3), 8);
        word >>= m_cursor & 7;
        const uint32_t width = word & 63;
        m_cursor += 6 + width;
        const uint64_t raw = (word >> 6) & ((uint64_t(1) << width) - 1);
        return static_cast<int32_t>(static_cast<int64_t>(raw << (64 - width)) >> (64 - width));
    }

private:
    uint8_t m_image[tessel::BitStream::kImageSize + 8] = {};
    uint32_t m_cursor = 64;
};

// The fields of a stream: snapshot-like records (ids, small numbers, zero and non-zero floats,
// -1), or values whose codes are exactly 32 bits (a 6-bit length and 26 value bits), which keeps
// every code on a 32-bit boundary.
struct Field {
    bool isFloat;
    int32_t integer;
    float real;
};

std::vector<Field> MixedFields()
{
    std::vector<Field> fields;
    tessel::BitStream probe;
    for (int i = 0; probe.GetEnd() + 300 < tessel::BitStream::kCapacityBits; ++i) {
        const Field record[] = {{false, i, 0}, {false, i % 3, 0}, {false, 100 - i % 100, 0},
                                {true, 0, 12.5f + float(i)}, {true, 0, 0.0f}, {true, 0, -40.25f * float(i)},
                                {false, -1, 0}};
        for (const Field& f : record) {
            fields.push_back(f);
            f.isFloat ? probe.WriteFloat(f.real) : probe.WriteInt(f.integer);
        }
    }
    return fields;
}

std::vector<Field> AlignedFields()
{
    std::vector<Field> fields;
    std::mt19937 random(16);
    const int count = (tessel::BitStream::kCapacityBits - tessel::BitStream::kHeaderBits) / 32;
    for (int i = 0; i < count; ++i) {
        const int32_t value = (1 << 24) + static_cast<int32_t>(random() % (1u << 24));
        fields.push_back({false, (i & 1) ? value : -value, 0});
    }
    return fields;
}

void Pack(tessel::BitStream& stream, const std::vector<Field>& fields)
{
    stream.Reset();
    for (const Field& f : fields)
        f.isFloat ? stream.WriteFloat(f.real) : stream.WriteInt(f.integer);
}

const uint8_t* PackReference(ReferencePacker& packer, const std::vector<Field>& fields)
{
    packer.Reset();
    for (const Field& f : fields)
        f.isFloat ? packer.PutFloat(f.real) : packer.PutInt(f.integer);
    return packer.Finish();
}

constexpr int kStreamsPerRun = 400;

struct StreamWork {
    std::vector<Field> fields;
    tessel::BitStream packed;
    uint32_t bytes = 0;
    bool sameBytes = false;

    explicit StreamWork(std::vector<Field> f) : fields(std::move(f))
    {
        Pack(packed, fields);
        bytes = packed.GetByteCount();
        ReferencePacker reference;
        const uint8_t* image = PackReference(reference, fields);
        sameBytes = std::memcmp(image, packed.GetData(), tessel::BitStream::kImageSize) == 0;
    }

    double PackStreams()
    {
        tessel::BitStream stream;
        for (int i = 0; i < kStreamsPerRun; ++i) {
            Pack(stream, fields);
            asm volatile("" : : "r"(stream.GetData()) : "memory");
        }
        return double(bytes) * kStreamsPerRun;
    }

    double PackStreamsByReference()
    {
        ReferencePacker packer;
        for (int i = 0; i < kStreamsPerRun; ++i) {
            const uint8_t* image = PackReference(packer, fields);
            asm volatile("" : : "r"(image) : "memory");
        }
        return double(bytes) * kStreamsPerRun;
    }

    double UnpackStreams()
    {
        tessel::BitStream reader;
        int32_t sum = 0;
        for (int i = 0; i < kStreamsPerRun; ++i) {
            reader.Assign(packed.GetData());
            while (reader.GetCursor() < packed.GetEnd())
                sum += reader.ReadInt();
        }
        asm volatile("" : : "r"(sum));
        return double(bytes) * kStreamsPerRun;
    }

    double UnpackStreamsByReference()
    {
        int32_t sum = 0;
        for (int i = 0; i < kStreamsPerRun; ++i) {
            ReferenceUnpacker reader(packed.GetData());
            while (reader.Cursor() < packed.GetEnd())
                sum += reader.GetInt();
        }
        asm volatile("" : : "r"(sum));
        return double(bytes) * kStreamsPerRun;
    }
};

// ---- the table -------------------------------------------------------------------------------

struct Figure {
    double medianSeconds = 0;       // per operation
    double instructions = -1;       // per operation, -1 when not counted
};

class Runner {
public:

    void Add(Work work) { m_work.push_back(std::move(work)); }

    // Under callgrind: each piece of work again (or only the one named), every sample's count
    // dumped under the work's index.
    void Count(const std::string& only)
    {
#if GM_HAVE_CALLGRIND
        for (size_t i = 0; i < m_work.size(); ++i) {
            const Work& w = m_work[i];
            if (!only.empty() && w.name != only)
                continue;
            for (int sample = 0; sample < w.countedSamples; ++sample) {
                if (w.prepare && (sample == 0 || !w.runsFollowOn))
                    w.prepare();
                CALLGRIND_ZERO_STATS;
                const double ops = w.run();
                const std::string label = "work " + std::to_string(i) + " ops " + std::to_string(ops);
                CALLGRIND_DUMP_STATS_AT(label.c_str());
            }
        }
#endif
    }

    std::map<std::string, Figure> Measure(const std::map<std::string, double>& counts)
    {
        std::map<std::string, Figure> figures;
        for (const Work& w : m_work) {
            Figure f;
            f.medianSeconds = MedianSecondsPerOp(w);
            auto counted = counts.find(w.name);
            if (counted != counts.end())
                f.instructions = counted->second;
            figures[w.name] = f;
        }
        return figures;
    }

    const std::vector<Work>& GetWork() const { return m_work; }

private:
    std::vector<Work> m_work;
};

// Runs this program under callgrind with --counts and reads the instructions per operation of
// each piece of work from the dumps. Empty when valgrind is not there.
std::map<std::string, double> CountUnderCallgrind(const std::vector<Work>& work)
{
    std::map<std::string, double> counts;
    // The program's own file: the working folder is the content's by now.
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return counts;
    if (!GM_HAVE_CALLGRIND || std::system("valgrind --version > /dev/null 2>&1") != 0)
        return counts;
    char folder[] = "/tmp/gm_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return counts;
    const std::string out = std::string(folder) + "/callgrind.out";
    const std::string command = "valgrind --tool=callgrind --callgrind-out-file=" + out +
                                " --dump-instr=no --compress-strings=no " + std::string(self) + " --counts > " + folder +
                                "/log 2>&1";
    std::fprintf(stderr, "counting instructions under callgrind (this takes a while)...\n");
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "callgrind run failed; see %s/log\n", folder);
        return counts;
    }
    // One dump file per client request: out.1, out.2, ... each with its label and total.
    std::map<std::string, std::vector<double>> samples;
    for (int dump = 1;; ++dump) {
        std::ifstream in(out + "." + std::to_string(dump));
        if (!in)
            break;
        std::string line, label;
        double total = -1;
        while (std::getline(in, line)) {
            if (line.rfind("desc: Trigger: Client Request: ", 0) == 0)
                label = line.substr(std::strlen("desc: Trigger: Client Request: "));
            else if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0)
                total = std::atof(line.c_str() + line.find(' ') + 1);
        }
        size_t index = 0;
        double ops = 0;
        if (std::sscanf(label.c_str(), "work %zu ops %lf", &index, &ops) == 2 && index < work.size() && ops > 0)
            samples[work[index].name].push_back(total / ops);
    }
    for (auto& [name, perOp] : samples) {
        std::sort(perOp.begin(), perOp.end());
        counts[name] = perOp[perOp.size() / 2];
    }
    if (std::getenv("GM_BENCH_KEEP_DUMPS") != nullptr) {
        std::fprintf(stderr, "callgrind dumps kept in %s\n", folder);
        return counts;
    }
    std::system(("rm -rf " + std::string(folder)).c_str());
    return counts;
}

std::string TickName(int perSide, Phase phase)
{
    return "tick 2 x " + std::to_string(perSide) + " " + PhaseName(phase);
}

void PrintRow(const std::string& name, const std::string& figure, const std::string& instructions,
              const std::string& goal, const char* verdict)
{
    std::printf("%-40s %14s %16s   %-34s %s\n", name.c_str(), figure.c_str(), instructions.c_str(), goal.c_str(),
                verdict);
}

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Instructions(const Figure& f)
{
    if (f.instructions < 0)
        return "-";
    if (f.instructions >= 1e6)
        return Format("%.2f M", f.instructions / 1e6);
    if (f.instructions >= 1e4)
        return Format("%.1f k", f.instructions / 1e3);
    return Format("%.1f", f.instructions);
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv)
{
    bool counting = false, counts = true;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--counts") == 0)
            counting = true;
        else if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc) {
            counting = true;
            only = argv[++i];
        }
        else if (std::strcmp(argv[i], "--no-counts") == 0)
            counts = false;
    }

    Battle& battle = TheBattle();
    FillGlobals();
    Runner runner;

    const int sizes[] = {25, 50, 100, 200};
    const Phase phases[] = {Phase::kApart, Phase::kContact, Phase::kFighting};
    for (Phase phase : phases) {
        for (int perSide : sizes) {
            Work w;
            w.name = TickName(perSide, phase);
            w.prepare = [&battle, perSide, phase] { battle.Prepare(perSide, phase); };
            w.run = [&battle] {
                battle.Tick();
                return 1.0;
            };
            // Armies apart and armies fighting are measured tick after tick; first contact
            // happens once per battle, so each of its samples is a battle of its own.
            w.runsFollowOn = phase != Phase::kContact;
            w.samples = w.runsFollowOn ? 31 : 11;
            w.countedSamples = w.runsFollowOn ? 7 : 3;
            runner.Add(w);
        }
    }
    runner.Add({"GetLuaInt by key", nullptr, ReadByKey, 9, 1});
    runner.Add({"GetLuaInt by name", nullptr, ReadByName, 9, 1});
    runner.Add({"GetLuaInt by string", nullptr, ReadByString, 9, 1});
    runner.Add({"luabind global read", nullptr, ReadThroughLuabind, 9, 1});

    static StreamWork mixed(MixedFields());
    static StreamWork aligned(AlignedFields());
    struct StreamRow {
        const char* name;
        StreamWork* streams;
        double (StreamWork::*run)();
    };
    const StreamRow streamRows[] = {
        {"pack mix", &mixed, &StreamWork::PackStreams},
        {"pack mix (reference)", &mixed, &StreamWork::PackStreamsByReference},
        {"unpack mix", &mixed, &StreamWork::UnpackStreams},
        {"unpack mix (reference)", &mixed, &StreamWork::UnpackStreamsByReference},
        {"pack aligned 32", &aligned, &StreamWork::PackStreams},
        {"pack aligned 32 (reference)", &aligned, &StreamWork::PackStreamsByReference},
        {"unpack aligned 32", &aligned, &StreamWork::UnpackStreams},
        {"unpack aligned 32 (reference)", &aligned, &StreamWork::UnpackStreamsByReference},
    };
    for (const StreamRow& row : streamRows) {
        StreamWork* streams = row.streams;
        auto run = row.run;
        runner.Add({row.name, nullptr, [streams, run] { return (streams->*run)(); }, 9, 1});
    }

    if (counting) {
        runner.Count(only);
        battle.Clear();
        return 0;
    }

    std::map<std::string, double> instructionCounts;
    if (counts)
        instructionCounts = CountUnderCallgrind(runner.GetWork());
    const std::string loadBefore = LoadAverage();
    std::map<std::string, Figure> f = runner.Measure(instructionCounts);
    battle.Clear();

    // Medians stretch on a machine other programs keep busy; the instruction counts do not.
    std::printf("\nmedians taken on %ld processors at load average %s (before) and %s (after)\n",
                sysconf(_SC_NPROCESSORS_ONLN), loadBefore.c_str(), LoadAverage().c_str());
    PrintRow("figure", "median", "instructions", "goal", "");
    std::printf("%s\n", std::string(118, '-').c_str());
    bool allMet = true;
    for (Phase phase : phases) {
        for (int perSide : sizes) {
            const Figure& t = f[TickName(perSide, phase)];
            const double ms = t.medianSeconds * 1e3;
            if (perSide == 100) {
                const bool met = ms <= 1.0;
                allMet &= met;
                PrintRow(TickName(perSide, phase), Format("%.3f ms", ms), Instructions(t), "<= 1 ms", Verdict(met));
            } else {
                PrintRow(TickName(perSide, phase), Format("%.3f ms", ms), Instructions(t), "", "");
            }
        }
        const Figure& t100 = f[TickName(100, phase)];
        const Figure& t200 = f[TickName(200, phase)];
        const double growth = t200.medianSeconds / t100.medianSeconds;
        const bool met = growth <= 2.5;
        allMet &= met;
        std::string countedGrowth = "-";
        if (t100.instructions > 0 && t200.instructions > 0)
            countedGrowth = Format("%.2f x", t200.instructions / t100.instructions);
        PrintRow(std::string("  2 x 200 / 2 x 100 ") + PhaseName(phase), Format("%.2f x", growth), countedGrowth,
                 "<= 2.5 x", Verdict(met));
    }
    std::printf("\n");
    const Figure& read = f["GetLuaInt by key"];
    const Figure& luabindRead = f["luabind global read"];
    {
        const double ns = read.medianSeconds * 1e9;
        const bool met = ns <= 30.0;
        allMet &= met;
        PrintRow("GetLuaInt(key) (MOVE_ATTACK_ORDER)", Format("%.1f ns", ns), Instructions(read), "<= 30 ns",
                 Verdict(met));
        PrintRow("  the same read through a luabind object", Format("%.1f ns", luabindRead.medianSeconds * 1e9),
                 Instructions(luabindRead), "", "");
        const double ratio = luabindRead.medianSeconds / read.medianSeconds;
        const bool fastEnough = ratio >= 8.0;
        allMet &= fastEnough;
        std::string countedRatio = "-";
        if (read.instructions > 0 && luabindRead.instructions > 0)
            countedRatio = Format("%.1f x", luabindRead.instructions / read.instructions);
        PrintRow("  luabind / GetLuaInt(key)", Format("%.1f x", ratio), countedRatio, ">= 8 x", Verdict(fastEnough));
        const Figure& byName = f["GetLuaInt by name"];
        const Figure& byString = f["GetLuaInt by string"];
        PrintRow("  GetLuaInt(\"MOVE_ATTACK_ORDER\")", Format("%.1f ns", byName.medianSeconds * 1e9),
                 Instructions(byName), "(no goal)", "");
        PrintRow("  GetLuaInt(std::string)", Format("%.1f ns", byString.medianSeconds * 1e9), Instructions(byString),
                 "(no goal)", "");
    }
    std::printf("\n");
    for (size_t i = 0; i < std::size(streamRows); i += 2) {
        const StreamRow& row = streamRows[i];
        const Figure& ours = f[row.name];
        const Figure& reference = f[streamRows[i + 1].name];
        const double gbs = 1e-9 / ours.medianSeconds;
        const double referenceGbs = 1e-9 / reference.medianSeconds;
        const bool mix = row.streams == &mixed;
        const bool met = gbs >= referenceGbs && (!mix || gbs >= 0.5);
        allMet &= met;
        std::string goal = Format(">= reference (%.2f GB/s)", referenceGbs) + (mix ? ", >= 0.5" : "");
        PrintRow(std::string("bit stream ") + row.name, Format("%.3f GB/s", gbs),
                 ours.instructions < 0 ? "-" : Format("%.2f /byte", ours.instructions), goal, Verdict(met));
        PrintRow(std::string("  reference ") + row.name, Format("%.3f GB/s", referenceGbs),
                 reference.instructions < 0 ? "-" : Format("%.2f /byte", reference.instructions), "", "");
    }
    PrintRow("  same bytes as the reference", mixed.sameBytes && aligned.sameBytes ? "yes" : "NO", "", "yes",
             Verdict(mixed.sameBytes && aligned.sameBytes));
    allMet &= mixed.sameBytes && aligned.sameBytes;
    std::printf("\n%s\n", allMet ? "every goal met" : "some goals MISSED");
    return 0;
}
