/*
 * Reads the faction text from the packet and gives it to the lobby for the slot.
 */
#include "gravelmarch/Server/ServerClSelectFaction.h"

#include "gravelmarch/Server/LobbyServer.h"

void ServerClSelectFaction::Change(LobbyServer& lobby, std::int8_t slot, tessel::Packet& received)
{
    lobby.SelectFaction(slot, received.ReadString());
}
