#pragma once
// What the missile and the swarm share: they steer toward the aim point of their target (toward the world's
// origin once the target is gone), damage whatever they hit but their caster, whoever owns it, and carry a
// looping 3-D fly sound that stops when they hit and, at the latest, when they are destroyed, however they end.
// The loop is stopped by its own playing instance, never by another projectile's of the same sound.
#include "gravelmarch/Game/Projectile.h"

class ProjectileHoming : public Projectile {
public:
    ~ProjectileHoming() override;

    void Update(float dt) override;

    float GetTurnToRate() const { return m_turnRate; }
    void SetTurnToRate(float radiansPerSecond) { m_turnRate = radiansPerSecond; }
    int GetTargetId() const { return m_targetId; }
    // The fly sound's id, -1 when none was started.
    int GetFlySound() const { return m_flySound; }
    // The fly sound's playing instance (AudioManager), 0 when none was started.
    int GetFlySoundInstance() const { return m_flyInstance; }

protected:
    ProjectileHoming() = default;
    void Aim(const math::Vector3& start, int ownerId, int targetId);
    // Spawns the emitter of `kind` along the direction at the speed.
    void Fire(int kind, const math::Vector3& direction);
    // Starts the loop at the emitter; an id that names no sound starts nothing.
    void StartFlySound(int sound);
    void StopFlySound();

private:
    // The sounds of a hit that counts (the fly sound is stopped either way).
    virtual void PlayHitSounds() = 0;

    float m_turnRate = 0.0f;
    int m_targetId = -1;
    int m_flySound = -1;
    int m_flyInstance = 0;
};
