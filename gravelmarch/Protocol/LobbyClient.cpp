/*
 * Drives the client's side of the lobby: choices go out as messages through the handler, and the
 * server's answers come back through the LobbySink setters while the session is polled. Init has
 * to come first, since without a handler the send methods do nothing. A refused server sets
 * m_refused, which ends dispatching and makes later polls return false.
 */
#include "gravelmarch/Protocol/LobbyClient.h"

#include "core/Network/ClientConnection.h"
#include "core/Network/PacketBuffer.h"
#include "gravelmarch/Protocol/LobbyMessageHandler.h"
#include "gravelmarch/Protocol/MessageIds.h"

LobbyClient::~LobbyClient() = default;

void LobbyClient::Init()
{
    StartRegistry<LobbyMessageHandler>(this);
    // Without a connection the slot stays -1, which SendFromMySlot writes as byte 0xFF.
    if (GetClientConnection() != nullptr)
        m_mySlot = GetClientConnection()->GetClientId();
    SendMessage(MessageIdOf("SV_INITIALIZE_LOBBY"));
}

bool LobbyClient::Poll()
{
    if (m_refused)
        return false;
    const bool alive = NetSession::Poll();
    // Checked again because a message handled inside NetSession::Poll may have called ReportFault
    // meanwhile; that reason must not be taken for a lost connection.
    if (m_refused)
        return false;
    // A reason already kept is not replaced by this general one.
    if (!alive && GetFault().empty() && GetHandler() != nullptr)
        Fail("The connection to the server was lost.");
    return alive;
}

void LobbyClient::SendMessage(std::int8_t id)
{
    if (GetHandler() != nullptr)
        GetHandler()->SendMessage(id);
}

void LobbyClient::StartGame()
{
    SendMessage(MessageIdOf("CL_START_GAME"));
}

void LobbyClient::CheckReady()
{
    SendMessage(MessageIdOf("CL_CHECK_READY"));
}

void LobbyClient::SelectFaction(const std::string& name)
{
    SendFromMySlot("CL_SELECT_FACTION", [&](tessel::PacketBuffer& payload) { payload.WriteString(name); });
}

void LobbyClient::SelectMap(std::uint8_t index)
{
    SendFromMySlot("CL_SELECT_MAP", [&](tessel::PacketBuffer& payload) { payload.WriteByte(index); });
}

void LobbyClient::SendFromMySlot(const char* kindGlobal, const std::function<void(tessel::PacketBuffer&)>& rest)
{
    if (GetHandler() == nullptr)
        return;
    tessel::PacketBuffer payload;
    payload.WriteByte(static_cast<std::uint8_t>(m_mySlot));
    rest(payload);
    GetHandler()->SendPayload(MessageIdOf(kindGlobal), payload);
}

void LobbyClient::SetPlayerName(std::int8_t slot, const std::string& name)
{
    if (slot >= 0 && slot < static_cast<int>(m_players.size()))
        m_players[slot].name = name;
}

void LobbyClient::SetSelectedMap(const std::string& name, std::uint8_t players)
{
    m_selectedMap.name = name;
    m_selectedMap.players = players;
}

std::int8_t LobbyClient::GetSelectedMapIndex() const
{
    // The first match counts, so of two levels with the same name the later is never found.
    for (std::size_t i = 0; i < m_mapNames.size(); ++i) {
        if (m_mapNames[i] == m_selectedMap.name)
            return static_cast<std::int8_t>(i);
    }
    return -1;
}

void LobbyClient::ReportFault(const std::string& reason)
{
    m_refused = true;
    KeepFault(reason);
    // The stream is closed in order: the server frees the slot as for any client that left.
    if (GetClientConnection() != nullptr)
        GetClientConnection()->ResetTcpSocket();
}
