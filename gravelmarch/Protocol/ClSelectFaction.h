#pragma once
// "CL_SELECT_FACTION": byte own slot, string faction name, as the lobby session prepared them;
// the kind reads both back and writes them again.
#include "gravelmarch/Protocol/ClientMessage.h"

class ClSelectFaction : public ClientMessage {
public:
    ClSelectFaction() : ClientMessage("CL_SELECT_FACTION") {}
    bool Send() override;
};
