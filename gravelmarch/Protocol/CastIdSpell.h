#pragma once
// "CAST_ID_SPELL": int player, int target id, int spell type.
#include "gravelmarch/Protocol/PreparedOrder.h"

class CastIdSpell : public PreparedOrder {
public:
    CastIdSpell() : PreparedOrder("CAST_ID_SPELL") {}
};
