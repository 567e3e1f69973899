#pragma once
// The EMP spell's pulse (kind 16): lobbed in an arc that comes down on the point it was thrown at, it passes
// through objects and, on the ground, discharges: every object within the blast radius but the structures
// (main bases, energy nodes, power cells) is slowed, on both sides. It then rests, its hit left recorded for
// its spell, which deletes it. Speed and blast radius come from the script initialiser
// "InitProjectileSpellEMP"; the arc bends by the Lua number GRAVITY (negative: down).
#include "gravelmarch/Game/Projectile.h"

class ProjectileSpellEMP : public Projectile {
public:
    static constexpr int kKind = 16;

    ProjectileSpellEMP() = default;
    ProjectileSpellEMP(math::Vector3 start, math::Vector3 targetPoint, int ownerId);

    void Update(float dt) override;

    float GetBlastRadius() const { return m_blastRadius; }
    void SetBlastRadius(float radius) { m_blastRadius = radius; }

private:
    void Discharge(const math::Vector3& where) const;

    float m_blastRadius = 0.0f;
};
