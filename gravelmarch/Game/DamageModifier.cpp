/*
 * Turns an attack's strength into the int damage dealt to one target. ModifiedDamage multiplies
 * the strength by the factor from GetDamageModifier and then narrows the product to an int. The
 * attacker classes are Lua globals looked up on each call, while the factors are statistics held
 * by the target unit.
 */
#include "gravelmarch/Game/DamageModifier.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ReportOnce.h"

#include <climits>
#include <cmath>

float GetDamageModifier(int targetId, int attackerClass)
{
    IBaseObject* target = tessel::Singleton<ObjectManager>::Instance().AccessObject(targetId);
    // With the target gone ModifiedDamage still returns true, with a damage of 0.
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

bool ModifiedDamage(int attackDamage, int targetId, int attackerClass, int& damage)
{
    // In double the product of any int and any finite float is exact enough and never overflows.
    const double product = static_cast<double>(attackDamage) * GetDamageModifier(targetId, attackerClass);
    // NaN fails both range comparisons below and would reach the cast, so it is caught first.
    // damage stays unwritten here, so callers must test the result before reading it.
    if (std::isnan(product)) {
        ReportOnce("damage:nan", "An attack's damage is not a number (a script's damage modifier or attack "
                                 "damage); such attacks deal nothing");
        return false;
    }
    // A strength of 25 with a modifier of 0.5 gives 12.5 and so 12.
    const double truncated = std::trunc(product);
    if (truncated >= static_cast<double>(INT_MAX))
        damage = INT_MAX;
    else if (truncated <= static_cast<double>(INT_MIN))
        damage = INT_MIN;
    else
        damage = static_cast<int>(truncated);
    return true;
}
