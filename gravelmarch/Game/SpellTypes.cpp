/*
 * Turns a spell type number into a spell object through one ordered table of Lua global names and
 * maker functions. The four public functions all go through FindRow, so the tests and the makers
 * agree on which types exist. The Lua values are looked up during each search and not stored in
 * the rows, so the spell globals must be defined before the first call that relies on them.
 */
#include "gravelmarch/Game/SpellTypes.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/SpellCapture.h"
#include "gravelmarch/Game/SpellConvert.h"
#include "gravelmarch/Game/SpellEMP.h"
#include "gravelmarch/Game/SpellHaste.h"
#include "gravelmarch/Game/SpellHeal.h"
#include "gravelmarch/Game/SpellIonStrike.h"
#include "gravelmarch/Game/SpellLightning.h"
#include "gravelmarch/Game/SpellMeteor.h"
#include "gravelmarch/Game/SpellMissile.h"
#include "gravelmarch/Game/SpellSummon.h"
#include "gravelmarch/Game/SpellSwarm.h"

namespace {

using Maker = std::unique_ptr<Spell> (*)(int summonCells);

struct SpellRow {
    const char* typeGlobal;
    Maker make;
    bool atPosition;  // may also be cast at a point
};

// Takes and ignores the cell count so that it fits the Maker pointer type; T needs a default
// constructor.
template <class T>
std::unique_ptr<Spell> Make(int)
{
    return std::make_unique<T>();
}

std::unique_ptr<Spell> MakeSummon(int summonCells)
{
    return std::make_unique<SpellSummon>(summonCells);
}

const SpellRow kSpellRows[] = {
    {"SPELL_SUMMON", MakeSummon, false},
    {"SPELL_HASTE", Make<SpellHaste>, false},
    {"SPELL_HEAL", Make<SpellHeal>, false},
    {"SPELL_CONVERT", Make<SpellConvert>, false},
    {"SPELL_CAPTURE", Make<SpellCapture>, false},
    {"SPELL_MISSILE", Make<SpellMissile>, false},
    {"SPELL_SWARM", Make<SpellSwarm>, false},
    {"SPELL_LIGHTNING", Make<SpellLightning>, false},
    {"SPELL_EMP", Make<SpellEMP>, true},
    {"SPELL_METEOR", Make<SpellMeteor>, true},
    {"SPELL_ION_STRIKE", Make<SpellIonStrike>, true},
};

const SpellRow* FindRow(int spellType)
{
    // -1 is what an undefined spell global reads as; it names no spell.
    if (spellType == -1)
        return nullptr;
    for (const SpellRow& row : kSpellRows) {
        if (spellType == tessel::GetLuaInt(row.typeGlobal))
            return &row;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<Spell> MakeTargetSpell(int spellType, int summonCells)
{
    const SpellRow* row = FindRow(spellType);
    return row != nullptr ? row->make(summonCells) : nullptr;
}

std::unique_ptr<Spell> MakePositionSpell(int spellType)
{
    const SpellRow* row = FindRow(spellType);
    // A known spell without the flag also gives null: SPELL_HEAL yields nothing here though
    // MakeTargetSpell makes it. The 0 is a cell count that the makers of position spells ignore.
    return row != nullptr && row->atPosition ? row->make(0) : nullptr;
}

bool HasTargetSpellClass(int spellType)
{
    return FindRow(spellType) != nullptr;
}

bool IsPositionSpellType(int spellType)
{
    const SpellRow* row = FindRow(spellType);
    return row != nullptr && row->atPosition;
}
