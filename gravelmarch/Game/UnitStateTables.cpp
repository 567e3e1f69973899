/*
 * Maps a numeric unit state to the name of the Lua table that runs it. Each of the three sets
 * pairs a static row array with its idle, client and death tables, and is built on the first call
 * of its accessor, then shared by every caller. TableFor walks the rows of the set it is called on
 * and reads each constant through its key.
 */
#include "gravelmarch/Game/UnitStateTables.h"

#include "core/LuaLookup.h"

const tessel::LuaKey UnitStateTables::kAttackState("ATTACK_STATE");
const tessel::LuaKey UnitStateTables::kIdleState("IDLE_STATE");
const tessel::LuaKey UnitStateTables::kDefendState("DEFEND_STATE");
const tessel::LuaKey UnitStateTables::kMoveState("MOVE_STATE");
const tessel::LuaKey UnitStateTables::kMoveAttackState("MOVE_ATTACK_STATE");
const tessel::LuaKey UnitStateTables::kDeathState("DEATH_STATE");

namespace {

using Keys = UnitStateTables;

// Rows hold references to the keys, so the keys must outlive them; both have static lifetime.
const UnitStateRow kCombatRows[] = {
    {Keys::kAttackState, "StateCombatUnitAttack"},       {Keys::kIdleState, "StateCombatUnitIdle"},
    {Keys::kDefendState, "StateCombatUnitDefend"},       {Keys::kMoveState, "StateCombatUnitMove"},
    {Keys::kMoveAttackState, "StateCombatUnitMoveAttack"}, {Keys::kDeathState, "StateCombatUnitDeath"},
};

const UnitStateRow kEnergyRows[] = {
    {Keys::kIdleState, "StateEnergyUnitIdle"},
    {Keys::kDefendState, "StateEnergyUnitDefend"},
    {Keys::kMoveState, "StateEnergyUnitMove"},
    {Keys::kDeathState, "StateEnergyUnitDeath"},
};

// The death row names the combat table, and so must the death field in Hero().
const UnitStateRow kHeroRows[] = {
    {Keys::kAttackState, "StateHeroUnitAttack"}, {Keys::kIdleState, "StateHeroUnitIdle"},
    {Keys::kDefendState, "StateHeroUnitDefend"}, {Keys::kMoveState, "StateHeroUnitMove"},
    {Keys::kMoveAttackState, "StateHeroUnitMoveAttack"}, {Keys::kDeathState, "StateCombatUnitDeath"},
};

}  // namespace

const char* UnitStateTables::TableFor(int state) const
{
    // With the energy set, a state equal to none of its four constants passes i = 0 to 3 and falls
    // out to null, so callers must check the result.
    for (std::size_t i = 0; i < rowCount; ++i) {
        if (state == tessel::GetLuaInt(rows[i].stateGlobal))
            return rows[i].table;
    }
    return nullptr;
}

const UnitStateTables& UnitStateTables::Combat()
{
    static const UnitStateTables tables{kCombatRows, sizeof kCombatRows / sizeof kCombatRows[0],
                                        "StateCombatUnitIdle", "StateCombatUnitClient", "StateCombatUnitDeath"};
    return tables;
}

const UnitStateTables& UnitStateTables::Energy()
{
    static const UnitStateTables tables{kEnergyRows, sizeof kEnergyRows / sizeof kEnergyRows[0],
                                        "StateEnergyUnitIdle", "StateEnergyUnitClient", "StateEnergyUnitDeath"};
    return tables;
}

const UnitStateTables& UnitStateTables::Hero()
{
    // The hero's client table is its idle table; the other two sets name a separate one.
    static const UnitStateTables tables{kHeroRows, sizeof kHeroRows / sizeof kHeroRows[0], "StateHeroUnitIdle",
                                        "StateHeroUnitIdle", "StateCombatUnitDeath"};
    return tables;
}
