#pragma once
// Reading enumeration values and tuning numbers by name from the program's Lua state, e.g.
//   if (event.type == tessel::GetLuaInt("MOVE_ATTACK_ORDER")) ...
// A name the scripts do not define (or that holds no number) reads -1 (GetLuaFloat: 0).
// Both reach the LuaEnv singleton (creating it on first use); before LuaEnv::Init they read the
// defaults. Nothing is cached: the value is read at the moment of comparison.
#include <string>

namespace tessel {

int GetLuaInt(const std::string& name);
float GetLuaFloat(const std::string& name);

}  // namespace tessel
