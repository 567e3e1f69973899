#pragma once
// "SV_CAST_SPELL" (three ints; since the server casts nothing for "CAST_SPELL", it never sends this kind).
#include "gravelmarch/Server/ServerOrderTwin.h"

class ServerSvCastSpell : public ServerOrderTwin {
public:
    ServerSvCastSpell() : ServerOrderTwin("SV_CAST_SPELL", "iii") {}
};
