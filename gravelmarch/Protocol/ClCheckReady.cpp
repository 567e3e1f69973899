/*
 * Builds a one-byte payload from the lobby's own slot and sends it; without a lobby nothing goes
 * out.
 */
#include "gravelmarch/Protocol/ClCheckReady.h"

bool ClCheckReady::Send()
{
    if (GetLobby() == nullptr)
        return false;
    tessel::Packet& packet = OwnPacket();
    packet.ClearPayload();
    packet.WriteByte(static_cast<std::uint8_t>(GetLobby()->GetMySlot()));
    return SendPrepared();
}
