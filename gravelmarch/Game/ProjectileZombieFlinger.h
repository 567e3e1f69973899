#pragma once
// The lump of acid a zombie flinger throws (kind 9): a ranged unit's shot, silent when it hits.
// Its damage, range and speed come from the script initialiser "InitProjectileZombieFlinger".
#include "gravelmarch/Game/ProjectileUnitShot.h"

class ProjectileZombieFlinger : public ProjectileUnitShot {
public:
    static constexpr int kKind = 9;

    ProjectileZombieFlinger() = default;
    ProjectileZombieFlinger(math::Vector3 start, math::Vector3 direction, int ownerId);

private:
    const char* AttackerClass() const override { return "CLASS_RANGED_UNIT"; }
};
