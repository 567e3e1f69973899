// The server's start-up registration. It lives in the executable itself: in a static library nothing would
// reference it and the linker would drop it, leaving the program without an application.
#include "core/StartupCallbacks.h"
#include "gravelmarch/Server/ServerApplication.h"

namespace {

bool RegisterServerOnce() {
    static bool registered = false;
    if (!registered) {
        tessel::RegisterStartupCallback(&CreateServerApplication);
        registered = true;
    }
    return registered;
}

const bool g_serverRegistered = RegisterServerOnce();

}  // namespace
