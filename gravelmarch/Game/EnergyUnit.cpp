/*
 * The initial state is entered only after the base has received its state tables.
 */
#include "gravelmarch/Game/EnergyUnit.h"

EnergyUnit::EnergyUnit() : StateDrivenUnit("CLASS_ENERGY_UNIT", UnitStateTables::Energy())
{
    EnterInitialState();
}
