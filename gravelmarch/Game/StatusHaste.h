#pragma once
// Haste (from the spell): three times the unit's speed and acceleration for 10 s, with the haste
// effect (particle system 20) following the unit.
//
// The effect follows a copy of the unit's position that the status refreshes every update, never
// the unit itself, so removing the unit in the middle of a frame leaves the effect nothing freed
// to read; ending the status retires the effect and lets go of it.
#include "core/Math/Vector3.h"
#include "gravelmarch/Game/SpeedStatus.h"

namespace tessel {
class ParticleEmitter;
}

class StatusHaste : public SpeedStatus {
public:
    static constexpr float kDuration = 10.0f;
    static constexpr float kFactor = 3.0f;
    static constexpr int kEffectSystem = 20;

    explicit StatusHaste(int objectId);
    ~StatusHaste() override;

    void Start() override;
    void Remove() override;
    void Track(const BaseUnit& unit) override;

    tessel::ParticleEmitter* GetEmitter() const { return m_emitter; }
    const math::Vector3& GetFollowedPosition() const { return m_followedPosition; }

private:
    void ReleaseEmitter();

    tessel::ParticleEmitter* m_emitter = nullptr;
    math::Vector3 m_followedPosition;
};
