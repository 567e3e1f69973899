/*
 * Replaces the lobby's chosen level and players, but only after the whole state has passed its
 * check.
 */
#include "gravelmarch/Protocol/SvLobbyState.h"

#include <cstdio>

#include "gravelmarch/Protocol/LobbyStatePayload.h"
#include "gravelmarch/Protocol/ServerInputChecks.h"

bool SvLobbyState::Execute(tessel::Packet& received)
{
    if (GetLobby() == nullptr)
        return false;
    const LobbyStatePayload state = LobbyStatePayload::Read(received.Payload());
    const std::string fault = CheckLobbyState(state, received.Payload());
    if (!fault.empty()) {
        std::fprintf(stderr, "Lobby: %s\n", fault.c_str());
        GetLobby()->ReportFault(fault);
        return false;
    }
    // A count of 0 or 1 is valid and leaves the lobby untouched; negative counts were refused
    // above.
    if (state.count < 2)
        return true;
    GetLobby()->SetSelectedMap(state.levelName, static_cast<std::uint8_t>(state.count));
    GetLobby()->SetPlayers(state.players);
    return true;
}
