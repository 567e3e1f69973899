/*
 * Runs the state sequence that derived spells hook into. Update picks one virtual step by the
 * state, and that step moves the state on once the shared timer has passed the spell's time for
 * it. The timer is reset at the start, after the cast and after the delay, so each time counts
 * from the end of the step before. The caster is fetched from its handle at each use, and a
 * missing one only skips what concerns it.
 */
#include "gravelmarch/Game/Spell.h"

#include "core/Audio/AudioManager.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ScriptSounds.h"

Spell::Spell(float castTime, float delay, float duration) : m_castTime(castTime), m_delay(delay), m_duration(duration)
{
}

Spell::~Spell()
{
    // Cleared before its cast was done: the caster glows no longer and is free again.
    HeroUnit* caster = GetCaster();
    if (m_state != kCasting || caster == nullptr)
        return;
    caster->SetCastEffect(false);
    // With a cast time of 0, Start never stopped the caster from acting, so there is nothing to
    // undo.
    if (m_castTime != 0.0f)
        Release(caster);
}

void Spell::SetCaster(HeroUnit* caster)
{
    m_caster = ScriptHandle<IBaseObject>(caster);
    // Kept beside the handle, so the id can still be read after the hero has left the world.
    m_casterId = caster != nullptr ? caster->GetObjectID() : -1;
}

HeroUnit* Spell::GetCaster() const
{
    return static_cast<HeroUnit*>(m_caster.Get());
}

void Spell::Update()
{
    switch (m_state) {
    case kNew:
        Start();
        // With all three times 0, the first Update ends in the delay state, the second in apply,
        // and the third runs Apply and finishes.
        UpdateCast();
        break;
    case kCasting:
        UpdateCast();
        break;
    case kDelay:
        UpdateDelay();
        break;
    case kApply:
        Apply();
        break;
    default:
        break;
    }
}

void Spell::Start()
{
    m_timer.Reset();
    if (HeroUnit* caster = GetCaster()) {
        if (m_castTime != 0.0f) {
            caster->SetCanAct(false);
            caster->PlayAnimation(kCastAnimation);
        }
        caster->SetCastEffect(true);
    }
    m_state = kCasting;
    if (IsAuthority() || !IsLocalCaster() || m_castSoundSuppressed)
        return;
    m_castSound = IsZombieHeroFaction() ? PlayHeroCastSound("HUD_ZH_CAST1", "HUD_ZH_CAST3")
                                        : PlayHeroCastSound("HUD_RH_CAST2", "HUD_RH_CAST3");
}

void Spell::UpdateCast()
{
    if (After(m_timer, m_castTime)) {
        // Time beyond the cast time is not carried over: the delay counts from this frame.
        m_timer.Reset();
        if (HeroUnit* caster = GetCaster()) {
            if (m_castTime != 0.0f)
                Release(caster);
            caster->SetCastEffect(false);
        }
        m_state = kDelay;
    }
    if (!IsAuthority())
        KeepCastSoundPlaying();
}

void Spell::KeepCastSoundPlaying()
{
    if (!IsZombieHeroFaction() || !IsLocalCaster())
        return;
    if (!tessel::Singleton<tessel::AudioManager>::Instance().IsSound2DPlaying(m_castSound))
        m_castSound = PlayHeroCastSound("HUD_ZH_CAST1", "HUD_ZH_CAST3");
}

void Spell::UpdateDelay()
{
    if (!After(m_timer, m_delay))
        return;
    m_timer.Reset();
    m_state = kApply;
}

void Spell::Apply()
{
    // The timer was last reset when the delay ended. A duration of 0 finishes in the first call,
    // which is how spells that act once get a single Apply.
    if (After(m_timer, m_duration))
        m_state = kFinished;
}

void Spell::End()
{
    if (HeroUnit* caster = GetCaster()) {
        Release(caster);
        caster->PlayAnimation(kIdleAnimation);
    }
    m_state = kFinished;
}

bool Spell::After(const tessel::Timer& timer, float seconds)
{
    // On the performance counter some time always passes between two reads; a clock that is stepped exactly
    // may show none, and a time of 0 must not hold a spell back for a frame there.
    return seconds <= 0.0f || timer.GetElapsedSeconds() > seconds;
}

bool Spell::IsAuthority()
{
    return tessel::Singleton<ObjectManager>::Instance().IsAuthority();
}

bool Spell::IsLocalCaster() const
{
    const HeroUnit* caster = GetCaster();
    return caster != nullptr && caster->IsLocalHero();
}

void Spell::Release(IBaseObject* object)
{
    if (object == nullptr)
        return;
    // The death check concerns heroes only; any other object is released at once.
    const auto* hero = dynamic_cast<const HeroUnit*>(object);
    if (hero == nullptr || !hero->IsDeathFrozen())
        object->SetCanAct(true);
}

void Spell::ShakeHeroCameras(float duration, float shakeValue, float positionAmplitude, float rotationAmplitude)
{
    for (IBaseObject* object : tessel::Singleton<ObjectManager>::Instance().GetHeroes()) {
        if (auto* hero = dynamic_cast<HeroUnit*>(object))
            hero->SetCameraEffect(duration, shakeValue, positionAmplitude, rotationAmplitude);
    }
}

int Spell::PlayHeroCastSound(const char* first, const char* last)
{
    return CallScriptFunctionFor<int>(-1, "PlayHeroCastSound", tessel::GetLuaInt(first), tessel::GetLuaInt(last));
}

bool Spell::IsZombieHeroFaction()
{
    return tessel::GetLuaInt("CURRENT_HERO_FACTION") == tessel::GetLuaInt("FACTION_ZOMBIE");
}
