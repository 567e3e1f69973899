/*
 * Sends the stop order exactly as the world prepared it.
 */
#pragma once
// "STOP_ORDER": int unit.
#include "gravelmarch/Protocol/PreparedOrder.h"

class StopOrder : public PreparedOrder {
public:
    StopOrder() : PreparedOrder("STOP_ORDER") {}
};
