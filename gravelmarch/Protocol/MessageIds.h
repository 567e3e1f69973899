#pragma once
// The id of a message kind as the kinds keep it: the low byte of the Lua global of the kind's
// name, read at the moment it is needed.
#include <cstdint>
#include <string>

std::int8_t MessageIdOf(const std::string& kindGlobal);
