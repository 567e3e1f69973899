#pragma once
// The laser bolt of a robot nautilus (kind 15): a flying unit's shot that sizzles where it hits.
// Its damage, range and speed come from the script initialiser "InitProjectileRobotNautilus".
#include "gravelmarch/Game/ProjectileUnitShot.h"

class ProjectileRobotNautilus : public ProjectileUnitShot {
public:
    static constexpr int kKind = 15;

    ProjectileRobotNautilus() = default;
    ProjectileRobotNautilus(math::Vector3 start, math::Vector3 direction, int ownerId);

private:
    const char* AttackerClass() const override { return "CLASS_FLYING_UNIT"; }
    void PlayHitSound() override;
};
