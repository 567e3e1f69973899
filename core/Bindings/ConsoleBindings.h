#pragma once
// Registers the console functions scripts print with: "conout" (any value), "screenout" (x, y, any value)
// and "stackdump" (), written to the installed ScriptConsole. A value is shown as Lua's tostring shows it.
// luabind must be open on the state.
struct lua_State;

namespace tessel {

void RegisterConsoleBindings(lua_State* state);

}  // namespace tessel
