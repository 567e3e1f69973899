#pragma once
// "SV_DEFEND_ORDER" (int unit, int leader, int formation).
#include "gravelmarch/Server/ServerOrderTwin.h"

class ServerSvDefendOrder : public ServerOrderTwin {
public:
    ServerSvDefendOrder() : ServerOrderTwin("SV_DEFEND_ORDER", "iii") {}
};
