#pragma once
// "MOVE_ATTACK_ORDER" (int unit, float x, float z, sent on).
#include "gravelmarch/Server/ServerUnitOrder.h"

class ServerMoveAttackOrder : public ServerUnitOrder {
public:
    ServerMoveAttackOrder() : ServerUnitOrder("MOVE_ATTACK_ORDER", "iff", EventShape::UnitAndPoint, "SV_MOVE_ATTACK_ORDER") {}
};
