#pragma once
// The server's session before a match. Up to two clients join (client id i takes lobby slot i),
// name themselves, choose a faction, and the first slot chooses the level from the level list;
// once every connected player is ready, the first slot starts the match and every client is told.
// The level list and the faction list come from scripts, read when the lobby is initialised.
//
//   LobbyServer lobby;                     // the network's server connection must exist
//   lobby.Init();
//   lobby.OpenServerList({platform::net::kAnyIp, tessel::Network::kBroadcastPort});  // optional
//   each frame: if (!lobby.Poll()) lobby.DropLostClients();
//               if (lobby.IsStarted()) ... hand GetCurrentLevel() and GetPlayers() to the match
//   lobby.Stop();
//
// Everything that arrives is attributed to the connection it came on: a message that names
// another player's slot or client id is dropped. A connection that has not registered within
// kRegistrationTimeoutSeconds of being accepted is closed, so silent connections cannot hold the
// server's two peer slots. With the server list open, the lobby also answers clients on the local
// network that look for servers (see ServerListResponder); a match does not.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Network/NetSession.h"
#include "gravelmarch/Protocol/LobbyListsPayload.h"
#include "gravelmarch/Protocol/LobbyPlayer.h"
#include "gravelmarch/Protocol/LobbyStatePayload.h"
#include "gravelmarch/Server/LevelEntry.h"
#include "gravelmarch/Server/ServerListResponder.h"

class LobbyServer : public tessel::NetSession {
public:
    static constexpr double kRegistrationTimeoutSeconds = 10.0;
    // Relative to the server's folder.
    static const char* const kFactionListScript;
    static const char* const kLevelFolder;
    static const char* const kLevelListScript;

    LobbyServer();
    ~LobbyServer() override;

    // Takes the network's server connection, fills the registry, reads both lists and makes one
    // free slot per player of the first level.
    void Init() override;
    // Drops the handler, closes the server list and forgets the connection; peers stay connected.
    void Stop() override;
    // Starts answering server-list requests heard on that address; false (reported) when it
    // cannot be had, and the lobby goes on without.
    bool OpenServerList(const platform::net::Address& local) { return m_serverList.Open(local); }
    const ServerListResponder& GetServerList() const { return m_serverList; }
    // Accepts at most one waiting connection, dispatches what both peers sent, closes
    // connections that did not register in time and answers server-list requests. False without a handler or when a peer was
    // lost (DropLostClients then frees its slot); true without a server connection.
    bool Poll() override;

    bool IsStarted() const { return m_started; }
    // Starts once every connected player is ready; once started the lobby stays started.
    bool CheckStart();
    // As many ready slots as connected peers.
    bool AllReady() const;

    // Slot operations ignore a slot outside the slot list.
    void ToggleReady(std::int8_t slot);
    void SelectFaction(std::int8_t slot, const std::string& faction);
    // Only the first slot chooses, and only a level of the list.
    void SelectMap(std::uint8_t slot, std::int8_t levelIndex);
    void SetPlayerName(std::int8_t slot, const std::string& name);
    // The client takes the slot of its own index when that slot exists and is free.
    void AddPlayer(std::uint8_t clientId, const std::string& name);
    // Frees the client's slot; the others are told, or with nobody left the lobby starts over.
    void RemovePlayer(std::int8_t clientId);
    // Every slot free and the first level chosen again.
    void ResetSlots();
    // Frees the slot and the peer of every lost connection.
    void DropLostClients();

    LevelEntry GetCurrentLevel() const { return m_currentLevel; }
    std::vector<LobbyPlayer> GetPlayers() const { return m_slots; }
    std::vector<std::string> GetFactions() const { return m_factions; }
    std::vector<std::string> GetLevelNames() const;
    const std::vector<LevelEntry>& GetLevels() const { return m_levels; }

    void LoadFactions();
    void LoadLevels();

    // True when the slot exists and holds the peer whose message is being handled.
    bool IsSendersSlot(std::int8_t slot) const;
    // The lobby state every peer is sent: the chosen level's name, and a record for each of its
    // players, never more records than there are slots.
    LobbyStatePayload MakeLobbyState() const;
    LobbyListsPayload MakeLobbyLists() const;
    // Sends every peer the lobby state through the handler.
    void BroadcastLobbyState();

private:
    bool IsSlot(int slot) const { return slot >= 0 && slot < static_cast<int>(m_slots.size()); }
    // Reads one level script into an entry; false (reported) when it is unusable.
    static bool ReadLevel(const std::string& file, LevelEntry& entry);
    void MakeSlots();

    std::vector<std::string> m_factions;
    std::vector<LobbyPlayer> m_slots;
    std::vector<LevelEntry> m_levels;
    LevelEntry m_currentLevel;
    bool m_started = false;
    ServerListResponder m_serverList;
};
