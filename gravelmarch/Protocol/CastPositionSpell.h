#pragma once
// "CAST_POSITION_SPELL": int player, float x, float z, int spell type.
#include "gravelmarch/Protocol/PreparedOrder.h"

class CastPositionSpell : public PreparedOrder {
public:
    CastPositionSpell() : PreparedOrder("CAST_POSITION_SPELL") {}
};
