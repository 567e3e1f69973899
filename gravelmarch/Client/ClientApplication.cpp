#include "gravelmarch/Client/ClientApplication.h"

#include "core/AppMain.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/StartupCallbacks.h"

namespace {
const tessel::ColorRGB kClearColour(0.0f, 0.0f, 0.0f);
}  // namespace

ClientApplication::ClientApplication()
    : tessel::DXApplication("Gravelmarch Client", 0, 0, 800, 600, &kClearColour, false) {}

bool ClientApplication::Init() {
    // Before the engine part, which loads the cursor image through the resource manager.
    tessel::Singleton<tessel::ResourceManager>::Instance().SetMediaPath(kMediaPath);
    return DXApplication::Init();
}

void CreateClientApplication() {
    tessel::g_applicationEntry = &tessel::AppMain;
    tessel::g_application = new ClientApplication();
}
