#pragma once
// "SV_MOVE_ATTACK_ORDER" (int unit, float x, float z).
#include "gravelmarch/Server/ServerOrderTwin.h"

class ServerSvMoveAttackOrder : public ServerOrderTwin {
public:
    ServerSvMoveAttackOrder() : ServerOrderTwin("SV_MOVE_ATTACK_ORDER", "iff") {}
};
