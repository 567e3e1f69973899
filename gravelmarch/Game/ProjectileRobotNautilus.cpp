/*
 * Lets the script initialiser set damage, range and speed before the bolt is fired, and plays the
 * hit sound at the bolt's position.
 */
#include "gravelmarch/Game/ProjectileRobotNautilus.h"

#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ScriptSounds.h"

ProjectileRobotNautilus::ProjectileRobotNautilus(math::Vector3 start, math::Vector3 direction, int ownerId)
{
    CallLuaInitialiser("InitProjectileRobotNautilus", this);
    Fire(kKind, start, direction, ownerId);
}

void ProjectileRobotNautilus::PlayHitSound()
{
    Emit3DRandom("SFX_BIGLASERHIT1", "SFX_BIGLASERHIT9", GetPosition(), GetVelocity());
}
