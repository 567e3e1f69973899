// The client's start-up registration. It lives in the executable itself: in a static library nothing would
// reference it and the linker would drop it, leaving the program without an application.
#include "core/StartupCallbacks.h"
#include "gravelmarch/Client/ClientApplication.h"

namespace {

bool RegisterClientOnce() {
    static bool registered = false;
    if (!registered) {
        tessel::RegisterStartupCallback(&CreateClientApplication);
        registered = true;
    }
    return registered;
}

const bool g_clientRegistered = RegisterClientOnce();

}  // namespace
