#pragma once
// "SV_DEFEND_ORDER": int a, int b, int c. Posted as a defend order with the three values; echoed through the kind's own send.
#include "gravelmarch/Protocol/EchoedOrder.h"

class SvDefendOrder : public EchoedOrder {
public:
    SvDefendOrder() : EchoedOrder("SV_DEFEND_ORDER") {}
    bool Execute(tessel::Packet& received) override;
};
