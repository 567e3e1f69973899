#include "gravelmarch/Client/ClientApplication.h"

#include "core/AppMain.h"
#include "core/StartupCallbacks.h"

namespace {
const tessel::ColorRGB kClearColour(0.0f, 0.0f, 0.0f);
}  // namespace

ClientApplication::ClientApplication()
    : tessel::Application("Gravelmarch Client", 0, 0, 800, 600, &kClearColour, false) {}

void CreateClientApplication() {
    tessel::g_applicationEntry = &tessel::AppMain;
    tessel::g_application = new ClientApplication();
}
