// The Server's figures, each beside its goal:
//   - one authoritative tick of a match (the match's own tick) with 2 players x 100 units
//     fighting: goal at most 1 ms, the median of many ticks;
//   - the Server program from its start to listening on its port: goal at most 0.5 s, the median
//     of several starts;
//   - the idle server (in its lobby, nobody connected): its processor use over 10 s, goal at most
//     5% of one core;
//   - its resident memory in a match of two players whose units attack the other base, on each
//     level: goal at most 64 MB (the most it held while the match ran, and its high-water mark).
//
// The program runs the real Server of the staged run tree (a copy of its own, the shipped tuning)
// on the server port, so nothing else may listen there: beside the tests, run it under the port's
// lock (flock /work/wt/.port28000.lock bench_server). The two players are child processes of this
// one, each with a client world of its own, made of the client's own sessions.
//
//   bench_server            the table (about a minute)
//   bench_server --quick    fewer starts and a shorter wait (for a look, not for the figures)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Battle.h"
#include "MachineLoad.h"
#include "core/LuaLookup.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/PacketBuffer.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/InitGameWorld.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/DirectConnector.h"
#include "gravelmarch/Protocol/LobbyClient.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/GameServer.h"
#include "server_match/ServerRun.h"
#include "sessions/RecordingGameSession.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using servertest::RunTreeCopy;
using servertest::ServerRun;

constexpr double kTickGoalMs = 1.0;
constexpr double kStartGoalSeconds = 0.5;
constexpr double kIdleGoalShare = 0.05;
constexpr double kMemoryGoalMB = 64.0;
constexpr milliseconds kStartLimit{10000};
constexpr int kLevels = 2;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void Row(const std::string& name, const std::string& figure, const std::string& goal, const char* verdict)
{
    std::printf("%-52s %14s   %-16s %s\n", name.c_str(), figure.c_str(), goal.c_str(), verdict);
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// ---- the process as the system counts it -----------------------------------------------------

// User and system time the process has used so far, in seconds.
double ProcessorSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');  // the name may hold spaces
    if (end == std::string::npos)
        return 0.0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    // state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i < 14; ++i)
        fields >> field;
    long long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A memory line of /proc/<pid>/status ("VmRSS", "VmHWM"), in MB.
double StatusMB(pid_t pid, const std::string& key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024.0;
    }
    return 0.0;
}

