/*
 * Heals the target once and leaves a followed effect on it.
 */
#include "gravelmarch/Game/SpellHeal.h"

#include "core/Renderer/ParticleEmitter.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/SpellManager.h"

#include <algorithm>

SpellHeal::SpellHeal() : Spell(0.0f, 0.0f, 0.0f) {}

void SpellHeal::Apply()
{
    // Finishes the spell first, so the early returns below do not leave it running.
    Spell::Apply();
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    IBaseObject* target = objects.AccessObject(m_targetId);
    if (target == nullptr)
        return;
    // The sum is capped: at 850 of 1000 health, 1150 becomes 1000.
    target->SetHealthByRule(std::min(target->GetCurrentHealth() + kHealAmount, target->GetStatMaxHealth()));
    tessel::ParticleEmitter* emitter = objects.SpawnEmitter(kEffectSystem, target->GetPosition(), math::Vector3());
    // An emitter that is missing or not alive is neither set up nor followed; the healing stands.
    if (emitter == nullptr || !emitter->alive)
        return;
    emitter->emitterType = kEffectEmitterType;
    emitter->spawnRadius = kEffectSpawnRadius;
    // The effect outlives this spell: the manager keeps it with the unit.
    GetSpellMgr()->GetFollowers().Follow(emitter, m_targetId);
}
