// SpellManager's checks: each tests in a fixed order and the first test that fails decides.
#include "gravelmarch/Game/SpellManager.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/SpellSummon.h"
#include "gravelmarch/Game/SpellTypes.h"

#include <algorithm>
#include <cmath>

namespace {

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

// The number is read from the Lua global at each call, so it follows what the scripts define.
bool IsSpell(int spellType, const char* global) { return spellType == tessel::GetLuaInt(global); }

bool IsClass(const IBaseObject& object, const char* global)
{
    return object.GetObjectClass() == tessel::GetLuaInt(global);
}

// Capture and convert change an object's owner: a hero or a main base taken so would leave a player without a
// hero to cast with, or make the taker lose the game when the base falls.
bool IsOwnerChangeRefused(int spellType, const IBaseObject& target)
{
    const bool changesOwner = IsSpell(spellType, "SPELL_CAPTURE") || IsSpell(spellType, "SPELL_CONVERT");
    return changesOwner && (IsClass(target, "CLASS_HERO_UNIT") || IsClass(target, "CLASS_MAIN_BASE"));
}

// Needed because a comparison with NaN is false: a NaN distance would not count as greater than
// the range and would pass the range test.
bool IsFinite(const math::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

int SpellManager::Result(const char* checkGlobal)
{
    return tessel::GetLuaInt(checkGlobal);
}

const SpellDef* SpellManager::UsableSpell(const HeroUnit& caster, int spellType) const
{
    // An undefined spell and one the hero has not learnt both give null, so callers answer
    // CHECK_NOT_FOUND for either.
    const SpellDef* spell = FindSpell(spellType);
    return spell != nullptr && caster.KnowsSpell(spellType) ? spell : nullptr;
}

const SpellDef* SpellManager::UsableSummon(const HeroUnit& caster, int summonType) const
{
    const SpellDef* summon = FindSummon(summonType);
    if (summon == nullptr || !caster.KnowsSpell(tessel::GetLuaInt("SPELL_SUMMON")))
        return nullptr;
    const int faction = SpellSummon::FactionOf(summonType);
    // The test for -1 comes first so that a summon type without a faction cannot match a hero
    // whose own faction is -1.
    return faction != -1 && faction == caster.GetFaction() ? summon : nullptr;
}

int SpellManager::CheckTargetSpell(int player, int targetId, int spellType)
{
    const HeroUnit* caster = CasterOf(player);
    if (caster == nullptr || !caster->IsAlive())
        return Result("CHECK_HERO_DEAD");
    if (!caster->CanAct())
        return Result("CHECK_HERO_IMMOBILE");
    // Must come before the object lookup: for a summon, targetId is a unit type, and looking it up
    // as an object id would find nothing or something unrelated.
    if (IsSpell(spellType, "SPELL_SUMMON"))
        return CheckSummon(player, targetId);
    const IBaseObject* target = Objects().AccessObject(targetId);
    // Capture and convert may aim at an object that does not count as alive, but it must still
    // exist.
    const bool mayBeLifeless = IsSpell(spellType, "SPELL_CAPTURE") || IsSpell(spellType, "SPELL_CONVERT");
    if (target == nullptr || (!Objects().ObjectAlive(targetId) && !mayBeLifeless))
        return Result("CHECK_INVALID_TARGET");
    const SpellDef* spell = UsableSpell(*caster, spellType);
    if (spell == nullptr)
        return Result("CHECK_NOT_FOUND");
    // Energy and range are tested before ownership and class, so an unsuitable target that is also
    // too far away answers CHECK_OUT_OF_RANGE, not CHECK_INVALID_TARGET.
    const int cost = CheckCost(*caster, *spell, target->GetPosition());
    if (cost != Result("CHECK_ALLOWED"))
        return cost;
    return CheckTarget(*caster, *spell, spellType, *target);
}

int SpellManager::CheckTarget(const HeroUnit& caster, const SpellDef& spell, int spellType,
                              const IBaseObject& target) const
{
    const int targetPlayer = target.GetPlayerID();
    const int casterPlayer = caster.GetPlayerID();
    // An owner of -1 means no player. For a caster of player 1, a hostile spell accepts a target
    // of player 2 but refuses those of 1 and -1; a friendly one accepts only 1, a neutral one only
    // -1. A targeting value equal to none of the three constants puts no limit on the owner.
    if (spell.targeting == tessel::GetLuaInt("SPELL_TYPE_HOSTILE") && (targetPlayer == casterPlayer || targetPlayer == -1))
        return Result("CHECK_INVALID_TARGET");
    if (spell.targeting == tessel::GetLuaInt("SPELL_TYPE_FRIENDLY") && targetPlayer != casterPlayer)
        return Result("CHECK_INVALID_TARGET");
    if (spell.targeting == tessel::GetLuaInt("SPELL_TYPE_NEUTRAL") && targetPlayer != -1)
        return Result("CHECK_INVALID_TARGET");
    const std::vector<int>& classes = spell.targetClasses;
    // An empty class list skips this test, but the owner-change rule below still applies.
    if (!classes.empty() && std::find(classes.begin(), classes.end(), target.GetObjectClass()) == classes.end())
        return Result("CHECK_INVALID_TARGET");
    if (IsOwnerChangeRefused(spellType, target))
        return Result("CHECK_INVALID_TARGET");
    return Result("CHECK_ALLOWED");
}

int SpellManager::CheckCost(const HeroUnit& caster, const SpellDef& spell, const math::Vector3& target) const
{
    // Energy equal to the cost is enough.
    if (caster.GetEnergy() < spell.cost)
        return Result("CHECK_NOT_ENOUGH_ENERGY");
    // Exactly at the range is within it; a point that is no number is never within it.
    const float distanceSquared = math::Vector3DistanceSquared(caster.GetPosition(), target);
    // Squares are compared, which spares a square root. With a range of 30 the limit is 900: a
    // target 18 off on x and 24 on z gives 324 + 576 = 900 and is still allowed.
    if (!IsFinite(target) || distanceSquared > spell.range * spell.range)
        return Result("CHECK_OUT_OF_RANGE");
    return Result("CHECK_ALLOWED");
}

int SpellManager::CheckPositionSpell(int player, float x, float y, float z, int spellType)
{
    const HeroUnit* caster = CasterOf(player);
    if (caster == nullptr || !caster->IsAlive())
        return Result("CHECK_HERO_DEAD");
    const SpellDef* spell = UsableSpell(*caster, spellType);
    if (spell == nullptr)
        return Result("CHECK_NOT_FOUND");
    // A point has no owner or class, so cost and range are the last tests.
    return CheckCost(*caster, *spell, math::Vector3(x, y, z));
}

int SpellManager::CheckSummon(int player, int summonType)
{
    const HeroUnit* caster = CasterOf(player);
    if (caster == nullptr)
        return Result("CHECK_HERO_DEAD");
    // When reached through CheckTargetSpell, the hero has already been found alive and able to
    // act. There is no range test, since a summon has no target object.
    const SpellDef* summon = UsableSummon(*caster, summonType);
    if (summon == nullptr)
        return Result("CHECK_NOT_FOUND");
    if (caster->GetEnergy() < summon->cost)
        return Result("CHECK_NOT_ENOUGH_ENERGY");
    if (caster->GetNumPowerCells() < summon->powerCells)
        return Result("CHECK_NOT_ENOUGH_POWER_CELLS");
    return Result("CHECK_ALLOWED");
}

int SpellManager::CheckCast(int player, int spellType, int targetId)
{
    const int result = CheckTargetSpell(player, targetId, spellType);
    // Tested last, so a cast that fails for another reason keeps that answer; only an allowed one
    // turns into CHECK_NOT_FOUND. CastSpell relies on this to refuse such a type before charging.
    if (result == Result("CHECK_ALLOWED") && !HasTargetSpellClass(spellType))
        return Result("CHECK_NOT_FOUND");
    return result;
}

int SpellManager::CheckPositionCast(int player, int spellType, const math::Vector3& position)
{
    const int result = CheckPositionSpell(player, position.x, position.y, position.z, spellType);
    // The same guard for casts at a point, run before CastPositionSpell takes energy.
    if (result == Result("CHECK_ALLOWED") && !IsPositionSpellType(spellType))
        return Result("CHECK_NOT_FOUND");
    return result;
}