// Processor use of the process over the time, as a share of one core.
double ProcessorShare(pid_t pid, milliseconds time)
{
    const double before = ProcessorSeconds(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(time);
    return (ProcessorSeconds(pid) - before) / Seconds(Clock::now() - start);
}

// ---- the authoritative tick ------------------------------------------------------------------

// The median of the match's own tick with the armies fighting, in ms.
double MedianFightingTick(int perSide, int ticks)
{
    GameServer game;
    bench::Battle battle([&game](float dt) { game.Tick(dt); });
    battle.Prepare(perSide, bench::Phase::kFighting);
    std::vector<double> samples;
    for (int i = 0; i < ticks; ++i) {
        const auto start = Clock::now();
        battle.Tick();
        samples.push_back(Seconds(Clock::now() - start) * 1e3);
    }
    battle.Clear();
    return Median(samples);
}

// ---- a player --------------------------------------------------------------------------------

// The player's match session (the game registry on the player's connection, the start request,
// what the kinds told it), playing in the process's world as that player.
class PlayerMatch : public sessiontest::RecordingGameSession {
public:
    using RecordingGameSession::RecordingGameSession;

    void InitializeGame(std::int8_t player, const std::string& level) override
    {
        RecordingGameSession::InitializeGame(player, level);
        tessel::Singleton<ObjectManager>::Instance().SetLocalPlayer(player);
    }

    // Every fighting unit of the player sent against the other player's main base.
    void AttackTheOtherBase()
    {
        ObjectManager& world = tessel::Singleton<ObjectManager>::Instance();
        const int base = world.GetMainBaseIDByPlayer(1 - playerId);
        const int fighting[] = {tessel::GetLuaInt("CLASS_MELEE_UNIT"), tessel::GetLuaInt("CLASS_RANGED_UNIT"),
                                tessel::GetLuaInt("CLASS_FLYING_UNIT")};
        for (const auto& entry : world.GetObjects()) {
            const IBaseObject* object = entry.second;
            if (base == -1 || object->GetPlayerID() != playerId ||
                std::find(std::begin(fighting), std::end(fighting), object->GetObjectClass()) == std::end(fighting))
                continue;
            tessel::PacketBuffer order;
            order.WriteInt(static_cast<std::uint32_t>(entry.first));
            order.WriteInt(static_cast<std::uint32_t>(base));
            order.WriteInt(static_cast<std::uint32_t>(tessel::GetLuaInt("BAD_STATE")));
            GetHandler()->SendPayload(MessageIdOf("ATTACK_ORDER"), order);
        }
    }
};

// Polls the session about once a millisecond, as a client's frames would, until done holds;
// false when the stream is lost or the limit passes.
bool PollUntil(tessel::NetSession& session, const std::function<bool()>& done, milliseconds limit = kStartLimit)
{
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (!session.Poll() || Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

void Report(int pipe, char what)
{
    if (write(pipe, &what, 1) != 1)
        _exit(9);
}

// One player's machine, in a child process: it joins, chooses its faction (the first player also
// the level), readies, starts (the first player, once both are ready), plays, and reports 'L' once
// in the lobby and 'M' once its units are on their way; then it plays on until it is ended.
[[noreturn]] void PlayAsPlayer(const RunTreeCopy& tree, int slot, int level, int pipe)
{
    if (chdir(tree.ServerFolder().c_str()) != 0)
        _exit(2);
    tessel::Singleton<tessel::ResourceManager>::Instance().SetMediaPath("../../media/");
    auto* scene = new tessel::Scene();
    auto* loader = new tessel::ScriptLoader();
    if (!InitGameWorld(scene, *loader, nullptr))
        _exit(3);
    tessel::ClientConnection connection;
    connection.Create("Default Name");
    connection.SetServerAddress("127.0.0.1");

    // A server still ending its last match turns a player away: it tries again.
    DirectConnector connector(&connection);
    connector.Init();
    for (int attempt = 0; !connector.IsConnected(); ++attempt) {
        if (attempt == 20)
            _exit(4);
        connector.SendRegister();
        if (!PollUntil(connector, [&] { return connector.IsConnected(); }, milliseconds(2000)))
            std::this_thread::sleep_for(milliseconds(100));
    }
    connector.Stop();

    LobbyClient lobby(&connection);
    lobby.Init();
    if (!PollUntil(lobby, [&] { return lobby.IsLobbyInitialized() && lobby.GetPlayers().size() == 2; }))
        _exit(5);
    Report(pipe, 'L');
    lobby.SelectFaction(slot == 0 ? "ROBOTS" : "ZOMBIES");
    if (slot == 0)
        lobby.SelectMap(static_cast<std::uint8_t>(level));
    lobby.CheckReady();
    if (slot == 0) {
        const auto bothReady = [&] {
            const std::vector<LobbyPlayer> players = lobby.GetPlayers();
            return players[0].ready == 1 && players[1].ready == 1 && lobby.GetSelectedMapIndex() == level;
        };
        if (!PollUntil(lobby, bothReady))
            _exit(6);
        lobby.StartGame();
    }
    if (!PollUntil(lobby, [&] { return lobby.IsGameStarted(); }))
        _exit(7);
    lobby.Stop();

    PlayerMatch match(&connection);
    match.Init();
    if (!PollUntil(match, [&] { return match.heroId != -1; }))
        _exit(8);
    match.AttackTheOtherBase();
    Report(pipe, 'M');
    PollUntil(match, [] { return false; }, milliseconds(600000));
    _exit(0);
}

// The players of one match, each a child process.
class Players {
public:
    // Starts both, the first in the lobby before the second joins; false when either fails.
    bool Start(const RunTreeCopy& tree, int level)
    {
        for (int slot = 0; slot < 2; ++slot) {
            if (!StartOne(tree, slot, level) || !Await('L'))
                return false;
        }
        return Await('M') && Await('M');
    }
    ~Players()
    {
        for (pid_t pid : m_pids) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (m_read != -1)
            close(m_read);
    }

private:
    bool StartOne(const RunTreeCopy& tree, int slot, int level)
    {
        int ends[2];
        if (m_read == -1) {
            if (pipe(ends) != 0)
                return false;
            m_read = ends[0];
            m_write = ends[1];
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(m_read);
            PlayAsPlayer(tree, slot, level, m_write);
        }
        if (pid < 0)
            return false;
        m_pids.push_back(pid);
        return true;
    }
    // The next report, within the limit.
    bool Await(char expected)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            pollfd wait{m_read, POLLIN, 0};
            if (poll(&wait, 1, 100) == 1) {
                char what = 0;
                return read(m_read, &what, 1) == 1 && what == expected;
            }
            for (pid_t pid : m_pids) {
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    std::fprintf(stderr, "a player ended early (status %d)\n", WEXITSTATUS(status));
                    m_pids.erase(std::find(m_pids.begin(), m_pids.end(), pid));
                    return false;
                }
            }
        }
        return false;
    }

    std::vector<pid_t> m_pids;
    int m_read = -1;
    int m_write = -1;
};

struct MatchFigures {
    bool played = false;
    double mostMB = 0.0;
    double highWaterMB = 0.0;
    double processorShare = 0.0;
};

