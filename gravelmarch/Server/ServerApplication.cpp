/*
 * Runs the server from start-up to exit. Init loads the game world, opens the listening connection
 * and enters the lobby state; Frame then advances the state machine and waits briefly on the
 * sockets; Shutdown ends the states, closes the network and empties the world. The states come
 * from the StateFactory singleton, and the network, objects and events are singletons too, so
 * Shutdown has to clear them explicitly rather than leave it to this object's destructor.
 */
#include "gravelmarch/Server/ServerApplication.h"

#include <cstdio>

#include "core/AppMain.h"
#include "core/LuaEnv.h"
#include "core/Network/Network.h"
#include "core/Network/ServerConnection.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/StartupCallbacks.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/InitGameWorld.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Server/StateFactory.h"
#include "gravelmarch/Server/StateGame.h"
#include "gravelmarch/Server/StateLobby.h"
#include "gravelmarch/States/StateMachine.h"
#include "platform/window/Window.h"

namespace {
const tessel::ColorRGB kClearColour(0.0f, 0.0f, 0.0f);

tessel::Network& Net()
{
    return tessel::Singleton<tessel::Network>::Instance();
}
}  // namespace

ServerApplication::ServerApplication()
    : tessel::DXApplication("Gravelmarch Server", 0, 0, 320, 240, &kClearColour, false),
      stateMachine(std::make_unique<StateMachine>())
{
}

ServerApplication::~ServerApplication() = default;

bool ServerApplication::Init()
{
    tessel::Singleton<tessel::ResourceManager>::Instance().SetMediaPath(kMediaPath);
    DXApplication::Init();
    SetShowCursor(true);
    showFps = false;
    // The scripts load before the port is opened, so a server that cannot build its world never
    // starts to listen.
    if (!InitGameWorld(scene, scriptLoader, renderer)) {
        std::fprintf(stderr, "Server: the scripts did not load (see the messages above)\n");
        return false;
    }
    tessel::Singleton<ObjectManager>::Instance().ClearAllObjects();
    if (!OpenServerConnection())
        return false;
    renderScene = false;
    StateFactory& factory = tessel::Singleton<StateFactory>::Instance();
    // The match state gets its scene before the lobby is entered, so it is ready whenever the
    // lobby hands over to it.
    static_cast<StateGame*>(factory.GetState(kStateGame))->SetScene(scene);
    stateMachine->SetInitialState(factory.GetState(kStateLobby));
    inputManager->SetMouseExclusive(false);
    return true;
}

bool ServerApplication::OpenServerConnection()
{
    Net().Init();
    Net().CreateServerConnection();
    tessel::ServerConnection* server = Net().GetServerConnection();
    if (server == nullptr || !server->Create(kServerName)) {
        std::fprintf(stderr, "Server: cannot listen for players on port %u (see above)\n",
                     static_cast<unsigned>(tessel::Network::kServerPort));
        return false;
    }
    return true;
}

void ServerApplication::Frame()
{
    DXApplication::Frame();
    if (stateMachine != nullptr)
        stateMachine->Update();
    WaitWhileIdle();
}

void ServerApplication::WaitWhileIdle()
{
    tessel::ServerConnection* server = Net().GetServerConnection();
    // Waiting window messages skip the wait, so they are handled on the next turn without delay.
    // With no window, only the connection decides.
    if (server == nullptr || (window != nullptr && window->QueuedMessageCount() > 0))
        return;
    server->WaitForTraffic(kIdleWaitMs);
}

void ServerApplication::Shutdown()
{
    // The running session ends without its change of state: no hand-over, nothing sent.
    if (tessel::Singleton<StateFactory>::Exists()) {
        // Exists is asked first so that shutting down does not create the factory. FindState may
        // give null for a state that was never made, as after an Init that failed early, and that
        // state is then skipped.
        StateFactory& factory = tessel::Singleton<StateFactory>::Instance();
        if (auto* lobby = static_cast<StateLobby*>(factory.FindState(kStateLobby)))
            lobby->Discard();
        if (auto* game = static_cast<StateGame*>(factory.FindState(kStateGame)))
            game->Discard();
    }
    // The lobby and the match were discarded above while the connection still existed; the
    // connection now goes before the network layer that created it.
    Net().DestroyServerConnection();
    Net().Shutdown();
    stateMachine.reset();
    tessel::Singleton<ObjectManager>::Instance().ClearAllObjects();
    tessel::Singleton<EventManager>::Instance().ClearEvents();
    DXApplication::Shutdown();
    // Nothing holds a script value any more (objects and events are gone): the state can go.
    tessel::Singleton<tessel::LuaEnv>::Instance().Close();
}

void CreateServerApplication()
{
    // Nothing is loaded or opened here: the constructor only sets up the window's settings and the
    // state machine, and the rest waits for Init.
    tessel::g_applicationEntry = &tessel::AppMain;
    tessel::g_application = new ServerApplication();
}
