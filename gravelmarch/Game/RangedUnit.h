#pragma once
// A combat unit that fights from a distance. The class itself deals no damage: its unit types
// turn an attack into a projectile.
#include "gravelmarch/Game/StateDrivenUnit.h"

class RangedUnit : public StateDrivenUnit<RangedUnit> {
public:
    RangedUnit();

    void AttackObject(int) override {}

    // Kept for the scripts; nothing in the world reads it.
    float GetProjectileSpeed() const { return m_projectileSpeed; }
    void SetProjectileSpeed(float speed) { m_projectileSpeed = speed; }

private:
    float m_projectileSpeed = 0.0f;
};
