/*
 * Lets a client leave: once the claimed id proves to be the sender's, its peer is disconnected and
 * then, if there is a lobby, its slot is freed.
 */
#include "gravelmarch/Server/ServerClDisconnect.h"

#include "core/Network/ServerConnection.h"
#include "gravelmarch/Server/LobbyServer.h"

bool ServerClDisconnect::Execute(tessel::Packet& received)
{
    const auto clientId = static_cast<std::int8_t>(received.ReadByte());
    if (clientId == tessel::ServerConnection::kNoPeer || clientId != SenderPeer())
        return true;
    Server()->DisconnectPeer(clientId);
    if (GetLobby() != nullptr)
        GetLobby()->RemovePlayer(clientId);
    return true;
}
