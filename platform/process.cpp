/*
 * Sets the working folder from the executable's own path and turns termination signals into a
 * flag. The handler only sets that flag; the main program has to poll TakeTerminationRequest to
 * act on it.
 */
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <limits.h>
#include <unistd.h>

namespace platform {
namespace {

// volatile sig_atomic_t is a type that a signal handler may portably write while normal code reads
// it.
volatile std::sig_atomic_t g_terminationRequested = 0;

void OnTerminationSignal(int) { g_terminationRequested = 1; }

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

bool ChangeToExecutableFolder() {
    const std::string path = ExecutablePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        std::fprintf(stderr, "Cannot find the folder of the running program\n");
        return false;
    }
    // "/opt/game/run" gives "/opt/game", while "/run" would give an empty path and so becomes "/".
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "Cannot change to the program's folder %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void InstallTerminationHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// A flag and not a counter: signals that arrive between two calls merge into one request.
bool TakeTerminationRequest() {
    if (!g_terminationRequested) return false;
    g_terminationRequested = 0;
    return true;
}

void RequestTermination() { g_terminationRequested = 1; }

}  // namespace platform
