#include "core/Renderer/ParticleEmitter.h"

#include <limits>

namespace tessel {

ParticleEmitter::ParticleEmitter() : lifetime(std::numeric_limits<float>::max())
{
    id = kEmitterIdTag;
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
    age = std::numeric_limits<float>::max();
    collisionTest = false;
    // Whatever was followed may be freed right after retiring; never read it again.
    followPosition = false;
    followedPosition = nullptr;
    followVelocity = false;
    followedVelocity = nullptr;
}

void ParticleEmitter::SetOwnerId(int otherId)
{
    if (hit)
        return;
    hitId = otherId;
    hit = true;
}

void ParticleEmitter::Update(float dt)
{
    if (!alive)
        return;
    if (followPosition && followedPosition != nullptr)
        SetPosition(*followedPosition);
    age += dt;
    if (age >= lifetime) {
        alive = false;
        return;
    }
    velocity += acceleration * dt;
    if (!followPosition)
        SetPosition(GetPosition() + velocity * dt);
}

}  // namespace tessel
