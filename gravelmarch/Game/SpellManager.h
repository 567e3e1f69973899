#pragma once
// The spells of the world: what the scripts define about each spell and summon type, the checks that say whether
// a player's hero may cast one (each answers a check constant, the value of a Lua global such as
// "CHECK_NOT_ENOUGH_ENERGY"), the casts that make the running spells, and the per-frame step that advances them
// and retires the finished ones a frame after they finish.
//
// Checking and charging belong to the authority: there a cast runs the same check the client's HUD ran, and only
// a cast that passes it and makes a spell costs energy. A client makes the spells the server sent it, unchecked
// and free, for their effects. The checks also hold what the server must not take on a client's word: a hero
// casts only what it has learnt by its level, summons only units of its own faction, never captures or converts
// a hero or a main base, and a player without a hero (its hero was captured) is answered as dead.
//
// The game server's cast-order handlers call CastSpell and CastPositionSpell and send the cast on only when they
// answer true; CheckCast and CheckPositionCast say beforehand what such a cast would answer. Reached through
// tessel::Singleton<SpellManager>::Instance() or GetSpellMgr() (also the script function of that name).
#include "core/Math/Vector3.h"
#include "gravelmarch/Game/ObjectFollowers.h"
#include "gravelmarch/Game/SpellDef.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include <luabind/object.hpp>

class HeroUnit;
class IBaseObject;
class Spell;

class SpellManager {
public:
    SpellManager();
    // Clears the running spells; the definitions go with the manager.
    ~SpellManager();
    SpellManager(const SpellManager&) = delete;
    SpellManager& operator=(const SpellManager&) = delete;

    // Defines (or redefines) a spell type: the target classes are the numbers of the table, in its order (any
    // other value, nil included, allows every class).
    void AddSpell(int spellType, const luabind::object& targetClasses, int kept, float cost, float range,
                  int targeting);
    void AddSummon(int summonType, int kept, float cost, int powerCells);
    const SpellDef* FindSpell(int spellType) const;
    const SpellDef* FindSummon(int summonType) const;

    // The player's hero casting the spell at the object, at the point, or summoning the unit type: the first
    // check that fails decides. Nothing changes.
    int CheckTargetSpell(int player, int targetId, int spellType);
    int CheckPositionSpell(int player, float x, float y, float z, int spellType);
    int CheckSummon(int player, int summonType);

    // What a cast on the authority is checked against: the check above, and a type this kind of cast makes no
    // spell of is CHECK_NOT_FOUND, so it is refused before anything is charged.
    int CheckCast(int player, int spellType, int targetId);
    int CheckPositionCast(int player, int spellType, const math::Vector3& position);

    // On the authority: refused (false, nothing charged) unless CheckCast allows it; then the caster pays and the
    // spell runs. On a client: the spell runs unchecked and free, given the player has a hero here.
    bool CastSpell(int player, int spellType, int targetId);
    bool CastPositionSpell(int player, int spellType, math::Vector3 position);

    // Once a frame (spells time themselves): steps every spell not yet finished, then retires the ones that had
    // finished before this step; keeps the emitters that follow healed units with their units.
    void Update();
    // Deletes every running spell, which lets go of every model, projectile and emitter it holds.
    void ClearSpells();

    const std::vector<std::unique_ptr<Spell>>& GetActiveSpells() const { return m_activeSpells; }
    std::size_t GetActiveSpellCount() const { return m_activeSpells.size(); }
    ObjectFollowers& GetFollowers() { return m_followers; }

private:
    // The player's hero, or null when the player has none.
    static HeroUnit* CasterOf(int player);
    static int Result(const char* checkGlobal);
    // The definition, when the hero may use it: the spell is defined and the hero has learnt it by its level.
    const SpellDef* UsableSpell(const HeroUnit& caster, int spellType) const;
    // The summon's definition, when the hero may summon it: a unit type of the hero's faction.
    const SpellDef* UsableSummon(const HeroUnit& caster, int summonType) const;
    int CheckTarget(const HeroUnit& caster, const SpellDef& spell, int spellType, const IBaseObject& target) const;
    // Energy, then range, the steps every check has in common.
    int CheckCost(const HeroUnit& caster, const SpellDef& spell, const math::Vector3& target) const;
    void Run(std::unique_ptr<Spell> spell, HeroUnit* caster);

    std::map<int, SpellDef> m_spells;
    std::map<int, SpellDef> m_summons;
    std::vector<std::unique_ptr<Spell>> m_activeSpells;
    ObjectFollowers m_followers;
};

// The spell manager, created on first use (also the script function "GetSpellMgr").
SpellManager* GetSpellMgr();
// Hands the casts of CAST_ID_SPELL and CAST_POSITION_SPELL events, and of the server's cast messages on a client,
// to the spell manager (EventManager's spell-casting hook).
void ConnectSpellCasting();
