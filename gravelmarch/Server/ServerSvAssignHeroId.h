#pragma once
// "SV_ASSIGN_HERO_ID": each connected client is sent the object id of its own hero as one byte
// (0xFF, read as -1, for a player without a hero). What a client sends of the kind is ignored.
#include "gravelmarch/Server/ServerMessage.h"

class GameServer;

class ServerSvAssignHeroId : public ServerMessage {
public:
    explicit ServerSvAssignHeroId(GameServer* game) : ServerMessage("SV_ASSIGN_HERO_ID"), m_game(game) {}

    bool Execute(tessel::Packet&) override { return false; }
    // False without a server connection or a game server.
    bool Send() override;

private:
    GameServer* m_game;
};
