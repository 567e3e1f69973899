/*
 * Runs the script initialiser before Fire, since the launch velocity uses the scripted speed.
 */
#include "gravelmarch/Game/ProjectileZombieImp.h"

#include "gravelmarch/Game/LuaInitialiser.h"

ProjectileZombieImp::ProjectileZombieImp(math::Vector3 start, math::Vector3 direction, int ownerId)
{
    CallLuaInitialiser("InitProjectileZombieImp", this);
    Fire(kKind, start, direction, ownerId);
}
