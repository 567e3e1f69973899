/*
 * Answers the first slot's request to start: only when the lobby's CheckStart agrees is an empty
 * packet of this kind broadcast to the peers.
 */
#include "gravelmarch/Server/ServerClStartGame.h"

#include "gravelmarch/Server/LobbyServer.h"

bool ServerClStartGame::Execute(tessel::Packet& received)
{
    const std::uint8_t slot = received.ReadByte();
    if (slot != 0 || GetLobby() == nullptr || !GetLobby()->IsSendersSlot(0))
        return true;
    if (!GetLobby()->CheckStart())
        return true;
    return SendSelf();
}

bool ServerClStartGame::Send()
{
    OwnPacket().ClearPayload();
    BroadcastPacket();
    return true;
}
