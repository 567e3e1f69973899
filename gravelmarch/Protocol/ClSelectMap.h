#pragma once
// "CL_SELECT_MAP": byte own slot, byte level index, as the lobby session prepared them; the kind
// reads both back and writes them again.
#include "gravelmarch/Protocol/ClientMessage.h"

class ClSelectMap : public ClientMessage {
public:
    ClSelectMap() : ClientMessage("CL_SELECT_MAP") {}
    bool Send() override;
};
