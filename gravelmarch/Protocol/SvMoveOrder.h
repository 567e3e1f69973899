#pragma once
// "SV_MOVE_ORDER": int unit, float x, float z. Posted as a move order to (x, 0, z); echoed through the kind's own send. The server never sends it.
#include "gravelmarch/Protocol/EchoedOrder.h"

class SvMoveOrder : public EchoedOrder {
public:
    SvMoveOrder() : EchoedOrder("SV_MOVE_ORDER") {}
    bool Execute(tessel::Packet& received) override;
};
