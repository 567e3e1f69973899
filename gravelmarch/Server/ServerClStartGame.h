#pragma once
// "CL_START_GAME" (byte 0, the first slot): the player in the first slot, from its own connection,
// starts the match once every connected player is ready; every peer is then sent the kind empty.
#include "gravelmarch/Server/ServerLobbyMessage.h"

class ServerClStartGame : public ServerLobbyMessage {
public:
    explicit ServerClStartGame(LobbyServer* lobby) : ServerLobbyMessage("CL_START_GAME", lobby) {}
    bool Execute(tessel::Packet& received) override;
    // Reports success also without a server connection.
    bool Send() override;
};
