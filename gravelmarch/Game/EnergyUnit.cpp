#include "gravelmarch/Game/EnergyUnit.h"

#include "core/LuaLookup.h"

EnergyUnit::EnergyUnit()
{
    m_class = tessel::GetLuaInt("CLASS_ENERGY_UNIT");
}
