/*
 * Keeps the script-defined spell and summon types in two maps and turns casts into running spells.
 * On the authority a cast is checked and charged first; on a client it goes straight to making the
 * spell. Either way Run gives the spell its caster and puts it in the active list, which Update
 * steps and prunes. EventManager reaches the casts through the callbacks that ConnectSpellCasting
 * installs.
 */
#include "gravelmarch/Game/SpellManager.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Spell.h"
#include "gravelmarch/Game/SpellTypes.h"

#include <luabind/luabind.hpp>

namespace {

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

}  // namespace

SpellManager::SpellManager()
{
    // Made first, the registry goes last at exit: spells cleared here let go of emitters of its particle pool.
    Objects();
}

SpellManager::~SpellManager()
{
    // Done in the body, while every member still stands. Left to member destruction, m_followers
    // would go before the spells, since it is declared after them.
    ClearSpells();
}

void SpellManager::AddSpell(int spellType, const luabind::object& targetClasses, int kept, float cost, float range,
                            int targeting)
{
    // Built afresh and stored whole, so a redefinition keeps none of the earlier target classes.
    SpellDef spell;
    if (luabind::type(targetClasses) == LUA_TTABLE) {
        for (luabind::iterator it(targetClasses), end; it != end; ++it) {
            // Entries that are not numbers are skipped and fractions are cut off, so 2.9 becomes
            // class 2. A table without numbers leaves the list empty, which allows every class.
            if (luabind::type(*it) == LUA_TNUMBER)
                spell.targetClasses.push_back(static_cast<int>(luabind::object_cast<double>(*it)));
        }
    }
    spell.kept = kept;
    spell.cost = cost;
    spell.range = range;
    spell.targeting = targeting;
    m_spells[spellType] = spell;
}

void SpellManager::AddSummon(int summonType, int kept, float cost, int powerCells)
{
    SpellDef summon;
    summon.kept = kept;
    summon.cost = cost;
    summon.powerCells = powerCells;
    m_summons[summonType] = summon;
}

const SpellDef* SpellManager::FindSpell(int spellType) const
{
    // Entries are overwritten but not erased, so the returned pointer holds as long as the manager
    // does and shows later redefinitions.
    const auto found = m_spells.find(spellType);
    return found != m_spells.end() ? &found->second : nullptr;
}

const SpellDef* SpellManager::FindSummon(int summonType) const
{
    const auto found = m_summons.find(summonType);
    return found != m_summons.end() ? &found->second : nullptr;
}

HeroUnit* SpellManager::CasterOf(int player)
{
    // The cast gives null both for a missing object and for one that is not a HeroUnit.
    return dynamic_cast<HeroUnit*>(Objects().AccessObject(Objects().GetHeroIDByPlayer(player)));
}

bool SpellManager::CastSpell(int player, int spellType, int targetId)
{
    HeroUnit* caster = CasterOf(player);
    if (Objects().IsAuthority()) {
        // Passing this check proves that the hero and the definition exist, which is why the
        // charge below uses both without testing them. The null test further down serves the
        // client, which skips this block.
        if (CheckCast(player, spellType, targetId) != Result("CHECK_ALLOWED"))
            return false;
        const bool summon = spellType == tessel::GetLuaInt("SPELL_SUMMON");
        // For a summon, targetId is a unit type and the price comes from the summon map. Only
        // energy is taken here; the power cell count goes to the spell when it is made.
        caster->UseEnergy(summon ? FindSummon(targetId)->cost : FindSpell(spellType)->cost);
    }
    if (caster == nullptr)
        return false;
    const SpellDef* summon = FindSummon(targetId);
    std::unique_ptr<Spell> spell = MakeTargetSpell(spellType, summon != nullptr ? summon->powerCells : 0);
    if (!spell)
        return false;
    spell->SetTargetID(targetId);
    // A spell that strikes a point, cast at an object, strikes where the object stands (not at the origin).
    if (IsPositionSpellType(spellType))
        spell->SetTargetPosition(Objects().GetObjectPosition(targetId));
    Run(std::move(spell), caster);
    return true;
}

bool SpellManager::CastPositionSpell(int player, int spellType, math::Vector3 position)
{
    HeroUnit* caster = CasterOf(player);
    if (Objects().IsAuthority()) {
        if (CheckPositionCast(player, spellType, position) != Result("CHECK_ALLOWED"))
            return false;
        caster->UseEnergy(FindSpell(spellType)->cost);
    }
    if (caster == nullptr)
        return false;
    std::unique_ptr<Spell> spell = MakePositionSpell(spellType);
    if (!spell)
        return false;
    spell->SetTargetPosition(position);
    Run(std::move(spell), caster);
    return true;
}

void SpellManager::Run(std::unique_ptr<Spell> spell, HeroUnit* caster)
{
    spell->SetCaster(caster);
    m_activeSpells.push_back(std::move(spell));
}

void SpellManager::Update()
{
    m_followers.Update();
    std::vector<std::size_t> finished;
    for (std::size_t i = 0; i < m_activeSpells.size(); ++i) {
        Spell& spell = *m_activeSpells[i];
        // A spell that finishes during this Update is not noted until the next call, so its
        // finished state stays visible in the list for a frame.
        if (spell.GetState() < Spell::kFinished)
            spell.Update();
        else
            finished.push_back(i);
    }
    // Erased from the back so the remaining indices stay right: with 1 and 3 finished, erasing 1
    // first would move the spell at 3 down to 2.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it)
        m_activeSpells.erase(m_activeSpells.begin() + static_cast<std::ptrdiff_t>(*it));
}

void SpellManager::ClearSpells()
{
    // Taken out of the list first: a spell let go of here may still look the manager up.
    std::vector<std::unique_ptr<Spell>> spells;
    spells.swap(m_activeSpells);
    spells.clear();
    m_followers.Clear();
}

SpellManager* GetSpellMgr()
{
    return &tessel::Singleton<SpellManager>::Instance();
}

void ConnectSpellCasting()
{
    EventManager::SpellCasting casting;
    // The callbacks look the manager up when a cast arrives, so connecting them does not create
    // it.
    casting.castOnTarget = [](int player, int spellType, int targetId) {
        return GetSpellMgr()->CastSpell(player, spellType, targetId);
    };
    casting.castAtPosition = [](int player, int spellType, const math::Vector3& position) {
        return GetSpellMgr()->CastPositionSpell(player, spellType, position);
    };
    tessel::Singleton<EventManager>::Instance().SetSpellCasting(std::move(casting));
}
