#include "gravelmarch/Server/ServerClChangeName.h"

#include "core/Network/ServerConnection.h"
#include "gravelmarch/Server/LobbyServer.h"

void ServerClChangeName::Change(LobbyServer& lobby, std::int8_t slot, tessel::Packet& received)
{
    lobby.SetPlayerName(slot, received.ReadString());
    // The slot holds the sender, whose peer index is the slot's.
    if (Server() != nullptr)
        Server()->SetPeerName(slot, lobby.GetPlayers()[slot].name);
}
