#include "gravelmarch/Server/ServerApplication.h"

#include "core/AppMain.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/StartupCallbacks.h"

namespace {
const tessel::ColorRGB kClearColour(0.0f, 0.0f, 0.0f);
}  // namespace

ServerApplication::ServerApplication()
    : tessel::DXApplication("Gravelmarch Server", 0, 0, 320, 240, &kClearColour, false) {}

bool ServerApplication::Init() {
    tessel::Singleton<tessel::ResourceManager>::Instance().SetMediaPath(kMediaPath);
    DXApplication::Init();
    showFps = false;
    renderScene = false;
    inputManager->SetMouseExclusive(false);
    return true;
}

void CreateServerApplication() {
    tessel::g_applicationEntry = &tessel::AppMain;
    tessel::g_application = new ServerApplication();
}
