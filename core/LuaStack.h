#pragma once
// Helpers for code that works the Lua stack directly: a guard that restores the stack's height, and the
// conversion of a Lua number to an integer that is defined for every value.
#include <lua.hpp>

#include <cmath>
#include <limits>

namespace tessel {

// Leaves the stack as it was when the guard was made, whatever path the call takes.
class StackGuard {
public:
    explicit StackGuard(lua_State* state) : state_(state), top_(lua_gettop(state)) {}
    ~StackGuard() { lua_settop(state_, top_); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* state_;
    int top_;
};

// Truncated toward zero. Numbers outside the integer's range (and NaN) have no defined cast: clamp, and
// read NaN as the missing value -1.
template <class Integer>
Integer TruncateToward0(lua_Number value)
{
    constexpr Integer highest = std::numeric_limits<Integer>::max();
    constexpr Integer lowest = std::numeric_limits<Integer>::min();
    if (std::isnan(value))
        return -1;
    if (value >= static_cast<lua_Number>(highest))
        return highest;
    if (value <= static_cast<lua_Number>(lowest))
        return lowest;
    return static_cast<Integer>(value);
}

}  // namespace tessel
