#pragma once
// Which Lua state table a unit class runs for each state constant, and the tables it starts in
// and dies in. Constants are read from Lua at each lookup, in the order of the rows (the first
// match wins). Combat units (melee, ranged, flying) share one set; energy units have no attack
// and no move-attack state; the hero has its own, and shares the combat units' death.
#include "core/LuaKey.h"

#include <cstddef>

struct UnitStateRow {
    const tessel::LuaKey& stateGlobal;
    const char* table;
};

struct UnitStateTables {
    const UnitStateRow* rows;
    std::size_t rowCount;
    const char* idle;
    const char* client;
    const char* death;

    // The table for the state constant, or null when the class has none for it.
    const char* TableFor(int state) const;

    static const UnitStateTables& Combat();
    static const UnitStateTables& Energy();
    static const UnitStateTables& Hero();

    // The state constants the rows name.
    static const tessel::LuaKey kAttackState;
    static const tessel::LuaKey kIdleState;
    static const tessel::LuaKey kDefendState;
    static const tessel::LuaKey kMoveState;
    static const tessel::LuaKey kMoveAttackState;
    static const tessel::LuaKey kDeathState;
};
