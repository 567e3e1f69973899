/*
 * Builds the swarm and decides its sounds. The target is stored before the script initialiser
 * runs, and the launch comes after both. The sound started here also decides, through GetFlySound,
 * whether a hit is heard later.
 */
#include "gravelmarch/Game/ProjectileSpellSwarm.h"

#include "core/Audio/AudioManager.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ScriptSounds.h"

ProjectileSpellSwarm::ProjectileSpellSwarm(math::Vector3 start, math::Vector3 direction, int ownerId, int targetId)
{
    Aim(start, ownerId, targetId);
    CallLuaInitialiser("InitProjectileSpellSwarm", this);
    Fire(kKind, direction);
    // Without a number here the shot still flies, but in silence, and PlayHitSounds then stays
    // silent too.
    if (GlobalHoldsNumber("SFX_CORROSIVEFLY"))
        StartFlySound(tessel::GetLuaInt("SFX_CORROSIVEFLY"));
}

void ProjectileSpellSwarm::PlayHitSounds()
{
    // Only a swarm that buzzed hisses. A hit sound that is no number reads -1, which plays nothing.
    if (GetFlySound() == -1)
        return;
    tessel::Singleton<tessel::AudioManager>::Instance().PlaySound3D(tessel::GetLuaInt("SFX_CORROSIVEHIT"),
                                                                     GetPosition(), GetVelocity(), 0);
}
