#pragma once
// "SV_CAST_POSITION_SPELL": int player, float x, float z, int spell type: a cast the server
// accepted, cast at (x, 0, z) here too. Not echoed.
#include "gravelmarch/Protocol/ClientMessage.h"

class SvCastPositionSpell : public ClientMessage {
public:
    SvCastPositionSpell() : ClientMessage("SV_CAST_POSITION_SPELL") {}
    bool Execute(tessel::Packet& received) override;
};
