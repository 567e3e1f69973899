/*
 * Charges up at the target point during the cast, then lets the strike run for the length of the
 * base delay state. ReleaseStrike links the two: it ends the charge and, where this side is not
 * the authority, starts the flash, the camera shake and the spinning model. During the delay the
 * authority sends damage in ticks while the sky fades back. The fade relies on the sky saved in
 * Start and the rates set by FlashSky, so these must run in that order.
 */
#include "gravelmarch/Game/SpellIonStrike.h"

#include "core/Audio/AudioManager.h"
#include "core/LuaLookup.h"
#include "core/Renderer/Atmosphere.h"
#include "core/Renderer/Environment.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ScriptSounds.h"

#include <algorithm>
#include <vector>

namespace {

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }
tessel::AudioManager& Audio() { return tessel::Singleton<tessel::AudioManager>::Instance(); }

// The classes a strike hurts: everything that fights.
bool IsStruckClass(int objectClass)
{
    for (const char* global : {"CLASS_HERO_UNIT", "CLASS_MELEE_UNIT", "CLASS_RANGED_UNIT", "CLASS_FLYING_UNIT"}) {
        if (objectClass == tessel::GetLuaInt(global))
            return true;
    }
    return false;
}

// Passes the sun's own angles back in, so only intensity and turbidity change.
void WriteSky(tessel::AtmosphereSun& sun, float intensity, float turbidity)
{
    sun.Set(sun.theta, sun.phi, intensity, turbidity);
}

}  // namespace

// The strike time is passed as the delay and the duration is 0, so apply has only to clean up.
SpellIonStrike::SpellIonStrike() : Spell(kCastTime, kStrikeTime, 0.0f) {}

SpellIonStrike::~SpellIonStrike()
{
    // At exit the mixer may be gone already; its sounds went with it.
    if (tessel::Singleton<tessel::AudioManager>::Exists())
        StopBuildSound();
}

tessel::AtmosphereSun* SpellIonStrike::LevelSun()
{
    tessel::Environment* environment = Objects().GetEnvironment();
    return environment != nullptr ? &environment->GetAtmosphere()->GetSun() : nullptr;
}

void SpellIonStrike::Start()
{
    Spell::Start();
    // Must come before the flash overwrites the sun, as these values are what the fade returns to.
    SaveSky();
    m_buildEmitter.Hold(Objects().SpawnEmitter(kBuildSystem, m_targetPosition, math::Vector3()));
    tessel::Scene* scene = Objects().GetScene();
    if (tessel::ParticleEmitter* charge = m_buildEmitter.Get(); charge != nullptr && scene != nullptr)
        scene->ClampNode(charge);
    if (GlobalHoldsNumber("SFX_IONSTRIKE_BUILD")) {
        Audio().PlaySound2D(tessel::GetLuaInt("SFX_IONSTRIKE_BUILD"), 1);
        // Remembers that this spell started the sound, so StopBuildSound does nothing for a spell
        // that never did.
        m_buildSoundPlaying = true;
    }
}

void SpellIonStrike::UpdateCast()
{
    // Tested ahead of the base step, which resets the timer and leaves the casting state.
    if (m_state == kCasting && After(m_timer, m_castTime))
        ReleaseStrike();
    else
        m_buildEmitter.Get();  // an emitter that ended by itself is let go before the pool hands it out again
    Spell::UpdateCast();
}

void SpellIonStrike::ReleaseStrike()
{
    const bool client = !IsAuthority();
    if (client) {
        FlashSky();
        ShakeHeroCameras(10.0f, 0.005f, 0.2f, 0.0f);
        ShowStrike();
    }
    m_buildEmitter.Release();
    const bool hadBuildSound = GlobalHoldsNumber("SFX_IONSTRIKE_BUILD");
    StopBuildSound();
    if (client && hadBuildSound)
        Audio().PlaySound2D(tessel::GetLuaInt("SFX_IONSTRIKE_RELEASE"), 0);
    // Keeps the cast time out of the model's first turn.
    m_spinTimer.Reset();
}

