#pragma once
// A combat unit that fights at close quarters: its attack is BaseUnit's, damage on the authority.
#include "gravelmarch/Game/StateDrivenUnit.h"

class MeleeUnit : public StateDrivenUnit<MeleeUnit> {
public:
    MeleeUnit();
};
