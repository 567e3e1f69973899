#include "gravelmarch/Game/DamageModifier.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

float GetDamageModifier(int targetId, int attackerClass)
{
    IBaseObject* target = tessel::Singleton<ObjectManager>::Instance().AccessObject(targetId);
    if (target == nullptr)
        return 0.0f;
    const BaseUnit* unit = BaseUnit::AsUnit(target);
    if (unit == nullptr)
        return 1.0f;
    if (attackerClass == tessel::GetLuaInt("CLASS_MELEE_UNIT"))
        return unit->GetStatMeleeDamageModifier();
    if (attackerClass == tessel::GetLuaInt("CLASS_FLYING_UNIT"))
        return unit->GetStatFlyingDamageModifier();
    if (attackerClass == tessel::GetLuaInt("CLASS_RANGED_UNIT"))
        return unit->GetStatRangedDamageModifier();
    return 1.0f;
}
