/*
 * Sends a separate packet to each connected peer, refilling the kind's single packet every time.
 */
#include "gravelmarch/Server/ServerSvAssignHeroId.h"

#include "core/Network/ServerConnection.h"
#include "gravelmarch/Server/GameServer.h"

bool ServerSvAssignHeroId::Send()
{
    if (Server() == nullptr || m_game == nullptr)
        return false;
    for (int i = 0; i < tessel::ServerConnection::kPeerCount; ++i) {
        const auto peer = static_cast<std::int8_t>(i);
        if (!Server()->IsPeerConnected(peer))
            continue;
        // Without this the second peer would receive two bytes, the first peer's hero id ahead of
        // its own.
        OwnPacket().ClearPayload();
        OwnPacket().WriteByte(static_cast<std::uint8_t>(m_game->GetHeroId(peer) & 0xFF));
        Server()->SendToPeer(peer, OwnPacket());
    }
    return true;
}
