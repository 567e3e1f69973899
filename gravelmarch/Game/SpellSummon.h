#pragma once
// Summon: the authority makes a unit of the type (the target id names it) in front of the caster, frozen, and
// takes the caster's power cells for it; once the type's cast time has passed the unit is free to act and stays
// where it appeared, and the caster's client raises the hero's summon flag. Cancelling takes the unit away and
// gives the cells back. The target id names the summoned unit from the moment it is made (-1 when none was).
#include "gravelmarch/Game/Spell.h"

class SpellSummon : public Spell {
public:
    explicit SpellSummon(int powerCells = 0);
    // Cleared before its time, the summoned unit is left free to act.
    ~SpellSummon() override;

    // The faction a unit type may be summoned by, -1 for a type no hero summons.
    static int FactionOf(int unitType);
    // How long a unit of the type takes to summon (0 for a type no hero summons).
    static float CastTimeOf(int unitType);

    void Start() override;
    void Apply() override;
    void End() override;

    int GetPowerCells() const { return m_powerCells; }

private:
    void SummonUnit(HeroUnit& caster, int unitType);

    int m_powerCells;
};
