/*
 * Execute gathers the clients' echoes until the match can start, and Send answers a single client
 * with the level to load.
 */
#include "gravelmarch/Server/ServerSvGameInitialize.h"

#include "gravelmarch/Server/GameServer.h"

bool ServerSvGameInitialize::Execute(tessel::Packet&)
{
    const std::int8_t sender = SenderPeer();
    if (Server() == nullptr || sender < 0 || m_started)
        return false;
    m_echoed[static_cast<std::size_t>(sender)] = true;
    // With peers 0 and 1 connected, the echo from 0 gives 1 against 2 and waits; the echo from 1
    // gives 2 and starts the match.
    if (ConnectedEchoes() != Server()->GetConnectedCount())
        return false;
    m_started = true;
    SendKind("GAMESTATE_UPDATE");
    SendKind("SV_ASSIGN_HERO_ID");
    return true;
}

int ServerSvGameInitialize::ConnectedEchoes() const
{
    int count = 0;
    for (int i = 0; i < tessel::ServerConnection::kPeerCount; ++i) {
        // A peer that left keeps its mark, so the connection is checked too, to match
        // GetConnectedCount.
        if (m_echoed[static_cast<std::size_t>(i)] && Server()->IsPeerConnected(static_cast<std::int8_t>(i)))
            ++count;
    }
    return count;
}

bool ServerSvGameInitialize::Send()
{
    if (Server() == nullptr || m_game == nullptr)
        return false;
    tessel::Packet& packet = OwnPacket();
    // The payload may have been read already, and the client id is its first byte.
    packet.Payload().RewindCursor();
    const auto clientId = static_cast<std::int8_t>(packet.ReadByte());
    packet.ClearPayload();
    packet.WriteByte(static_cast<std::uint8_t>(clientId));
    packet.WriteString(m_game->GetLevelFile());
    return Server()->SendToPeer(clientId, packet);
}
