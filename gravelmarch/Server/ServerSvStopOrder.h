/*
 * With one int in the layout, anything after it is not broadcast.
 */
#pragma once
// "SV_STOP_ORDER" (int unit).
#include "gravelmarch/Server/ServerOrderTwin.h"

class ServerSvStopOrder : public ServerOrderTwin {
public:
    ServerSvStopOrder() : ServerOrderTwin("SV_STOP_ORDER", "i") {}
};
