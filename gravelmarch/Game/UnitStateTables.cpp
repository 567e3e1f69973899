#include "gravelmarch/Game/UnitStateTables.h"

#include "core/LuaLookup.h"

namespace {

const UnitStateRow kCombatRows[] = {
    {"ATTACK_STATE", "StateCombatUnitAttack"},       {"IDLE_STATE", "StateCombatUnitIdle"},
    {"DEFEND_STATE", "StateCombatUnitDefend"},       {"MOVE_STATE", "StateCombatUnitMove"},
    {"MOVE_ATTACK_STATE", "StateCombatUnitMoveAttack"}, {"DEATH_STATE", "StateCombatUnitDeath"},
};

const UnitStateRow kEnergyRows[] = {
    {"IDLE_STATE", "StateEnergyUnitIdle"},
    {"DEFEND_STATE", "StateEnergyUnitDefend"},
    {"MOVE_STATE", "StateEnergyUnitMove"},
    {"DEATH_STATE", "StateEnergyUnitDeath"},
};

}  // namespace

const char* UnitStateTables::TableFor(int state) const
{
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
