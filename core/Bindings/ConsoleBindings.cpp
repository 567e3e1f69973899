#include "ConsoleBindings.h"

#include "core/LuaStack.h"
#include "core/ScriptConsole.h"

#include <luabind/luabind.hpp>

#include <cstdio>
#include <string>

namespace tessel {
namespace {

// The text of a value as the console shows it: by its type, numbers with six decimals.
std::string TextAt(lua_State* state, int index)
{
    switch (lua_type(state, index)) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return lua_toboolean(state, index) ? "true" : "false";
    case LUA_TLIGHTUSERDATA: return "light user data";
    case LUA_TNUMBER: {
        char text[512];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(lua_tonumber(state, index)));
        return text;
    }
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return std::string(text, length);
    }
    case LUA_TTABLE: return "lua table";
    case LUA_TFUNCTION: return "lua function";
    case LUA_TUSERDATA: return "user data";
    case LUA_TTHREAD: return "lua thread";
    default: return "";
    }
}

std::string TextOf(const luabind::object& value)
{
    lua_State* state = value.interpreter();
    if (state == nullptr) return "nil";
    StackGuard guard(state);
    value.push(state);
    return TextAt(state, -1);
}

// A new output line: the value's text between double quotes.
void ConsoleOut(const luabind::object& value)
{
    GetScriptConsole().AppendLine("\"" + TextOf(value) + "\"");
}

void ScreenOut(float x, float y, const luabind::object& value)
{
    GetScriptConsole().ShowForOneFrame(x, y, TextOf(value));
}

// One line a slot of the stack it is called with (its arguments), bottom first: a boolean, number or string as
// its text, anything else as the name of its type. A plain C function, so that any arguments reach it.
int StackDump(lua_State* state)
{
    const int top = lua_gettop(state);
    for (int index = 1; index <= top; ++index) {
        const int type = lua_type(state, index);
        const bool shown = type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING;
        GetScriptConsole().AppendLine(shown ? TextAt(state, index) : lua_typename(state, type));
    }
    return 0;
}

}  // namespace

void RegisterConsoleBindings(lua_State* state)
{
    using luabind::def;
    // The console is a name scripts may see but not make: it has no constructor and no methods of its own.
    luabind::module(state)[luabind::class_<ScriptConsole>("Console"), def("conout", &ConsoleOut),
                           def("screenout", &ScreenOut)];
    lua_register(state, "stackdump", &StackDump);
}

}  // namespace tessel
