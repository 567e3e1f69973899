/*
 * Takes damage, range and speed from the script before Fire, which needs the speed.
 */
#include "gravelmarch/Game/ProjectileZombieFlinger.h"

#include "gravelmarch/Game/LuaInitialiser.h"

ProjectileZombieFlinger::ProjectileZombieFlinger(math::Vector3 start, math::Vector3 direction, int ownerId)
{
    CallLuaInitialiser("InitProjectileZombieFlinger", this);
    Fire(kKind, start, direction, ownerId);
}
