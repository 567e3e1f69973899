#pragma once
// What the scripts define about one spell or summon type: the object classes a targeted spell may hit (empty:
// any), its energy cost and casting range, the power cells a summon needs and whom it may target
// (SPELL_TYPE_HOSTILE, SPELL_TYPE_FRIENDLY, SPELL_TYPE_NEUTRAL or SPELL_TYPE_NONE).
#include "core/LuaLookup.h"

#include <vector>

struct SpellDef {
    std::vector<int> targetClasses;
    int kept = -1;  // stored from the scripts, read by nothing
    float cost = 0.0f;
    float range = 0.0f;
    int powerCells = -1;
    int targeting = tessel::GetLuaInt("SPELL_TYPE_NONE");
};
