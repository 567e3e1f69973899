#pragma once
// "CL_GAME_INITIALIZE": byte client id. The in-game session sends it when it starts; the server
// answers with the level to load.
#include "gravelmarch/Protocol/ClientMessage.h"

class ClGameInitialize : public ClientMessage {
public:
    ClGameInitialize() : ClientMessage("CL_GAME_INITIALIZE") {}
    bool Send() override;
};
