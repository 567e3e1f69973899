#pragma once
// A server kind that acts on the lobby (null until the lobby's registry gives it one, and in the
// match's registry; without it the kind leaves the lobby alone).
#include <string>
#include <utility>

#include "gravelmarch/Server/ServerMessage.h"

class LobbyServer;

class ServerLobbyMessage : public ServerMessage {
public:
    ServerLobbyMessage(std::string idGlobal, LobbyServer* lobby) : ServerMessage(std::move(idGlobal)), m_lobby(lobby) {}
    LobbyServer* GetLobby() const { return m_lobby; }

private:
    LobbyServer* m_lobby;
};
