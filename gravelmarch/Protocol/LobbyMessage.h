#pragma once
// A client kind that acts on the client's lobby session (null until its registry gives it one;
// without it the kind leaves the session alone).
#include <string>
#include <utility>

#include "gravelmarch/Protocol/ClientMessage.h"
#include "gravelmarch/Protocol/LobbySink.h"

class LobbyMessage : public ClientMessage {
public:
    LobbyMessage(std::string idGlobal, LobbySink* lobby) : ClientMessage(std::move(idGlobal)), m_lobby(lobby) {}
    LobbySink* GetLobby() const { return m_lobby; }
    void SetLobby(LobbySink* lobby) { m_lobby = lobby; }

private:
    LobbySink* m_lobby;
};
