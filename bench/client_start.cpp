// How long the real Client takes from its start to the main menu on the screen, and how much memory it holds
// there: the program in its window on an X server of its own (rendering in software under Xvfb), started
// straight into the main menu, and the window's picture watched for the menu's buttons. Prints the figures
// beside the goals (at most 2 s, at most 256 MB resident).
#include "MachineLoad.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/MenuProbes.h"
#include "tests/e2e/PrivateDisplay.h"
#include "tests/e2e/XDisplay.h"
#include "tests/support/ClientRunTree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRuns = 5;
constexpr double kGoalSeconds = 2.0, kGoalMegabytes = 256.0;
constexpr milliseconds kLimit{20000};

// The process's resident set (VmRSS) in megabytes, 0 when it cannot be read.
double ResidentMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

struct Run {
    double seconds = -1.0;  // start to the menu drawn; -1 when it never showed
    double megabytes = 0.0;
};

Run StartOnce(const testsupport::ClientRunTree& tree, const e2e::PrivateDisplay& display, e2e::XDisplay& x)
{
    Run run;
    const Clock::time_point started = Clock::now();
    e2e::ChildProcess client(tree.ClientProgram(), {"SDL_VIDEODRIVER"},
                             {"DISPLAY=" + display.Name(), "ALSOFT_DRIVERS=null"});
    const e2e::WindowInfo window = x.WaitForWindow("Gravelmarch Client", client.Pid(), kLimit);
    if (window.id == 0)
        return run;
    while (Clock::now() - started < kLimit) {
        const e2e::Picture picture = x.Capture(window.id);
        if (!picture.Empty() && e2e::probes::MainMenu(picture)) {
            run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
            run.megabytes = ResidentMegabytes(client.Pid());
            break;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    x.RequestClose(window.id);
    client.WaitForExit(kLimit);
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int main()
{
    testsupport::ClientRunTree tree("bench-client-start");
    if (!tree.Error().empty()) {
        std::fprintf(stderr, "bench_client_start: %s\n", tree.Error().c_str());
        return 1;
    }
    tree.AppendToConfig("startFullscreen = false\ninitialGameState = 1");
    e2e::PrivateDisplay display(1024, 768, kLimit);
    if (!display.IsRunning()) {
        std::fprintf(stderr, "bench_client_start: Xvfb did not start\n");
        return 1;
    }
    e2e::XDisplay x(display.Name());
    const std::string loadBefore = bench::LoadAverage();
    std::vector<double> seconds, megabytes;
    for (int i = 0; i < kRuns; ++i) {
        const Run run = StartOnce(tree, display, x);
        if (run.seconds < 0.0) {
            std::fprintf(stderr, "bench_client_start: run %d never showed the main menu\n", i + 1);
            return 1;
        }
        seconds.push_back(run.seconds);
        megabytes.push_back(run.megabytes);
    }
    const double startMedian = Median(seconds), startWorst = *std::max_element(seconds.begin(), seconds.end());
    const double memoryMedian = Median(megabytes);
    std::printf("Client start to the main menu drawn (%d runs, software GL under Xvfb; load average %s before, %s "
                "after)\n",
                kRuns, loadBefore.c_str(), bench::LoadAverage().c_str());
    std::printf("  median %.2f s, slowest %.2f s   goal <= %.1f s   %s\n", startMedian, startWorst, kGoalSeconds,
                startMedian <= kGoalSeconds ? "met" : "MISSED");
    std::printf("Resident memory at the main menu\n");
    std::printf("  median %.0f MB   goal <= %.0f MB   %s\n", memoryMedian, kGoalMegabytes,
                memoryMedian <= kGoalMegabytes ? "met" : "MISSED");
    return 0;
}
