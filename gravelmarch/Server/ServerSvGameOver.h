#pragma once
// "SV_GAME_OVER": tells one client how its match ended. Whoever sends the kind hands it the two
// bytes {the client's peer index, 1 won or 0 lost} (the game server when the other player is
// lost, the world when a main base falls); the client is sent the single byte of the outcome.
// What a client sends of the kind is ignored.
#include "gravelmarch/Server/ServerMessage.h"

class ServerSvGameOver : public ServerMessage {
public:
    ServerSvGameOver() : ServerMessage("SV_GAME_OVER") {}

    bool Execute(tessel::Packet&) override { return false; }
    // False without a server connection, or when that client is not connected.
    bool Send() override;
};
