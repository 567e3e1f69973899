/*
 * Steers a shot at its target's current aim point until it touches something, then posts the
 * damage and ends. The order of setup matters: Aim before Fire, since the emitter spawns at the
 * stored start, and Fire before StartFlySound, since the sound takes its place and velocity from
 * the emitter.
 */
#include "gravelmarch/Game/ProjectileHoming.h"

#include "core/Audio/AudioManager.h"
#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"

ProjectileHoming::~ProjectileHoming()
{
    // At exit the mixer may be gone already; its sounds went with it.
    if (tessel::Singleton<tessel::AudioManager>::Exists())
        StopFlySound();
}

void ProjectileHoming::Aim(const math::Vector3& start, int ownerId, int targetId)
{
    m_startPosition = start;
    m_ownerId = ownerId;
    m_targetId = targetId;
}

void ProjectileHoming::Fire(int kind, const math::Vector3& direction)
{
    // The speed must be set by now; it starts at 0, which would launch the shot without any
    // velocity.
    Launch(kind, direction * m_speed);
}

void ProjectileHoming::StartFlySound(int sound)
{
    m_flySound = sound;
    m_flyInstance =
        tessel::Singleton<tessel::AudioManager>::Instance().PlaySound3DInstance(sound, GetPosition(), GetVelocity(), 1);
}

void ProjectileHoming::StopFlySound()
{
    if (m_flyInstance == 0)
        return;
    tessel::AudioManager& audio = tessel::Singleton<tessel::AudioManager>::Instance();
    if (audio.IsSound3DInstancePlaying(m_flyInstance))
        audio.StopSound3DInstance(m_flyInstance);
    // Zero means no instance, so the destructor's call after a hit does nothing more.
    m_flyInstance = 0;
}

void ProjectileHoming::Update(float dt)
{
    tessel::ParticleEmitter* emitter = LiveEmitter();
    if (emitter == nullptr)
        return;
    if (!emitter->HasHit()) {
        SteerToward(tessel::Singleton<ObjectManager>::Instance().GetAimPoint(m_targetId), m_turnRate, dt);
    } else {
        if (ClearOwnHit(*emitter))
            return;
        StopFlySound();
        PlayHitSounds();
        const int hitId = emitter->GetHitId();
        if (IsAuthority() && hitId != -1)
            tessel::Singleton<EventManager>::Instance().SendEvent(
                tessel::GetLuaInt("DAMAGE_OBJECT"), Event::Value(hitId), Event::Value(m_damage), Event::Filler());
    }
    // Comes last: the base update sees the same hit and drops the emitter, whose position and hit
    // id are needed above.
    Projectile::Update(dt);
}
