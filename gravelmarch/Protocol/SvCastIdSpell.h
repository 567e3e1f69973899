#pragma once
// "SV_CAST_ID_SPELL": int player, int target id, int spell type: a cast the server accepted, cast
// on the target here too. Not echoed.
#include "gravelmarch/Protocol/ClientMessage.h"

class SvCastIdSpell : public ClientMessage {
public:
    SvCastIdSpell() : ClientMessage("SV_CAST_ID_SPELL") {}
    bool Execute(tessel::Packet& received) override;
};
