#pragma once
// The spell class of each spell type, found by comparing the type with the Lua spell globals in a fixed order
// (summon, haste, heal, convert, capture, missile, swarm, lightning, EMP, meteor, ion strike; when two globals
// hold one value the earlier wins).
#include <memory>

class Spell;

// The spell a cast at an object makes (a summon takes the power cells its definition asks); null for a type
// without a class.
std::unique_ptr<Spell> MakeTargetSpell(int spellType, int summonCells);
// The spell a cast at a point makes: the EMP, the meteor or the ion strike; null for any other type.
std::unique_ptr<Spell> MakePositionSpell(int spellType);
bool HasTargetSpellClass(int spellType);
bool IsPositionSpellType(int spellType);
