/*
 * Reads a Lua table of strings into a vector and clears globals between script runs. Both
 * functions work directly on the stack of the shared Lua state and leave it at the height they
 * found it.
 */
#include "gravelmarch/Server/ScriptList.h"

#include <cstdio>

#include <lua.hpp>

#include "core/LuaEnv.h"
#include "core/Singleton.h"

namespace {

tessel::LuaEnv& Lua()
{
    return tessel::Singleton<tessel::LuaEnv>::Instance();
}

// What a key of the table looks like in a message: its number, or its text.
std::string KeyText(lua_State* state, int index)
{
    // The type is tested first because lua_tostring would turn a number key into a string in
    // place, and the running lua_next would then lose its position.
    if (lua_type(state, index) == LUA_TNUMBER)
        return std::to_string(static_cast<long long>(lua_tonumber(state, index)));
    if (lua_type(state, index) == LUA_TSTRING)
        return std::string("\"") + lua_tostring(state, index) + "\"";
    return std::string("(") + luaL_typename(state, index) + " key)";
}

}  // namespace

std::vector<std::string> ReadScriptStringList(const std::string& global, const std::string& script)
{
    std::vector<std::string> values;
    lua_State* state = Lua().GetState();
    if (state == nullptr)
        return values;
    const int top = lua_gettop(state);
    if (!Lua().PushGlobal(global) || !lua_istable(state, -1)) {
        std::fprintf(stderr, "Lobby: \"%s\" sets no table \"%s\"; the list is empty\n", script.c_str(),
                     global.c_str());
        lua_settop(state, top);
        return values;
    }
    // An absolute index, since the keys and values pushed in the loop shift the relative ones.
    const int table = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        // The exact type is tested because lua_isstring would accept numbers too.
        if (lua_type(state, -1) == LUA_TSTRING) {
            size_t length = 0;
            const char* text = lua_tolstring(state, -1, &length);
            values.emplace_back(text, length);
        } else {
            std::fprintf(stderr, "Lobby: \"%s\": %s[%s] is a %s, not a string; left out\n", script.c_str(),
                         global.c_str(), KeyText(state, -2).c_str(), luaL_typename(state, -1));
        }
        // Removes the value but leaves the key, from which lua_next finds the following entry.
        lua_pop(state, 1);
    }
    lua_settop(state, top);
    return values;
}

void ClearScriptGlobal(const std::string& global)
{
    lua_State* state = Lua().GetState();
    if (state == nullptr)
        return;
    lua_pushglobaltable(state);
    lua_pushstring(state, global.c_str());
    lua_pushnil(state);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}
