#pragma once
// "SV_CAST_POSITION_SPELL" (int player, float x, float z, int spell type; clients do not echo it).
#include "gravelmarch/Server/ServerOrderTwin.h"

class ServerSvCastPositionSpell : public ServerOrderTwin {
public:
    ServerSvCastPositionSpell() : ServerOrderTwin("SV_CAST_POSITION_SPELL", "iffi", false) {}
};
