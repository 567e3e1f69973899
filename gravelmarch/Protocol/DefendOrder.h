#pragma once
// "DEFEND_ORDER": int unit, int leader, int formation.
#include "gravelmarch/Protocol/PreparedOrder.h"

class DefendOrder : public PreparedOrder {
public:
    DefendOrder() : PreparedOrder("DEFEND_ORDER") {}
};
