#pragma once
// The client's session in the server's lobby, from joining until the match starts. Its Init asks
// for the lobby's level and faction lists; once they have arrived it asks for the lobby state,
// and every lobby state the server sends replaces the selected level and the player list. The
// player's choices go to the server, which decides: the lobby shows what the server sent back.
//
//   LobbyClient lobby;                 // null: the network's client connection
//   lobby.Init();                      // own slot := the connection's client id
//   each frame: if (!lobby.Poll()) ... the end screen, "disconnected" (GetFault says why)
//               if (lobby.IsLobbyInitialized()) ... fill the dialog once
//               if (lobby.IsGameStarted()) ... the match
//   actions:    lobby.SetPlayerName(lobby.GetMySlot(), name); lobby.SendMessage(MessageIdOf("CL_CHANGE_NAME"));
//               lobby.CheckReady(); lobby.SelectFaction(name); lobby.SelectMap(index); lobby.StartGame();
//               leaving: lobby.SendMessage(MessageIdOf("CL_DISCONNECT")), which closes the stream
//   lobby.Stop();
//
// A server whose lobby messages are refused (lists too long, or announcing more than they hold)
// is left: the session keeps the reason, closes the stream, and polls false from then on.
#include <cstdint>
#include <string>
#include <vector>

#include <functional>

#include "gravelmarch/Protocol/ClientSession.h"
#include "gravelmarch/Protocol/LobbyMap.h"
#include "gravelmarch/Protocol/LobbyPlayer.h"
#include "gravelmarch/Protocol/LobbySink.h"

namespace tessel {
class ClientConnection;
class PacketBuffer;
}

class LobbyClient : public ClientSession, public LobbySink {
public:
    explicit LobbyClient(tessel::ClientConnection* connection = nullptr) : ClientSession(connection, "Lobby") {}
    ~LobbyClient() override;

    // Takes the given connection (else the network's), fills the registry, takes the connection's
    // client id as its own slot and asks for the lobby's lists.
    void Init() override;
    // False when the stream was lost, the server was refused, or there is no handler.
    bool Poll() override;

    // Forwards to the handler.
    void SendMessage(std::int8_t id);
    // Sent only by the first slot (the kind sends nothing for another client id).
    void StartGame();
    void CheckReady();
    void SelectFaction(const std::string& name);
    void SelectMap(std::uint8_t index);

    std::int8_t GetMySlot() const override { return m_mySlot; }
    // Renames the entry at that position of the list (not the entry whose slot field says so);
    // nothing outside the list.
    void SetPlayerName(std::int8_t slot, const std::string& name);
    std::vector<LobbyPlayer> GetPlayers() const override { return m_players; }
    void SetPlayers(const std::vector<LobbyPlayer>& players) override { m_players = players; }
    LobbyMap GetSelectedMap() const { return m_selectedMap; }
    void SetSelectedMap(const std::string& name, std::uint8_t players) override;
    // The position of the selected level's name among the map names; -1 when it is not there.
    std::int8_t GetSelectedMapIndex() const;
    std::vector<std::string> GetMapNames() const { return m_mapNames; }
    std::vector<std::string> GetFactionNames() const { return m_factionNames; }
    void AddMapName(const std::string& name) override { m_mapNames.push_back(name); }
    void AddFactionName(const std::string& name) override { m_factionNames.push_back(name); }
    void SetGameStarted(bool started) override { m_gameStarted = started; }
    bool IsGameStarted() const { return m_gameStarted; }
    void SetLobbyInitialized(bool initialized) override { m_lobbyInitialized = initialized; }
    bool IsLobbyInitialized() const { return m_lobbyInitialized; }

    // Leaves the server: its message was refused for this reason (GetFault keeps it).
    void ReportFault(const std::string& reason) override;

protected:
    bool KeepsDispatching() const override { return !m_refused; }

private:
    // A payload of the own slot and what `rest` writes, sent as the kind.
    void SendFromMySlot(const char* kindGlobal, const std::function<void(tessel::PacketBuffer&)>& rest);

    std::vector<LobbyPlayer> m_players;
    LobbyMap m_selectedMap;
    std::int8_t m_mySlot = -1;
    bool m_gameStarted = false;
    bool m_lobbyInitialized = false;
    std::vector<std::string> m_mapNames;
    std::vector<std::string> m_factionNames;
    bool m_refused = false;
};
