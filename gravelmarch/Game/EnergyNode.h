#pragma once
// A capturable fountain of energy: heroes draw from it directly within its direct range, and
// through their energy units within its energy range. Its owner is the object's player
// (-1 neutral). Its values and mesh come from the script initialiser "InitEnergyNode".
#include "gravelmarch/Game/IBaseObject.h"

namespace tessel {
class ParticleEmitter;
}

class EnergyNode : public IBaseObject {
public:
    EnergyNode();
    ~EnergyNode() override;

    void Init() override;
    // The fountain: made on the first update (with its looping sound), made again in the new
    // owner's colour whenever the owner changes, which also restores full health.
    void Update(float dt) override;
    // The node becomes neutral; it is never removed.
    void Destroy() override;
    tessel::ParticleEmitter* GetEmitter() const { return m_emitter; }
    int GetFountainSound() const { return m_fountainSound; }

    float GetFreeEnergyPerSecond() const { return m_freeEnergyPerSecond; }
    void SetFreeEnergyPerSecond(float value) { m_freeEnergyPerSecond = value; }
    float GetControlledEnergyPerSecond() const { return m_controlledEnergyPerSecond; }
    void SetControlledEnergyPerSecond(float value) { m_controlledEnergyPerSecond = value; }
    float GetEnergyRange() const { return m_energyRange; }
    void SetEnergyRange(float value) { m_energyRange = value; }
    float GetDirectEnergyRange() const { return m_directEnergyRange; }
    void SetDirectEnergyRange(float value) { m_directEnergyRange = value; }

protected:
    void SpawnFountain();
    void StartFountainSound();

    int m_emitterOwner = -1;
    float m_freeEnergyPerSecond = 0.0f;
    float m_controlledEnergyPerSecond = 0.0f;
    float m_energyRange = 0.0f;
    float m_directEnergyRange = 0.0f;
    tessel::ParticleEmitter* m_emitter = nullptr;
    int m_fountainSound = -1;
};
