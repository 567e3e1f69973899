#include "core/StartupCallbacks.h"

#include <vector>

namespace tessel {
namespace {

// Built on first registration, which may come from any static initialiser; a plain pointer has no
// initialisation-order problem.
std::vector<StartupCallback>* g_startupCallbacks = nullptr;

}  // namespace

ApplicationEntry g_applicationEntry = nullptr;

void RegisterStartupCallback(StartupCallback callback) {
    if (!g_startupCallbacks) g_startupCallbacks = new std::vector<StartupCallback>();
    g_startupCallbacks->push_back(callback);
}

void RunStartupCallbacks() {
    if (!g_startupCallbacks) return;
    // The length is read again before every call: a callback may register another one.
    for (std::size_t i = 0; i < g_startupCallbacks->size(); ++i) (*g_startupCallbacks)[i]();
    delete g_startupCallbacks;
    g_startupCallbacks = nullptr;
}

bool HasStartupCallbacks() { return g_startupCallbacks != nullptr; }

int RunProgram(int argc, char** argv) {
    RunStartupCallbacks();
    if (!g_applicationEntry) return -1;
    return g_applicationEntry(argc, argv);
}

}  // namespace tessel