// A match of two players on the level, its memory sampled for the time.
MatchFigures MeasureMatch(const RunTreeCopy& tree, ServerRun& server, int level, milliseconds time)
{
    MatchFigures figures;
    Players players;
    if (!players.Start(tree, level)) {
        std::fprintf(stderr, "the match on level %d did not start:\n%s\n", level, server.Output().c_str());
        return figures;
    }
    const pid_t pid = server.Process().Pid();
    const double processorBefore = ProcessorSeconds(pid);
    const auto start = Clock::now();
    while (Clock::now() - start < time) {
        figures.mostMB = std::max(figures.mostMB, StatusMB(pid, "VmRSS"));
        std::this_thread::sleep_for(milliseconds(100));
    }
    figures.processorShare = (ProcessorSeconds(pid) - processorBefore) / Seconds(Clock::now() - start);
    figures.highWaterMB = StatusMB(pid, "VmHWM");
    figures.played = true;
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int starts = quick ? 2 : 7;
    const milliseconds idleTime(quick ? 2000 : 10000);
    const milliseconds matchTime(quick ? 2000 : 10000);
    if (servertest::IsServerPortListening()) {
        std::fprintf(stderr, "something already listens on the server port: run this under the port's lock\n");
        return 1;
    }

    const std::string loadBefore = bench::LoadAverage();
    RunTreeCopy tree;
    std::vector<double> startSeconds;
    for (int i = 0; i < starts; ++i) {
        const auto begin = Clock::now();
        ServerRun server(tree);
        if (!server.WaitUntilListening(kStartLimit)) {
            std::fprintf(stderr, "the server did not start:\n%s\n", server.Output().c_str());
            return 1;
        }
        startSeconds.push_back(Seconds(Clock::now() - begin));
        server.Terminate(kStartLimit);
    }

    ServerRun server(tree);
    if (!server.WaitUntilListening(kStartLimit))
        return 1;
    std::this_thread::sleep_for(milliseconds(500));  // settled in its lobby
    const double idleShare = ProcessorShare(server.Process().Pid(), idleTime);
    const double lobbyMB = StatusMB(server.Process().Pid(), "VmRSS");

    MatchFigures matches[kLevels];
    for (int level = 0; level < kLevels; ++level) {
        matches[level] = MeasureMatch(tree, server, level, matchTime);
        // Both players gone: the match is over and the server back in its lobby.
        std::this_thread::sleep_for(milliseconds(500));
    }
    const std::optional<int> exit = server.Terminate(kStartLimit);

    // The world booted in this process only now: the players were forked from a process without one.
    const int tickRuns = quick ? 30 : 90;
    const double tickMs = MedianFightingTick(100, tickRuns);

    const double startMedian = Median(startSeconds);
    bool allMet = true;
    std::printf("\nthe Server of %s on %ld processors at load average %s (before) and %s (after)\n\n", GM_RUN_DIR,
                sysconf(_SC_NPROCESSORS_ONLN), loadBefore.c_str(), bench::LoadAverage().c_str());
    Row("figure", "measured", "goal", "");
    std::printf("%s\n", std::string(92, '-').c_str());
    const bool tickMet = tickMs <= kTickGoalMs;
    allMet &= tickMet;
    Row("match tick, 2 x 100 units fighting (median of " + std::to_string(tickRuns) + ")",
        Format("%.3f ms", tickMs), Format("<= %.0f ms", kTickGoalMs), Verdict(tickMet));
    const bool startMet = startMedian <= kStartGoalSeconds;
    allMet &= startMet;
    Row("start to listening (median of " + std::to_string(starts) + " starts)", Format("%.3f s", startMedian),
        Format("<= %.1f s", kStartGoalSeconds), Verdict(startMet));
    const bool idleMet = idleShare <= kIdleGoalShare;
    allMet &= idleMet;
    Row("idle in the lobby, processor over " + std::to_string(idleTime.count() / 1000) + " s",
        Format("%.2f %%", idleShare * 100.0), Format("<= %.0f %% of a core", kIdleGoalShare * 100.0),
        Verdict(idleMet));
    Row("resident memory in the lobby", Format("%.1f MB", lobbyMB), "", "");
    for (int level = 0; level < kLevels; ++level) {
        const MatchFigures& m = matches[level];
        const std::string on = " (level " + std::to_string(level) + ")";
        if (!m.played) {
            Row("match" + on, "not played", "", "MISSED");
            allMet = false;
            continue;
        }
        const bool memoryMet = m.mostMB <= kMemoryGoalMB && m.highWaterMB <= kMemoryGoalMB;
        allMet &= memoryMet;
        Row("resident memory in a match, most" + on, Format("%.1f MB", m.mostMB), Format("<= %.0f MB", kMemoryGoalMB),
            Verdict(memoryMet));
        Row("  high-water mark" + on, Format("%.1f MB", m.highWaterMB), "", "");
        Row("  processor in the match" + on, Format("%.1f %%", m.processorShare * 100.0), "", "");
    }
    if (exit != std::optional<int>(0))
        std::printf("\nthe server did not end cleanly at the end\n");
    std::printf("\n%s\n", allMet ? "every goal met" : "some goals MISSED");
    return 0;
}
