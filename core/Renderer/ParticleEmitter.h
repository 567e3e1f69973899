#pragma once
// One particle effect placed in the world: a scene node taken from the particle system's pool that moves by its
// own velocity (or follows a position or a velocity it points at), emits particles of its definition, ages,
// collides, records the first thing it hit, and ends by itself.
//
// Users never delete emitters. They retire one (Retire), or it ends when its age reaches its life time; in
// both cases the manager takes it back at its next update, so a holder that checks `alive` once a frame lets go
// of a dead emitter before anyone can be handed it again. A dead emitter never reads what it followed.
#include "core/Math/Vector3.h"
#include "core/Renderer/Node.h"

namespace tessel {

class ParticleSystem;
class ParticleSystemManager;

class ParticleEmitter : public Node {
public:
    // The id tag every emitter carries, so collisions can tell emitters from game objects.
    static constexpr int kEmitterIdTag = 6969;
    static constexpr float kCapsuleRadius = 0.3f;

    ParticleEmitter();
    ~ParticleEmitter() override = default;

    void SetManager(ParticleSystemManager* manager) { m_manager = manager; }

    // The followed velocity while one is followed, else the emitter's own.
    math::Vector3 GetDirection() const;
    // Ends a live emitter at the next update of the particle system (also one that lives forever) and stops
    // it colliding and following anything.
    void Retire();

    // The hit record: the first id given since it was last cleared (-1 for the ground), kept by OnCollision.
    void SetOwnerId(int otherId) { OnCollision(otherId); }
    bool HasHit() const { return collided; }
    int GetHitId() const { return firstCollider; }
    void ClearHit();

    // One step: move (unless stopped by the ground), age, emit, and end when the age reaches the life time.
    void Update(float dt);
    // A position in the emitter's emission shape around the given one.
    math::Vector3 RandomSpawnOffset(const math::Vector3& position) const;
    // The capsule swept by the last step, in the node's own coordinates.
    void UpdateCapsule();

    // Ends the emitter now: out of the scene, following nothing; spawns the death effect when `withDeathEffect`.
    void Die(bool withDeathEffect);

    const ParticleSystem* definition = nullptr;
    math::Vector3 spawnMin;
    math::Vector3 spawnMax;
    float spawnRadius = 0.0f;
    math::Vector3 velocity;            // the direction it moves along, per second
    math::Vector3 acceleration;        // added to the velocity per second
    math::Vector3 accelerationChange;  // added to the acceleration per second
    math::Vector3 previousPosition;
    bool followPosition = false;
    const math::Vector3* followedPosition = nullptr;
    bool followVelocity = false;
    const math::Vector3* followedVelocity = nullptr;
    int systemId;
    int deathSystemId;
    float emitRate = 0.1f;
    int emitCount = 2;
    int emitterType = 0;
    float emissionTimer = 0.0f;
    float lifetime = 10000.0f;
    float age = 0.0f;
    bool alive = false;
    bool livesForever = false;

private:
    void StopFollowing();

    ParticleSystemManager* m_manager = nullptr;
};

}  // namespace tessel
