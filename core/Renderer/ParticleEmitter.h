#pragma once
// One live particle effect placed in the world: a node that moves, may follow a position or a
// velocity it points at, ages, and records the first thing it hit.
#include "core/Math/Vector3.h"
#include "core/Renderer/RenderNode.h"

namespace tessel {

class ParticleEmitter : public RenderNode {
public:
    // The id tag every emitter carries, so collisions can tell emitters from game objects.
    static constexpr int kEmitterIdTag = 6969;

    ParticleEmitter();
    ~ParticleEmitter() override = default;

    // The followed velocity while one is followed, else the emitter's own.
    math::Vector3 GetDirection() const;
    // Ends the emitter at the next update of the particle system; nothing when already dead.
    void Retire();
    // Records a hit: stores the id and raises the hit flag, only while the flag is clear.
    void SetOwnerId(int otherId);
    void ClearHit() { hit = false; }
    // One step of motion and ageing; dies when its age reaches its lifetime.
    void Update(float dt);

    int systemIndex = 0;
    bool alive = true;
    float age = 0.0f;
    float lifetime;
    bool collisionTest = false;
    math::Vector3 velocity;
    bool followVelocity = false;
    const math::Vector3* followedVelocity = nullptr;
    bool followPosition = false;
    const math::Vector3* followedPosition = nullptr;
    math::Vector3 acceleration;
    int emitterType = 0;
    float spawnRadius = 0.0f;
    bool hit = false;
    int hitId = -1;
};

}  // namespace tessel
