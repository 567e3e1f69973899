/*
 * All the work happens in one call at the end of the cast: beam and thunder wherever the spell
 * runs, then a damage event on the authority alone. The target is looked up by id at that moment,
 * so one that has vanished gets neither.
 */
#include "gravelmarch/Game/SpellLightning.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ScriptSounds.h"

SpellLightning::SpellLightning() : Spell(kCastTime, 0.0f, 0.0f) {}

void SpellLightning::Apply()
{
    Spell::Apply();
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    const IBaseObject* target = objects.AccessObject(m_targetId);
    if (target == nullptr)
        return;
    // The foot of the beam is the target's position: struck at (10, 2, 5), the bolt's other end is
    // (10, 77, 5).
    const math::Vector3 struck = target->GetPosition();
    objects.AddBeam(struck, struck + math::Vector3(0.0f, kBoltHeight, 0.0f), kBeamSegments, kBeamJitter, kBeamWidth);
    if (GlobalHoldsNumber("SFX_LIGHTNING1"))
        Emit2D(RandomSound("SFX_LIGHTNING1", "SFX_LIGHTNING8"));
    if (IsAuthority())
        tessel::Singleton<EventManager>::Instance().SendEvent(tessel::GetLuaInt("DAMAGE_OBJECT"), Event::Value(m_targetId),
                                                               Event::Value(kDamage), Event::Filler());
}
