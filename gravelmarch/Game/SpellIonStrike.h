#pragma once
// Ion strike: for the 5 s cast a charge gathers at the target point with a looping hum; then a column of light
// stands there for 10 s, spinning, while every hero and unit within 20 units takes 10 damage each time more than
// 0.1 s has passed since the last tick (posted on the authority). On a client the release also flashes the sky
// (the level's atmosphere: haze gone, sun at 2000) and shakes every camera, and the sky fades back over the 10 s.
//
// The charge and its hum end when the strike is released on both programs, and the column goes when the strike
// ends or the spell is cleared, so nothing of a strike outlives its spell.
#include "core/Math/Vector3.h"
#include "core/Timer.h"
#include "gravelmarch/Game/HeldEmitter.h"
#include "gravelmarch/Game/SceneModel.h"
#include "gravelmarch/Game/Spell.h"

#include <memory>

namespace tessel {
class AtmosphereSun;
}

class SpellIonStrike : public Spell {
public:
    static constexpr float kCastTime = 5.0f;
    static constexpr float kStrikeTime = 10.0f;
    static constexpr int kBuildSystem = 19;
    static constexpr float kFlashIntensity = 2000.0f;
    static constexpr float kSpinRate = 10.0f;  // radians per second
    // How the column is drawn from its mesh.
    static constexpr float kWidthScale = 2.5f;
    static constexpr float kHeightScale = 10.0f;

    SpellIonStrike();
    ~SpellIonStrike() override;

    void Start() override;
    void UpdateCast() override;
    void UpdateDelay() override;
    void Apply() override;

    int GetDamagePerTick() const { return m_damage; }
    float GetTickInterval() const { return m_tickInterval; }
    float GetStrikeRadius() const { return m_strikeRadius; }
    SceneModel* GetStrikeModel() const { return m_strikeModel.get(); }
    tessel::ParticleEmitter* GetBuildEmitter() { return m_buildEmitter.Get(); }

private:
    static tessel::AtmosphereSun* LevelSun();
    void SaveSky();
    void FlashSky();
    void FadeSky();
    void ReleaseStrike();
    void ShowStrike();
    void StopBuildSound();
    void DamageTick();

    int m_damage = 10;
    float m_tickInterval = 0.1f;
    tessel::Timer m_tickTimer;
    float m_strikeRadius = 20.0f;
    float m_savedTurbidity = 0.0f;
    float m_turbidityRate = 0.0f;
    float m_currentTurbidity = 0.0f;
    float m_savedIntensity = 0.0f;
    float m_intensityRate = 0.0f;
    float m_currentIntensity = 0.0f;
    HeldEmitter m_buildEmitter;
    std::unique_ptr<SceneModel> m_strikeModel;
    tessel::Timer m_spinTimer;
    bool m_buildSoundPlaying = false;
};
