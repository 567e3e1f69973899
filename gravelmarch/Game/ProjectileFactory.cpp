/*
 * Picks the concrete class by kind and hands the new object to the caller, who owns it. The case
 * labels are the classes' own constants, so a number used twice does not compile. The vector
 * argument is passed on untouched, and its meaning depends on the class that receives it.
 */
#include "gravelmarch/Game/ProjectileFactory.h"

#include "gravelmarch/Game/ProjectileRobotGunner.h"
#include "gravelmarch/Game/ProjectileRobotNautilus.h"
#include "gravelmarch/Game/ProjectileSpellEMP.h"
#include "gravelmarch/Game/ProjectileSpellMeteor.h"
#include "gravelmarch/Game/ProjectileSpellMissile.h"
#include "gravelmarch/Game/ProjectileSpellSwarm.h"
#include "gravelmarch/Game/ProjectileZombieFlinger.h"
#include "gravelmarch/Game/ProjectileZombieImp.h"

std::unique_ptr<Projectile> MakeProjectile(int kind, const math::Vector3& start, const math::Vector3& direction,
                                           int ownerId, int targetId)
{
    switch (kind) {
    case ProjectileZombieFlinger::kKind:
        return std::make_unique<ProjectileZombieFlinger>(start, direction, ownerId);
    case ProjectileZombieImp::kKind:
        return std::make_unique<ProjectileZombieImp>(start, direction, ownerId);
    case ProjectileSpellSwarm::kKind:
        return std::make_unique<ProjectileSpellSwarm>(start, direction, ownerId, targetId);
    case ProjectileSpellMissile::kKind:
        return std::make_unique<ProjectileSpellMissile>(start, direction, ownerId, targetId);
    case ProjectileSpellMeteor::kKind:
        // No owner is passed, so the meteor keeps the base's owner id of -1.
        return std::make_unique<ProjectileSpellMeteor>(start, direction);
    case ProjectileRobotGunner::kKind:
        return std::make_unique<ProjectileRobotGunner>(start, direction, ownerId);
    case ProjectileRobotNautilus::kKind:
        return std::make_unique<ProjectileRobotNautilus>(start, direction, ownerId);
    case ProjectileSpellEMP::kKind:
        // This constructor reads the vector as a point in the world and works out the throw
        // itself, so a caller must not normalise it.
        return std::make_unique<ProjectileSpellEMP>(start, direction, ownerId);
    default:
        return nullptr;
    }
}
