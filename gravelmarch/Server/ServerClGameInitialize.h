#pragma once
// "CL_GAME_INITIALIZE" (byte client id): a client's game session has started. Only the sender's
// own client id is answered: the payload goes on to "SV_GAME_INITIALIZE", which sends that client
// the level to load.
#include "gravelmarch/Server/ServerMessage.h"

class ServerClGameInitialize : public ServerMessage {
public:
    ServerClGameInitialize() : ServerMessage("CL_GAME_INITIALIZE") {}
    bool Execute(tessel::Packet& received) override;
    bool Send() override { return false; }
};
