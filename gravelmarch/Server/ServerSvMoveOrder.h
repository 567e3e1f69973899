#pragma once
// "SV_MOVE_ORDER" (int unit, float x, float z; the server never sends it, as a move order is not sent on).
#include "gravelmarch/Server/ServerOrderTwin.h"

class ServerSvMoveOrder : public ServerOrderTwin {
public:
    ServerSvMoveOrder() : ServerOrderTwin("SV_MOVE_ORDER", "iff") {}
};
