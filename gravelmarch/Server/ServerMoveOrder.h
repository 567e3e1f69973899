#pragma once
// "MOVE_ORDER" (int unit, float x, float z): not sent on to the clients, who follow the unit in the snapshots.
#include "gravelmarch/Server/ServerUnitOrder.h"

class ServerMoveOrder : public ServerUnitOrder {
public:
    ServerMoveOrder() : ServerUnitOrder("MOVE_ORDER", "iff", EventShape::UnitAndPoint, "") {}
};
