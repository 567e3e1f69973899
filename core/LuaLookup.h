#pragma once
// Reading enumeration values and tuning numbers by name from the program's Lua state, e.g.
//   if (event.type == tessel::GetLuaInt("MOVE_ATTACK_ORDER")) ...
// A name the scripts do not define (or that holds no number) reads -1 (GetLuaFloat: 0).
// Both reach the LuaEnv singleton (creating it on first use); before LuaEnv::Init they read the
// defaults. No value is cached: the value is read at the moment of comparison. Code that reads a
// global very often keeps its name in a LuaKey, which interns the name once:
//   static const tessel::LuaKey kMoveAttackOrder("MOVE_ATTACK_ORDER");
//   if (event.type == tessel::GetLuaInt(kMoveAttackOrder)) ...
#include "core/LuaKey.h"

#include <string>

namespace tessel {

int GetLuaInt(const std::string& name);
int GetLuaInt(const char* name);
int GetLuaInt(const LuaKey& key);
float GetLuaFloat(const std::string& name);
float GetLuaFloat(const char* name);
float GetLuaFloat(const LuaKey& key);

}  // namespace tessel
