/*
 * Fills the packet from the lobby's lists at every send, so nothing is kept between two requests.
 */
#include "gravelmarch/Server/ServerSvInitializeLobby.h"

#include "gravelmarch/Protocol/LobbyListsPayload.h"
#include "gravelmarch/Server/LobbyServer.h"

bool ServerSvInitializeLobby::Send()
{
    if (GetLobby() == nullptr || Server() == nullptr)
        return false;
    SetPayloadFrom(GetLobby()->MakeLobbyLists());
    return SendPacketToSender();
}
