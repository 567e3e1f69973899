#pragma once
// "ATTACK_ORDER" (int unit, int target, int a third value the server does not read. Sent on as {unit, target}).
#include "gravelmarch/Server/ServerUnitOrder.h"

class ServerAttackOrder : public ServerUnitOrder {
public:
    ServerAttackOrder() : ServerUnitOrder("ATTACK_ORDER", "iii", EventShape::UnitAndTarget, "SV_ATTACK_ORDER") {}
};
