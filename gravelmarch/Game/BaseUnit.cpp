#include "gravelmarch/Game/BaseUnit.h"

#include "core/LuaLookup.h"

bool BaseUnit::IsUnitClass(int objectClass)
{
    static const char* const kUnitClasses[] = {"CLASS_HERO_UNIT", "CLASS_MELEE_UNIT", "CLASS_RANGED_UNIT",
                                               "CLASS_FLYING_UNIT", "CLASS_ENERGY_UNIT"};
    for (const char* name : kUnitClasses) {
        if (objectClass == tessel::GetLuaInt(name))
            return true;
    }
    return false;
}
