#pragma once
// A shot in flight: a missile, a bolt, a flung lump, a swarm, a meteor or a lobbed pulse. It rides on a pooled
// particle emitter, which is its visible trail and its moving body: the particle system moves the emitter by its
// velocity and acceleration each frame and records the first thing it touched (-1 for the ground, else the
// touched node's id tag, which for a game object is its id). The projectile class decides what a hit does.
// Both programs run projectiles alike; only damage is posted, and only on the authority.
//
// Projectiles have no object id. They name their shooter and target by object id only and look them up anew
// each time, so a shooter or target that leaves the world is simply not found. The emitter belongs to the
// particle system: a projectile retires it and never deletes it, and lets go of one that ended by itself (the
// pool hands it out again only at its next update, after this one has looked).
#include "core/Math/Vector3.h"

#include <memory>

namespace tessel {
class ParticleEmitter;
}

class Projectile {
public:
    // Base fields only: no emitter, no initialiser (what a script that makes one gets).
    Projectile();
    // Retires the emitter still held; every handle a script kept answers as gone.
    virtual ~Projectile();
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // One frame. The base rule: a recorded hit, or a distance from the start beyond the range, ends it.
    virtual void Update(float dt);
    // The emitter's position (the start while there is no emitter).
    virtual math::Vector3 GetPosition() const;
    // The emitter's velocity (the one it follows while it follows one); zero without an emitter.
    virtual math::Vector3 GetVelocity() const;

    // Retires the emitter while it lives (the particle system ends it at its next update) and forgets it.
    void ReleaseEmitter();
    // Turns the emitter's velocity toward the point by at most turnRate x dt radians, keeping this speed.
    void SteerToward(const math::Vector3& point, float turnRate, float dt);

    int GetDamage() const { return m_damage; }
    void SetDamage(int damage) { m_damage = damage; }
    float GetRange() const { return m_range; }
    void SetRange(float range) { m_range = range; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool IsAlive() const { return m_alive; }
    int GetOwnerId() const { return m_ownerId; }
    const math::Vector3& GetStartPosition() const { return m_startPosition; }
    tessel::ParticleEmitter* GetEmitter() const { return m_emitter; }

    // The token scripts' handles share (ScriptHandle): it names this projectile until it is destroyed.
    std::shared_ptr<Projectile* const> GetScriptLife();

protected:
    // Spawns the emitter of particle definition `kind` at the start position, moving at `velocity`.
    void Launch(int kind, const math::Vector3& velocity);
    // The emitter while it lives. Without one (none was given, or it ended) the projectile is spent: it
    // lets go of the emitter and answers null.
    tessel::ParticleEmitter* LiveEmitter();
    // A hit recorded on the shooter's own node is cleared, so the shot flies on; true when that happened.
    // The ground (-1) is never the shooter's.
    bool ClearOwnHit(tessel::ParticleEmitter& emitter) const;
    void Die();
    static bool IsAuthority();

    tessel::ParticleEmitter* m_emitter = nullptr;
    int m_damage = 0;
    math::Vector3 m_startPosition;
    float m_range = 0.0f;
    bool m_alive = true;
    float m_speed = 0.0f;
    int m_ownerId = -1;

private:
    std::shared_ptr<Projectile*> m_scriptLife;  // made at the first hand-over to a script
};
