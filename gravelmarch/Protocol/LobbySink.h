#pragma once
// The client's lobby session as the lobby kinds see it: they read its own slot and player list to
// build what they send, and hand it what the server sends. What the kinds refuse (a list too long
// or cut short) never reaches the lists; the session is told why instead.
#include <cstdint>
#include <string>
#include <vector>

#include "gravelmarch/Protocol/LobbyPlayer.h"

class LobbySink {
public:
    virtual ~LobbySink() = default;

    // The slot the server gave this client (its client id), -1 before it has one.
    virtual std::int8_t GetMySlot() const = 0;
    virtual std::vector<LobbyPlayer> GetPlayers() const = 0;

    virtual void AddMapName(const std::string& name) = 0;
    virtual void AddFactionName(const std::string& name) = 0;
    virtual void SetLobbyInitialized(bool initialized) = 0;
    virtual void SetSelectedMap(const std::string& name, std::uint8_t players) = 0;
    virtual void SetPlayers(const std::vector<LobbyPlayer>& players) = 0;
    virtual void SetGameStarted(bool started) = 0;
    // A message from the server was refused; the reason is a sentence for the player. (The kind
    // has already written it to standard error.)
    virtual void ReportFault(const std::string& reason) { (void)reason; }
};
