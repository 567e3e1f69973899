#pragma once
// A combat unit that flies FLYING_UNIT_OFFSET above the ground. The class itself deals no
// damage: its unit types turn an attack into a projectile.
#include "gravelmarch/Game/StateDrivenUnit.h"

class FlyingUnit : public StateDrivenUnit<FlyingUnit> {
public:
    FlyingUnit();

    bool SetMesh(const std::string& name) override;
    void AttackObject(int) override {}
};
