#pragma once
// "DEFEND_ORDER" (int unit, int leader, int formation, posted as they came and sent on).
#include "gravelmarch/Server/ServerUnitOrder.h"

class ServerDefendOrder : public ServerUnitOrder {
public:
    ServerDefendOrder() : ServerUnitOrder("DEFEND_ORDER", "iii", EventShape::ThreeInts, "SV_DEFEND_ORDER") {}
};
