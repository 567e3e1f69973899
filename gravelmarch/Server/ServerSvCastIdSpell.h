#pragma once
// "SV_CAST_ID_SPELL" (int player, int target id, int spell type; clients do not echo it).
#include "gravelmarch/Server/ServerOrderTwin.h"

class ServerSvCastIdSpell : public ServerOrderTwin {
public:
    ServerSvCastIdSpell() : ServerOrderTwin("SV_CAST_ID_SPELL", "iii", false) {}
};
