#pragma once
// Registers the console functions scripts print with: "conout" (any value), "screenout" (x, y, any value)
// and "stackdump" (), written to the installed ScriptConsole. conout writes the value's text between double
// quotes: nil, true or false, a number with six decimals ("%f"), a string as it is, else "lua table",
// "lua function", "user data", "light user data" or "lua thread"; screenout the same text without quotes.
// luabind must be open on the state.
struct lua_State;

namespace tessel {

void RegisterConsoleBindings(lua_State* state);

}  // namespace tessel
