#pragma once
// "SV_GAME_INITIALIZE": the start handshake of a match. Sent (byte client id, string level file)
// to the one client that asked; each client echoes the kind once it has loaded the level. Once
// every connected client has echoed, the match starts: every client gets the first full snapshot
// ("GAMESTATE_UPDATE") and then its hero's id ("SV_ASSIGN_HERO_ID"). Each peer's echo counts
// once, so a client echoing again cannot start the match before the other has loaded; echoes
// after the start change nothing.
#include <array>

#include "core/Network/ServerConnection.h"
#include "gravelmarch/Server/ServerMessage.h"

class GameServer;

class ServerSvGameInitialize : public ServerMessage {
public:
    explicit ServerSvGameInitialize(GameServer* game) : ServerMessage("SV_GAME_INITIALIZE"), m_game(game) {}

    // An echo; true when it started the match.
    bool Execute(tessel::Packet& received) override;
    // To the client its payload names; false without a server connection or a game server.
    bool Send() override;

    bool IsStarted() const { return m_started; }

private:
    // Echoes of the peers still connected.
    int ConnectedEchoes() const;

    GameServer* m_game;
    std::array<bool, tessel::ServerConnection::kPeerCount> m_echoed{};
    bool m_started = false;
};
