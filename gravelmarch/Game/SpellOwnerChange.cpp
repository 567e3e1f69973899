/*
 * Holds a glow at the target during the cast, then hands the target to the player that NewOwner
 * names. Start spawns the glow, UpdateCast keeps its handle current and Apply releases it.
 */
#include "gravelmarch/Game/SpellOwnerChange.h"

#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"

namespace {
ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }
}  // namespace

SpellOwnerChange::SpellOwnerChange(float castTime, int glowSystem) : Spell(castTime, 0.0f, 0.0f), m_glowSystem(glowSystem)
{
}

void SpellOwnerChange::Start()
{
    Spell::Start();
    m_targetEmitter.Hold(Objects().SpawnEmitter(m_glowSystem, Objects().GetObjectPosition(m_targetId), math::Vector3()));
}

void SpellOwnerChange::UpdateCast()
{
    m_targetEmitter.Get();  // an emitter that ended by itself is let go before the pool hands it out again
    Spell::UpdateCast();
}

void SpellOwnerChange::Apply()
{
    Spell::Apply();
    IBaseObject* target = Objects().AccessObject(m_targetId);
    int owner = -1;
    // If the target is gone or NewOwner answers false, the owner stays as it was.
    if (target != nullptr && NewOwner(owner))
        target->SetPlayerID(owner);
    m_targetEmitter.Release();
}
