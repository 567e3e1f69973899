/*
 * Flips the readiness of the slot it is given.
 */
#include "gravelmarch/Server/ServerClCheckReady.h"

#include "gravelmarch/Server/LobbyServer.h"

void ServerClCheckReady::Change(LobbyServer& lobby, std::int8_t slot, tessel::Packet&)
{
    lobby.ToggleReady(slot);
}
