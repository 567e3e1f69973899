#pragma once
// The missile spell's homing missile (kind 12): launched with a roar, it flies with a looping engine sound,
// steers toward its target and bursts with a bang on whatever it hits. Damage, range, speed and turn rate come
// from the script initialiser "InitProjectileSpellMissile".
#include "gravelmarch/Game/ProjectileHoming.h"

class ProjectileSpellMissile : public ProjectileHoming {
public:
    static constexpr int kKind = 12;

    ProjectileSpellMissile() = default;
    ProjectileSpellMissile(math::Vector3 start, math::Vector3 direction, int ownerId, int targetId);

private:
    void PlayHitSounds() override;
};
