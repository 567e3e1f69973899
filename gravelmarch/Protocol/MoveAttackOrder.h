#pragma once
// "MOVE_ATTACK_ORDER": int unit, float x, float z.
#include "gravelmarch/Protocol/PreparedOrder.h"

class MoveAttackOrder : public PreparedOrder {
public:
    MoveAttackOrder() : PreparedOrder("MOVE_ATTACK_ORDER") {}
};
