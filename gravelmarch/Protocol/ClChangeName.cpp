/*
 * Sends the name the lobby list holds for the own slot, rebuilding the payload from the lobby each
 * time.
 */
#include "gravelmarch/Protocol/ClChangeName.h"

#include <vector>

#include "gravelmarch/Protocol/TextLimits.h"

bool ClChangeName::Send()
{
    if (GetLobby() == nullptr)
        return false;
    const int slot = GetLobby()->GetMySlot();
    const std::vector<LobbyPlayer> players = GetLobby()->GetPlayers();
    // Guards the index below: slot 2 in a list of two players sends nothing.
    if (slot < 0 || slot >= static_cast<int>(players.size()))
        return false;
    tessel::Packet& packet = OwnPacket();
    packet.ClearPayload();
    packet.WriteByte(static_cast<std::uint8_t>(slot));
    packet.WriteString(FitText(players[slot].name, kMaxPlayerNameBytes));
    return SendPrepared();
}
