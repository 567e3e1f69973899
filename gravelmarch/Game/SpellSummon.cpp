/*
 * Summons a unit in two steps, making it frozen when the cast starts and freeing it when the cast
 * completes. m_targetId links them: it comes into Start as a unit type, and on the authority it
 * leaves as the id of the new object, which Apply, End and the destructor then look up. A client
 * keeps the type in it and only handles the cast sound and the summon flag.
 */
#include "gravelmarch/Game/SpellSummon.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

namespace {

struct SummonRow {
    const char* typeGlobal;
    const char* factionGlobal;
    float castTime;
};

// Compared in this order; when two globals hold one value the earlier row wins.
const SummonRow kSummonRows[] = {
    {"ZOMBIE_BRAWLER", "FACTION_ZOMBIE", 3.0f}, {"ZOMBIE_FLINGER", "FACTION_ZOMBIE", 3.0f},
    {"ZOMBIE_IMP", "FACTION_ZOMBIE", 4.0f},     {"ZOMBIE_MAGGOT", "FACTION_ZOMBIE", 1.0f},
    {"ROBOT_SCRAPPER", "FACTION_ROBOT", 3.0f},  {"ROBOT_GUNNER", "FACTION_ROBOT", 3.0f},
    {"ROBOT_NAUTILUS", "FACTION_ROBOT", 4.0f},  {"ROBOT_CRAWLER", "FACTION_ROBOT", 1.0f},
};

const SummonRow* FindRow(int unitType)
{
    // An undefined global reads as -1, so without this test an unset type would match the first
    // row whose global is missing.
    if (unitType == -1)
        return nullptr;
    for (const SummonRow& row : kSummonRows) {
        if (unitType == tessel::GetLuaInt(row.typeGlobal))
            return &row;
    }
    return nullptr;
}

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

}  // namespace

SpellSummon::SpellSummon(int powerCells) : Spell(0.0f, 0.0f, 0.0f), m_powerCells(powerCells) {}

SpellSummon::~SpellSummon()
{
    if (m_state == kCasting && IsAuthority())
        Release(Objects().AccessObject(m_targetId));
}

int SpellSummon::FactionOf(int unitType)
{
    const SummonRow* row = FindRow(unitType);
    return row != nullptr ? tessel::GetLuaInt(row->factionGlobal) : -1;
}

float SpellSummon::CastTimeOf(int unitType)
{
    const SummonRow* row = FindRow(unitType);
    return row != nullptr ? row->castTime : 0.0f;
}

void SpellSummon::Start()
{
    // Read before the id is overwritten below, and set before Spell::Start runs; ZOMBIE_IMP gives
    // 4 s, an unknown type 0.
    m_castTime = CastTimeOf(m_targetId);
    m_delay = 0.0f;
    m_duration = 0.0f;
    m_castSoundSuppressed = true;
    Spell::Start();
    HeroUnit* caster = GetCaster();
    if (IsAuthority()) {
        const int unitType = m_targetId;
        // Reset first, so a missing caster leaves -1 and no later step takes the type number for
        // an object id.
        m_targetId = -1;
        if (caster != nullptr && unitType != -1)
            SummonUnit(*caster, unitType);
    } else if (IsLocalCaster()) {
        m_castSound = IsZombieHeroFaction() ? PlayHeroCastSound("HUD_ZH_CAST1", "HUD_ZH_CAST3")
                                            : PlayHeroCastSound("HUD_RH_CAST1", "HUD_RH_CAST3");
    }
}

void SpellSummon::SummonUnit(HeroUnit& caster, int unitType)
{
    m_targetId = Objects().AddObjectF(unitType, caster.GetPlayerID(), caster.GetSummonPosition(), caster.GetAtVector(),
                                      -1);
    IBaseObject* unit = Objects().AccessObject(m_targetId);
    if (unit == nullptr)
        return;  // nothing made, nothing taken
    unit->SetCanAct(false);
    // With 10 cells and a cost of 4 the caster drops to 6; End adds the same 4 back.
    caster.SetNumPowerCells(caster.GetNumPowerCells() - m_powerCells);
}

void SpellSummon::Apply()
{
    Spell::Apply();
    if (!IsAuthority()) {
        if (HeroUnit* caster = GetCaster())
            caster->RaiseSummonFlag();
        return;
    }
    if (IBaseObject* unit = Objects().AccessObject(m_targetId)) {
        unit->SetCanAct(true);
        Objects().SetObjectTargetPos(m_targetId, unit->GetPosition());
    }
}

void SpellSummon::End()
{
    Spell::End();
    // A unit already gone by now brings no refund, because the cells are returned only along with
    // a removal.
    if (!IsAuthority() || !Objects().ObjectExists(m_targetId))
        return;
    Objects().RemoveObject(m_targetId);
    if (HeroUnit* caster = GetCaster())
        caster->SetNumPowerCells(caster->GetNumPowerCells() + m_powerCells);
}
