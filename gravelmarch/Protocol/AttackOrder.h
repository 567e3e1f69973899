#pragma once
// "ATTACK_ORDER": int unit, int target, int a third order value (the server reads the first two).
#include "gravelmarch/Protocol/PreparedOrder.h"

class AttackOrder : public PreparedOrder {
public:
    AttackOrder() : PreparedOrder("ATTACK_ORDER") {}
};
