#pragma once
// What the four shots of ranged and flying units share. A shot flies straight from its shooter, passes through
// the shooter itself, and ends on the first other thing it touches or beyond its range. On the authority a hit
// on another player's object posts damage x GetDamageModifier for the shooter's class of attacker.
#include "gravelmarch/Game/Projectile.h"

class ProjectileUnitShot : public Projectile {
public:
    void Update(float dt) override;

protected:
    ProjectileUnitShot() = default;
    // After the concrete class's script initialiser: start, owner, and the emitter of `kind` at the speed.
    void Fire(int kind, const math::Vector3& start, const math::Vector3& direction, int ownerId);

private:
    // The global naming the attacker class whose damage modifier the target applies ("CLASS_RANGED_UNIT").
    virtual const char* AttackerClass() const = 0;
    // The sound of a hit (none unless the class has one).
    virtual void PlayHitSound() {}
    void PostDamage(int hitId) const;
};
