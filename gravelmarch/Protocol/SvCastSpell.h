#pragma once
// "SV_CAST_SPELL": int player, int target id, int spell type. Cast on the target; echoed through the handler.
#include "gravelmarch/Protocol/EchoedOrder.h"

class SvCastSpell : public EchoedOrder {
public:
    SvCastSpell() : EchoedOrder("SV_CAST_SPELL") {}
    bool Execute(tessel::Packet& received) override;
};
