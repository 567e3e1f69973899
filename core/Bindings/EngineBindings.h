#pragma once
// Registers the engine's classes, functions and constants with the program's Lua state. Called
// once per program from the game bootstrap, before any game class is registered or script runs;
// a later call on the same state registers nothing. Opens the LuaEnv state when it is not open yet
// (which also opens luabind on it).
//
// Each engine subsystem keeps its registrations in its own file pair in this folder (one large
// registration unit is slow and memory-hungry to compile) with one entry point, e.g.
//   void RegisterMathBindings(lua_State* state);
// and adds one call line for it in RegisterEngineLuaBindings.
namespace tessel {

void RegisterEngineLuaBindings();

}  // namespace tessel
