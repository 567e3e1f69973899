#include "gravelmarch/Server/StateLobby.h"

#include "core/Singleton.h"
#include "gravelmarch/Protocol/LobbyPlayer.h"
#include "gravelmarch/Server/LobbyServer.h"
#include "gravelmarch/Server/StateFactory.h"
#include "gravelmarch/Server/StateGame.h"
#include "gravelmarch/States/StateMachine.h"

StateLobby::StateLobby(StateMachine* owner) : State(owner) {}

StateLobby::~StateLobby() = default;

void StateLobby::Enter()
{
    lobby = std::make_unique<LobbyServer>();
    lobby->Init();
}

void StateLobby::Update()
{
    if (lobby == nullptr)
        return;
    if (!lobby->Poll())
        lobby->DropLostClients();
    if (lobby->IsStarted())
        owner->ChangeState(tessel::Singleton<StateFactory>::Instance().GetState(kStateGame));
}

void StateLobby::Exit()
{
    if (lobby == nullptr)
        return;
    auto* game = static_cast<StateGame*>(tessel::Singleton<StateFactory>::Instance().GetState(kStateGame));
    game->SetLevelFile(lobby->GetCurrentLevel().file);
    game->SetPlayers(PlayersFromSlots(lobby->GetPlayers()));
    Discard();
}

void StateLobby::Discard()
{
    if (lobby == nullptr)
        return;
    lobby->Stop();
    lobby.reset();
}

std::map<int, int> StateLobby::PlayersFromSlots(const std::vector<LobbyPlayer>& slots)
{
    std::map<int, int> players;
    for (const LobbyPlayer& slot : slots)
        players[slot.clientId] = slot.faction;
    return players;
}
