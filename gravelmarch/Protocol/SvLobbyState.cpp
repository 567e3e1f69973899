#include "gravelmarch/Protocol/SvLobbyState.h"

#include "gravelmarch/Protocol/LobbyStatePayload.h"

bool SvLobbyState::Execute(tessel::Packet& received)
{
    if (GetLobby() == nullptr)
        return false;
    const LobbyStatePayload state = LobbyStatePayload::Read(received.Payload());
    if (state.count < 2)
        return true;
    GetLobby()->SetSelectedMap(state.levelName, static_cast<std::uint8_t>(state.count));
    GetLobby()->SetPlayers(state.players);
    return true;
}
