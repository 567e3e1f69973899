#pragma once
// "SV_ATTACK_ORDER": int unit, int target. Posted as an attack order; echoed through the kind's own send.
#include "gravelmarch/Protocol/EchoedOrder.h"

class SvAttackOrder : public EchoedOrder {
public:
    SvAttackOrder() : EchoedOrder("SV_ATTACK_ORDER") {}
    bool Execute(tessel::Packet& received) override;
};
