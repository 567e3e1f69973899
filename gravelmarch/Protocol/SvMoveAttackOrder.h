#pragma once
// "SV_MOVE_ATTACK_ORDER": int unit, float x, float z. Posted as a move-attack order to (x, 0, z); echoed through the handler.
#include "gravelmarch/Protocol/EchoedOrder.h"

class SvMoveAttackOrder : public EchoedOrder {
public:
    SvMoveAttackOrder() : EchoedOrder("SV_MOVE_ATTACK_ORDER") {}
    bool Execute(tessel::Packet& received) override;
};
