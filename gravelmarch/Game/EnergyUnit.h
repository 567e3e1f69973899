#pragma once
// A unit that relays the energy of its player's nodes to the hero within its energy range.
#include "gravelmarch/Game/BaseUnit.h"

class EnergyUnit : public BaseUnit {
public:
    EnergyUnit();

    float GetEnergyRange() const { return m_energyRange; }
    void SetEnergyRange(float range) { m_energyRange = range; }

private:
    float m_energyRange = 0.0f;
};
