#include "gravelmarch/Game/HeroUnit.h"

#include "core/LuaLookup.h"

HeroUnit::HeroUnit()
{
    m_class = tessel::GetLuaInt("CLASS_HERO_UNIT");
    m_selectable = false;
}

void HeroUnit::AddEnergy(float v)
{
    m_energy += v;
    if (m_energy > m_maxEnergy)
        m_energy = m_maxEnergy;
}

void HeroUnit::UseEnergy(float v)
{
    m_energy -= v;
    if (m_energy < 0.0f)
        m_energy = 0.0f;
}

void HeroUnit::SetStatMaxEnergy(float energy)
{
    m_maxEnergy = energy;
    m_energy = energy;
}
