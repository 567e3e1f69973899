#pragma once
// The bolt a zombie imp spits from the air (kind 10): a flying unit's shot, silent when it hits.
// Its damage, range and speed come from the script initialiser "InitProjectileZombieImp".
#include "gravelmarch/Game/ProjectileUnitShot.h"

class ProjectileZombieImp : public ProjectileUnitShot {
public:
    static constexpr int kKind = 10;

    ProjectileZombieImp() = default;
    ProjectileZombieImp(math::Vector3 start, math::Vector3 direction, int ownerId);

private:
    const char* AttackerClass() const override { return "CLASS_FLYING_UNIT"; }
};
