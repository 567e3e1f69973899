/*
 * Runs the script initialiser before firing, so that damage, range and speed are set when the shot
 * leaves, and plays the hit sound at the shot's position.
 */
#include "gravelmarch/Game/ProjectileRobotGunner.h"

#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ScriptSounds.h"

ProjectileRobotGunner::ProjectileRobotGunner(math::Vector3 start, math::Vector3 direction, int ownerId)
{
    CallLuaInitialiser("InitProjectileRobotGunner", this);
    Fire(kKind, start, direction, ownerId);
}

void ProjectileRobotGunner::PlayHitSound()
{
    Emit3DRandom("SFX_PULSECANNONHIT1", "SFX_PULSECANNONHIT4", GetPosition(), GetVelocity());
}
