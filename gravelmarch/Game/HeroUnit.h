#pragma once
// Each player's hero: it owns the player's energy, gains experience and carries power cells.
// This holds what the registry's energy, experience and pick-up rules use; steering, levels,
// spells and death come with the hero.
#include "gravelmarch/Game/BaseUnit.h"

class HeroUnit : public BaseUnit {
public:
    HeroUnit();

    // energy += v, capped at the maximum (not floored).
    void AddEnergy(float v);
    // energy -= v, floored at 0.
    void UseEnergy(float v);
    float GetEnergy() const { return m_energy; }
    void SetEnergy(float energy) { m_energy = energy; }
    float GetStatMaxEnergy() const { return m_maxEnergy; }
    // Sets both the maximum and the current energy.
    void SetStatMaxEnergy(float energy);

    void AddExperience(int v) { m_experience += v; }
    int GetExperience() const { return m_experience; }

    int GetNumPowerCells() const override { return m_powerCells; }
    void SetNumPowerCells(int cells) { m_powerCells = cells; }
    float GetPickUpRange() const { return m_pickUpRange; }
    void SetPickUpRange(float range) { m_pickUpRange = range; }

private:
    float m_maxEnergy = 0.0f;
    float m_energy = 0.0f;
    int m_experience = 0;
    int m_powerCells = 0;
    float m_pickUpRange = 0.0f;
};
