#pragma once
// A unit that relays the energy of its player's nodes to the hero within its energy range. It
// never attacks: orders to attack or to move and attack only end its defence.
#include "gravelmarch/Game/StateDrivenUnit.h"

class EnergyUnit : public StateDrivenUnit<EnergyUnit> {
public:
    EnergyUnit();

    float GetEnergyRange() const { return m_energyRange; }
    void SetEnergyRange(float range) { m_energyRange = range; }

private:
    float m_energyRange = 0.0f;
};
