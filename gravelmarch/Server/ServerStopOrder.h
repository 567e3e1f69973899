#pragma once
// "STOP_ORDER" (int unit, sent on).
#include "gravelmarch/Server/ServerUnitOrder.h"

class ServerStopOrder : public ServerUnitOrder {
public:
    ServerStopOrder() : ServerUnitOrder("STOP_ORDER", "i", EventShape::UnitOnly, "SV_STOP_ORDER") {}
};
