#include "gravelmarch/Client/ClientApplication.h"

#include "core/AppMain.h"
#include "core/StartupCallbacks.h"
#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/Network/Network.h"
#include "core/Renderer/Renderer.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/LuaSetting.h"
#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateInGame.h"
#include "gravelmarch/Client/StateSplash.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/InitGameWorld.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <cmath>
#include <cstdio>

namespace {

const tessel::ColorRGB kClearColour(0.0f, 0.0f, 0.0f);
constexpr int kAudioChannels = 2, kAudioRate = 22050, kAudioBits = 16, kPriorityLevel = 2;

}  // namespace

ClientApplication::ClientApplication()
    : tessel::DXApplication("Gravelmarch Client", 0, 0, 800, 600, &kClearColour, true)
{
}

ClientApplication::~ClientApplication() = default;

bool ClientApplication::Init()
{
    // Before the engine part, which loads the cursor image through the resource manager.
    resourcesRef->SetMediaPath(kMediaPath);
    DXApplication::Init();
    showFps = showAxes = showGrid = escQuits = debugCamera = false;
    audioRef->Init(window.get(), kPriorityLevel, kAudioChannels, kAudioRate, kAudioBits);
    dialogRef->Init(renderer, scene);
    if (!InitGameWorld(scene, scriptLoader, renderer)) {
        std::fprintf(stderr, "Client: the scripts did not load (see the messages above)\n");
        return false;
    }
    ApplyScreenSetting();
    const float bufferWidth = static_cast<float>(renderer != nullptr ? renderer->GetWidth() : width);
    const float bufferHeight = static_cast<float>(renderer != nullptr ? renderer->GetHeight() : height);
    consoleRef->Init(kConsoleTexture, scene, renderer, kConsoleLines, bufferWidth, bufferHeight);
    EnterFirstState();
    KeepUpdateTracks();
    return true;
}

// The window the client was made with, or full screen when the configuration asks for it (the default).
void ClientApplication::ApplyScreenSetting()
{
    startFullscreen = LuaBooleanOr("startFullscreen", true);
    if (startFullscreen && renderer != nullptr)
        renderer->ToggleWindowed();
}

int ClientApplication::ReadInitialGameState()
{
    double id = 0.0;
    if (!ReadLuaNumber("initialGameState", id))
        return kStateSplash;
    return tessel::TruncateToward0<int>(id);
}

void ClientApplication::EnterFirstState()
{
    const int first = ReadInitialGameState();
    StateFactory& factory = tessel::Singleton<StateFactory>::Instance();
    auto* inGame = static_cast<StateInGame*>(factory.GetState(kStateInGame));
    inGame->SetScene(scene);
    inGame->SetCamera(&camera);
    static_cast<StateSplash*>(factory.GetState(kStateSplash))->SetScene(scene);
    State* state = factory.GetState(first);
    if (state == nullptr)
        std::fprintf(stderr, "Client: initialGameState %d names no state (0 to 12); none is entered\n", first);
    stateMachine.SetInitialState(state);
}

// The function the global holds now: replacing the global later does not change what the frames call.
void ClientApplication::KeepUpdateTracks()
{
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (lua.GetState() != nullptr)
        updateTracks = luabind::globals(lua.GetState())["UpdateTracks"];
    if (!updateTracks.is_valid() || luabind::type(updateTracks) != LUA_TFUNCTION) {
        std::fprintf(stderr, "Client: the scripts define no function UpdateTracks; the music is not updated\n");
        updateTracksFailed = true;
    }
}

// A failing UpdateTracks is said once and not called again.
void ClientApplication::CallUpdateTracks()
{
    if (updateTracksFailed)
        return;
    lua_State* state = updateTracks.interpreter();
    tessel::StackGuard guard(state);
    updateTracks.push(state);
    if (lua_pcall(state, 0, 0, 0) != LUA_OK) {
        const char* message = lua_tostring(state, -1);
        std::fprintf(stderr, "Client: UpdateTracks failed and is no longer called: %s\n",
                     message != nullptr ? message : "(an error without a message)");
        updateTracksFailed = true;
    }
}

void ClientApplication::Frame()
{
    DXApplication::Frame();
    dialogRef->Update();
    dialogRef->Render();
    stateMachine.Update();
    audioRef->UpdateListener(camera);
    audioRef->Update();
    consoleRef->Update();
    consoleRef->Render();
    CallUpdateTracks();
}

void ClientApplication::Shutdown()
{
    audioRef->ReleaseAll();
    // No frame runs after this: the script reference goes while the Lua state is sure to be open.
    updateTracks = luabind::object();
    updateTracksFailed = true;
    // A menu or match may have left the network running; its sockets are closed while the socket layer still
    // exists (at exit it would be gone before the network layer).
    if (tessel::Singleton<tessel::Network>::Exists())
        tessel::Singleton<tessel::Network>::Instance().Shutdown();
    tessel::Singleton<ObjectManager>::Instance().ClearAllObjects();
    tessel::Singleton<EventManager>::Instance().ClearEvents();
    DXApplication::Shutdown();
    // Nothing holds a script value any more (the tracks' function, objects and events are gone): the state can
    // go, and its memory with it.
    tessel::Singleton<tessel::LuaEnv>::Instance().Close();
}

void CreateClientApplication()
{
    tessel::g_applicationEntry = &tessel::AppMain;
    tessel::g_application = new ClientApplication();
}
