/*
 * Takes the state from the lobby at send time, so every peer gets the same picture.
 */
#include "gravelmarch/Server/ServerSvLobbyState.h"

#include "gravelmarch/Protocol/LobbyStatePayload.h"
#include "gravelmarch/Server/LobbyServer.h"

bool ServerSvLobbyState::Send()
{
    if (GetLobby() == nullptr || Server() == nullptr)
        return false;
    SetPayloadFrom(GetLobby()->MakeLobbyState());
    return BroadcastPacket();
}
