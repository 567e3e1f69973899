#pragma once
// Helpers for code that works the Lua stack directly: a guard that restores the stack's height, and the
// conversion of a Lua number to an integer that is defined for every value.
#include <lua.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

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

// The string values of the table at the stack index, in the order lua_next visits them; other values are passed
// over. The stack is left as it was.
inline std::vector<std::string> StringsOfTable(lua_State* state, int table)
{
    std::vector<std::string> strings;
    if (!lua_istable(state, table))
        return strings;
    table = lua_absindex(state, table);
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        if (lua_type(state, -1) == LUA_TSTRING) {
            size_t length = 0;
            const char* text = lua_tolstring(state, -1, &length);
            strings.emplace_back(text, length);
        }
        lua_pop(state, 1);
    }
    return strings;
}

}  // namespace tessel
