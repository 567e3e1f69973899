#pragma once
// The pulse a robot gunner fires (kind 14): a ranged unit's shot that crackles where it hits.
// Its damage, range and speed come from the script initialiser "InitProjectileRobotGunner".
#include "gravelmarch/Game/ProjectileUnitShot.h"

class ProjectileRobotGunner : public ProjectileUnitShot {
public:
    static constexpr int kKind = 14;

    ProjectileRobotGunner() = default;
    ProjectileRobotGunner(math::Vector3 start, math::Vector3 direction, int ownerId);

private:
    const char* AttackerClass() const override { return "CLASS_RANGED_UNIT"; }
    void PlayHitSound() override;
};
