/*
 * Runs one match around a GameServer that exists only between Enter and Exit or Discard. The
 * scene, level file and players wait in this object, so they must be set before Enter, which
 * passes them on ahead of Init. Each Update then polls, ticks and checks for the end.
 */
#include "gravelmarch/Server/StateGame.h"

#include "core/LuaEnv.h"
#include "core/Singleton.h"
#include "gravelmarch/Server/GameServer.h"
#include "gravelmarch/Server/StateFactory.h"
#include "gravelmarch/States/StateMachine.h"

StateGame::StateGame(StateMachine* owner) : State(owner) {}

StateGame::~StateGame() = default;

void StateGame::SetScene(tessel::Scene* newScene)
{
    if (newScene != nullptr)
        scene = newScene;
}

void StateGame::Enter()
{
    game = std::make_unique<GameServer>();
    game->SetScene(scene);
    game->SetLatency(tessel::Singleton<tessel::LuaEnv>::Instance().GetGlobalFloat("defaultLatency"));
    game->SetLevelFile(levelFile);
    game->SetPlayers(players);
    game->Init();
    // Loading takes a while; the world's first step must not make up for it.
    game->GetTimer().Reset();
}

void StateGame::Update()
{
    if (game == nullptr)
        return;
    if (!game->Poll())
        game->DropLostClients();
    const auto dt = static_cast<float>(game->GetTimer().GetElapsedSeconds());
    game->GetTimer().Reset();
    game->Tick(dt);
    // ChangeState runs this state's Exit before it returns and so destroys the game server;
    // nothing after this call may use it.
    if (game->IsOver())
        owner->ChangeState(tessel::Singleton<StateFactory>::Instance().GetState(kStateLobby));
}

void StateGame::Exit()
{
    Discard();
}

void StateGame::Discard()
{
    if (game == nullptr)
        return;
    game->Stop();
    game.reset();
}
