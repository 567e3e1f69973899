#include "gravelmarch/Server/ServerApplication.h"

#include "core/AppMain.h"
#include "core/StartupCallbacks.h"

namespace {
const tessel::ColorRGB kClearColour(0.0f, 0.0f, 0.0f);
}  // namespace

ServerApplication::ServerApplication()
    : tessel::Application("Gravelmarch Server", 0, 0, 320, 240, &kClearColour, false) {}

void CreateServerApplication() {
    tessel::g_applicationEntry = &tessel::AppMain;
    tessel::g_application = new ServerApplication();
}
