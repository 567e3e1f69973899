/*
 * Starts a unit in the initial state of the combat table.
 */
#include "gravelmarch/Game/MeleeUnit.h"

MeleeUnit::MeleeUnit() : StateDrivenUnit("CLASS_MELEE_UNIT", UnitStateTables::Combat())
{
    EnterInitialState();
}
