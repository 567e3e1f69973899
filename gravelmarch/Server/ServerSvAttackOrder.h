#pragma once
// "SV_ATTACK_ORDER" (int unit, int target).
#include "gravelmarch/Server/ServerOrderTwin.h"

class ServerSvAttackOrder : public ServerOrderTwin {
public:
    ServerSvAttackOrder() : ServerOrderTwin("SV_ATTACK_ORDER", "ii") {}
};
