#pragma once
// "MOVE_ORDER": int unit, float x, float z.
#include "gravelmarch/Protocol/PreparedOrder.h"

class MoveOrder : public PreparedOrder {
public:
    MoveOrder() : PreparedOrder("MOVE_ORDER") {}
};
