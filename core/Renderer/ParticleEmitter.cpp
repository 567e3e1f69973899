/*
 * Steps one pooled emitter through its life. Update integrates the velocity, lets the manager test
 * the ground, moves, ages, asks the manager for particles and finally calls Die. Retire only
 * pushes the age to its limit, so both ways of ending pass through the same check in Update. The
 * `alive` flag gates it: once cleared, Update and Retire do nothing.
 */
#include "core/Renderer/ParticleEmitter.h"

#include "core/Renderer/EmissionShape.h"
#include "core/Renderer/ParticleSystem.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/Scene.h"

#include <limits>

namespace tessel {

ParticleEmitter::ParticleEmitter()
    : systemId(ParticleSystem::kNoDeathSystem), deathSystemId(ParticleSystem::kNoDeathSystem)
{
    id = kEmitterIdTag;
    SetCapsule(math::Capsule(math::Vector3(), math::Vector3(), kCapsuleRadius));
}

math::Vector3 ParticleEmitter::GetDirection() const
{
    if (followVelocity && followedVelocity != nullptr)
        return *followedVelocity;
    return velocity;
}

void ParticleEmitter::Retire()
{
    if (!alive)
        return;
    // The largest float reaches any life time, and Update makes that test even when `livesForever`
    // keeps the age from growing. A retired emitter therefore ends through Die(true), death effect
    // included.
    age = std::numeric_limits<float>::max();
    collidable = false;
    // Whatever was followed may be freed right after retiring; never read it again.
    StopFollowing();
}

void ParticleEmitter::ClearHit()
{
    collided = false;
    firstCollider = -1;
}

void ParticleEmitter::Update(float dt)
{
    if (!alive)
        return;
    if (!followVelocity) {
        acceleration += accelerationChange * dt;
        velocity += acceleration * dt;
    }
    const bool stopped = collidable && m_manager != nullptr && m_manager->CollideEmitter(*this, dt);
    if (!stopped) {
        previousPosition = GetPosition();
        if (followPosition && followedPosition != nullptr)
            SetPosition(*followedPosition);
        else
            SetPosition(GetPosition() + GetDirection() * dt);
        UpdateCapsule();
    }
    if (!livesForever)
        age += dt;
    emissionTimer += dt;
    if (emissionTimer >= emitRate) {
        if (inView && m_manager != nullptr)
            m_manager->EmitParticles(*this);
        // Set to zero rather than reduced by `emitRate`, so a step emits at most once: at a rate
        // of 0.1, a dt of 0.25 gives one emission and the rest is dropped.
        emissionTimer = 0.0f;
    }
    if (age >= lifetime)
        Die(true);
}

void ParticleEmitter::Die(bool withDeathEffect)
{
    alive = false;
    StopFollowing();
    if (m_manager == nullptr)
        return;
    if (Scene* scene = m_manager->GetScene())
        scene->RemoveNode(this);
    if (withDeathEffect && deathSystemId != ParticleSystem::kNoDeathSystem) {
        const math::Vector3 position = GetPosition();
        const math::Vector3 still;
        // Both vectors are locals, so both follow flags must be false; otherwise the new emitter
        // would keep pointers to them after this returns.
        m_manager->SpawnEmitter(deathSystemId, &position, &still, false, false);
    }
}

math::Vector3 ParticleEmitter::RandomSpawnOffset(const math::Vector3& position) const
{
    return position + EmissionShape(emitterType, spawnMin, spawnMax, spawnRadius).RandomOffset();
}

void ParticleEmitter::UpdateCapsule()
{
    SetCapsule(math::Capsule(math::Vector3(), GetPosition() - previousPosition, kCapsuleRadius));
}

void ParticleEmitter::StopFollowing()
{
    followPosition = false;
    followedPosition = nullptr;
    followVelocity = false;
    followedVelocity = nullptr;
}

}  // namespace tessel
