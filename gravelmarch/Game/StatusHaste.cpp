/*
 * Adds a following particle effect to the speed change of its base. Start copies the unit's
 * position and gives the emitter the address of that copy, Track renews the copy, and Remove or
 * the destructor lets the emitter go. The emitter points into this object, so it must be released
 * before the status is freed.
 */
#include "gravelmarch/Game/StatusHaste.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/FollowingEmitter.h"
#include "gravelmarch/Game/ObjectManager.h"

StatusHaste::StatusHaste(int objectId)
    : SpeedStatus(tessel::GetLuaInt("STATUS_HASTE"), objectId, kDuration, kFactor)
{
}

StatusHaste::~StatusHaste()
{
    // Covers a status deleted without Remove, as StatusManager::Clear does.
    ReleaseEmitter();
}

void StatusHaste::Start()
{
    SpeedStatus::Start();
    BaseUnit* unit = FindUnit();
    if (unit == nullptr)
        return;
    m_followedPosition = unit->GetPosition();
    m_emitter = tessel::Singleton<ObjectManager>::Instance().SpawnEmitter(kEffectSystem, m_followedPosition,
                                                                           math::Vector3());
    if (m_emitter != nullptr) {
        m_emitter->followPosition = true;
        m_emitter->followedPosition = &m_followedPosition;
    }
}

void StatusHaste::Remove()
{
    SpeedStatus::Remove();
    ReleaseEmitter();
}

void StatusHaste::Track(const BaseUnit& unit)
{
    m_followedPosition = unit.GetPosition();
}

void StatusHaste::ReleaseEmitter()
{
    ReleaseFollowingEmitter(m_emitter, &m_followedPosition);
}
