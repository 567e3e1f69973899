/*
 * At the end of the cast this adds one projectile to the world's list, placed at the caster's
 * launch point; if the caster is gone, nothing is launched.
 */
#include "gravelmarch/Game/SpellLaunch.h"

#include "core/Singleton.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

SpellLaunch::SpellLaunch(float castTime, int projectileKind) : Spell(castTime, 0.0f, 0.0f), m_projectileKind(projectileKind)
{
}

void SpellLaunch::Apply()
{
    Spell::Apply();
    const HeroUnit* caster = GetCaster();
    if (caster == nullptr)
        return;  // nobody left to launch from
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    const int casterId = caster->GetObjectID();
    // Caster and target are handed over as ids, not as pointers.
    objects.AddProjectile(m_projectileKind, objects.GetSpellLaunchPoint(casterId), caster->GetAtVector(), casterId,
                          m_targetId);
}
