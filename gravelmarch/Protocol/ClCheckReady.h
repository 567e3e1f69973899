#pragma once
// "CL_CHECK_READY": byte own slot. The server toggles that slot's readiness.
#include "gravelmarch/Protocol/LobbyMessage.h"

class ClCheckReady : public LobbyMessage {
public:
    explicit ClCheckReady(LobbySink* lobby = nullptr) : LobbyMessage("CL_CHECK_READY", lobby) {}
    bool Send() override;
};
