#pragma once
// Settings the client reads from its scripts by name, each with the value it keeps when the script leaves the
// name out or gives it a value of another type.
#include <string>

// A Lua number (a string, even of digits, is not one).
bool ReadLuaNumber(const std::string& name, double& value);
double LuaNumberOr(const std::string& name, double fallback);
// A Lua boolean.
bool LuaBooleanOr(const std::string& name, bool fallback);
