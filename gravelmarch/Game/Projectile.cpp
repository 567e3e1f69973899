/*
 * Carries a shot from launch to its end by way of a pooled emitter, which holds the moving
 * position and velocity. Launch attaches the emitter, the update reads its hit and distance, and
 * Die marks the shot spent and lets the emitter go. An update that works on the emitter should get
 * it from LiveEmitter, since one that ended by itself must not be used again.
 */
#include "gravelmarch/Game/Projectile.h"

#include "core/Renderer/ParticleEmitter.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <algorithm>

namespace {

// Below this length a turned direction has no direction left to take.
constexpr float kSmallestTurn = 1e-12f;

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

}  // namespace

Projectile::Projectile() = default;

Projectile::~Projectile()
{
    if (m_scriptLife)
        *m_scriptLife = nullptr;
    ReleaseEmitter();
}

std::shared_ptr<Projectile* const> Projectile::GetScriptLife()
{
    if (!m_scriptLife)
        m_scriptLife = std::make_shared<Projectile*>(this);
    return m_scriptLife;
}

void Projectile::Update(float)
{
    if (m_emitter == nullptr) {
        m_alive = false;
        return;
    }
    const float travelled = math::Vector3DistanceSquared(m_startPosition, m_emitter->GetPosition());
    if (m_emitter->HasHit() || travelled > m_range * m_range)
        Die();
}

math::Vector3 Projectile::GetPosition() const
{
    return m_emitter != nullptr ? m_emitter->GetPosition() : m_startPosition;
}

math::Vector3 Projectile::GetVelocity() const
{
    return m_emitter != nullptr ? m_emitter->GetDirection() : math::Vector3();
}

void Projectile::ReleaseEmitter()
{
    if (m_emitter == nullptr)
        return;
    if (m_emitter->alive)
        m_emitter->Retire();
    m_emitter = nullptr;
}

void Projectile::SteerToward(const math::Vector3& point, float turnRate, float dt)
{
    if (m_emitter == nullptr)
        return;
    const math::Vector3 desired = math::Vector3Normalize(point - m_emitter->GetPosition());
    const math::Vector3 current = math::Vector3Normalize(m_emitter->GetDirection());
    const float angle = math::Vector3AngleBetween(current, desired);
    if (angle == 0.0f)
        return;
    // Capping at the remaining angle prevents overshoot: at 2 radians a second and dt 0.1 the step
    // is 0.2, but only 0.05 when that is all that remains.
    const float step = std::min(turnRate * dt, angle);
    const math::Vector3 turned = math::Vector3RotateToward(current, desired, step);
    if (math::Vector3Length(turned) < kSmallestTurn)
        return;
    // A followed velocity takes the place of the emitter's own, so following must stop before the
    // steered one can count.
    m_emitter->followVelocity = false;
    m_emitter->followedVelocity = nullptr;
    m_emitter->velocity = math::Vector3Normalize(turned) * m_speed;
}

void Projectile::Launch(int kind, const math::Vector3& velocity)
{
    m_emitter = Objects().SpawnEmitter(kind, m_startPosition, velocity);
}

tessel::ParticleEmitter* Projectile::LiveEmitter()
{
    if (m_emitter != nullptr && m_emitter->alive)
        return m_emitter;
    // An emitter that ended by itself is the pool's again: never touch it after this.
    m_emitter = nullptr;
    m_alive = false;
    return nullptr;
}

bool Projectile::ClearOwnHit(tessel::ParticleEmitter& emitter) const
{
    const int hitId = emitter.GetHitId();
    // -1 needs its own test because it is also the default owner id; without it a shot with no
    // owner would clear its ground hits.
    if (hitId == -1 || hitId != m_ownerId)
        return false;
    emitter.ClearHit();
    return true;
}

void Projectile::Die()
{
    // Once the emitter is gone GetPosition answers the start and GetVelocity zero, so read the
    // place of a hit before calling this.
    m_alive = false;
    ReleaseEmitter();
}

bool Projectile::IsAuthority()
{
    return Objects().IsAuthority();
}
