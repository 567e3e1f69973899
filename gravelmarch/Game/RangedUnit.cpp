/*
 * Starts a ranged unit on the combat state table.
 */
#include "gravelmarch/Game/RangedUnit.h"

RangedUnit::RangedUnit() : StateDrivenUnit("CLASS_RANGED_UNIT", UnitStateTables::Combat())
{
    EnterInitialState();
}