void SpellIonStrike::StopBuildSound()
{
    if (!m_buildSoundPlaying)
        return;
    // Cleared at once, so the destructor does not stop the sound again after a release.
    m_buildSoundPlaying = false;
    const int sound = tessel::GetLuaInt("SFX_IONSTRIKE_BUILD");
    if (Audio().IsSound2DPlaying(sound))
        Audio().StopSound2D(sound);
}

void SpellIonStrike::ShowStrike()
{
    m_strikeModel = std::make_unique<SceneModel>("ion_strike.x", "ion_strikeMaterial", Objects().GetScene());
    tessel::ModelNode& node = m_strikeModel->GetNode();
    node.SetPosition(m_targetPosition);
    math::Transform& transform = node.GetTransform();
    const math::Vector3 scale = transform.GetScale();
    // Multiplies the scale the model already has instead of replacing it, with one factor for both
    // horizontal axes.
    transform.SetScale(math::Vector3(scale.x * kWidthScale, scale.y * kHeightScale, scale.z * kWidthScale));
    // Comes after SetPosition, which would otherwise overwrite the clamped height.
    m_strikeModel->ClampToGround();
}

void SpellIonStrike::SaveSky()
{
    const tessel::AtmosphereSun* sun = LevelSun();
    if (sun == nullptr)
        return;
    m_savedTurbidity = m_currentTurbidity = sun->turbidity;
    m_savedIntensity = m_currentIntensity = sun->intensity;
}

void SpellIonStrike::FlashSky()
{
    tessel::AtmosphereSun* sun = LevelSun();
    if (sun == nullptr)
        return;
    m_currentTurbidity = 0.0f;
    m_currentIntensity = kFlashIntensity;
    WriteSky(*sun, m_currentIntensity, m_currentTurbidity);
    // Both rates are the distance to the saved value divided by the strike time. A saved turbidity
    // of 4 and a strike of 2 s would give 2 per second.
    m_turbidityRate = m_savedTurbidity / m_delay;
    m_intensityRate = (kFlashIntensity - m_savedIntensity) / m_delay;
}

void SpellIonStrike::FadeSky()
{
    tessel::AtmosphereSun* sun = LevelSun();
    if (sun == nullptr)
        return;
    const float t = static_cast<float>(m_timer.GetElapsedSeconds());
    // Worked out from the time since the release, not added up per frame, so the frame rate does
    // not matter. With a rate of 2 and a saved value of 4, it is 2 after 1 s and stays at 4 from 2
    // s on.
    m_currentTurbidity = std::min(t * m_turbidityRate, m_savedTurbidity);
    m_currentIntensity = std::min(std::max(kFlashIntensity - t * m_intensityRate, m_savedIntensity), kFlashIntensity);
    WriteSky(*sun, m_currentIntensity, m_currentTurbidity);
}

void SpellIonStrike::UpdateDelay()
{
    // Must precede the base step, which resets the timer when the delay ends; a fade computed
    // after that would show the full flash again.
    FadeSky();
    Spell::UpdateDelay();
    if (IsAuthority())
        DamageTick();
    if (m_strikeModel) {
        // Turns by the time since the last frame, so the spin keeps its speed at any frame rate.
        m_strikeModel->GetNode().GetTransform().Yaw(static_cast<float>(m_spinTimer.GetElapsedSeconds()) * kSpinRate);
        m_spinTimer.Reset();
    }
}

void SpellIonStrike::DamageTick()
{
    // Not advanced by the interval: the next tick comes more than an interval after this one.
    if (!After(m_tickTimer, m_tickInterval))
        return;
    std::vector<int> ids;
    Objects().FindObjectsInRange(ids, m_targetPosition, m_strikeRadius, -1, -1);
    EventManager& events = tessel::Singleton<EventManager>::Instance();
    for (const int id : ids) {
        // Each id is looked up again here, and one without an object is given class -1.
        const IBaseObject* object = Objects().AccessObject(id);
        if (IsStruckClass(object != nullptr ? object->GetObjectClass() : -1))
            events.SendEvent(tessel::GetLuaInt("DAMAGE_OBJECT"), Event::Value(id), Event::Value(m_damage),
                             Event::Filler());
    }
    m_tickTimer.Reset();
}

void SpellIonStrike::Apply()
{
    // Takes the model away as soon as the strike time is over; where none was made this does
    // nothing.
    m_strikeModel.reset();
    Spell::Apply();
}
