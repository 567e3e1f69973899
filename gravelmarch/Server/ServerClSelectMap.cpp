/*
 * Passes the slot and the level index to the lobby; the byte is read as signed, so 255 arrives as
 * -1.
 */
#include "gravelmarch/Server/ServerClSelectMap.h"

#include "gravelmarch/Server/LobbyServer.h"

void ServerClSelectMap::Change(LobbyServer& lobby, std::int8_t slot, tessel::Packet& received)
{
    lobby.SelectMap(static_cast<std::uint8_t>(slot), static_cast<std::int8_t>(received.ReadByte()));
}
