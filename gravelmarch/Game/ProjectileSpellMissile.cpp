/*
 * Builds a homing missile in fixed order: script values first, then start, owner and target, then
 * the launch. The sounds come last, once the shot has its position and velocity.
 */
#include "gravelmarch/Game/ProjectileSpellMissile.h"

#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ScriptSounds.h"

ProjectileSpellMissile::ProjectileSpellMissile(math::Vector3 start, math::Vector3 direction, int ownerId, int targetId)
{
    CallLuaInitialiser("InitProjectileSpellMissile", this);
    Aim(start, ownerId, targetId);
    Fire(kKind, direction);
    // This one global stands for the whole set: without a number in it, neither a launch sound nor
    // an engine sound is started.
    if (GlobalHoldsNumber("SFX_MISSILELAUNCH1")) {
        Emit3D(RandomSound("SFX_MISSILELAUNCH1", "SFX_MISSILELAUNCH2"), GetPosition(), GetVelocity());
        StartFlySound(RandomSound("SFX_MISSILEFLY1", "SFX_MISSILEFLY4"));
    }
}

void ProjectileSpellMissile::PlayHitSounds()
{
    Emit3DRandom("SFX_MISSILEHIT1", "SFX_MISSILEHIT9", GetPosition(), GetVelocity());
}
