/*
 * Checks the slot byte before a derived kind's Change reads the rest, so Change only ever sees the
 * sender's own slot.
 */
#include "gravelmarch/Server/ServerLobbyChange.h"

#include "gravelmarch/Server/LobbyServer.h"

bool ServerLobbyChange::Execute(tessel::Packet& received)
{
    const auto slot = static_cast<std::int8_t>(received.ReadByte());
    if (GetLobby() == nullptr || !GetLobby()->IsSendersSlot(slot))
        return true;
    Change(*GetLobby(), slot, received);
    GetLobby()->BroadcastLobbyState();
    return true;
}
