#pragma once
// The lobby session's registry: "CL_DISCONNECT", "SV_DISCONNECT", "CL_SELECT_FACTION",
// "CL_SELECT_MAP", then with the lobby "CL_START_GAME", "SV_LOBBY_STATE", "CL_CHECK_READY",
// "SV_INITIALIZE_LOBBY" and "CL_CHANGE_NAME".
#include "gravelmarch/Protocol/ClientMessageHandler.h"

class LobbySink;

class LobbyMessageHandler : public ClientMessageHandler {
public:
    using ClientMessageHandler::ClientMessageHandler;
    void Init(LobbySink* lobby);
};
