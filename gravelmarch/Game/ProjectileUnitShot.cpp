/*
 * Launches a unit's shot and turns its hit into a damage event. Each update asks the live emitter
 * for a hit, discards one on the shooter, plays the sound and, on the authority, posts the damage.
 * Health is not touched here: the event carries the damage to the object.
 */
#include "gravelmarch/Game/ProjectileUnitShot.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/DamageModifier.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"

void ProjectileUnitShot::Fire(int kind, const math::Vector3& start, const math::Vector3& direction, int ownerId)
{
    // The script initialiser must have run by now, because m_speed scales the direction into the
    // velocity. The direction should have length 1, or the shot flies faster or slower than
    // m_speed.
    m_startPosition = start;
    m_ownerId = ownerId;
    Launch(kind, direction * m_speed);
}

void ProjectileUnitShot::Update(float dt)
{
    tessel::ParticleEmitter* emitter = LiveEmitter();
    if (emitter == nullptr)
        return;
    if (emitter->HasHit()) {
        // A hit on the shooter ends this update early, so it makes no sound and does no damage.
        if (ClearOwnHit(*emitter))
            return;
        PlayHitSound();
        const int hitId = emitter->GetHitId();
        // An id of -1 means that no object was hit: the sound is still played, but there is
        // nothing to damage.
        if (IsAuthority() && hitId != -1)
            PostDamage(hitId);
    }
    Projectile::Update(dt);
}

void ProjectileUnitShot::PostDamage(int hitId) const
{
    const ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    // Objects of the shooter's own player take no damage, though the shot has still hit them.
    if (objects.GetObjectPlayerID(hitId) == objects.GetObjectPlayerID(m_ownerId))
        return;
    // A script number: EventManager makes it an int (and drops one no int can hold) when it applies it.
    const float damage = static_cast<float>(m_damage) * GetDamageModifier(hitId, tessel::GetLuaInt(AttackerClass()));
    tessel::Singleton<EventManager>::Instance().SendEvent(tessel::GetLuaInt("DAMAGE_OBJECT"), Event::Value(hitId),
                                                           Event::Value(damage), Event::Filler());
}
