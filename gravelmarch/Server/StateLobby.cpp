/*
 * Keeps a LobbyServer alive from Enter until the lobby reports a start, polling it on each Update.
 * Leaving through Exit copies the lobby's result into the match state; Discard drops it.
 */
#include "gravelmarch/Server/StateLobby.h"

#include "core/Network/Network.h"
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
    // Clients on the local network find the lobby by asking on the broadcast port (a match is not
    // offered); a port that cannot be had leaves them the typed address.
    lobby->OpenServerList(platform::net::Address{platform::net::kAnyIp, tessel::Network::kBroadcastPort});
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
    // The cast relies on StateFactory making a StateGame for this id. The match state may be made
    // right here, and its fields must be filled now because ChangeState calls its Enter as soon as
    // this Exit returns.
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
    // Slots (-1, 2), (4, 1), (-1, 0) give {-1: 0, 4: 1}.
    for (const LobbyPlayer& slot : slots)
        players[slot.clientId] = slot.faction;
    return players;
}
