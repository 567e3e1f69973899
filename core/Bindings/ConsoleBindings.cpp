#include "ConsoleBindings.h"

#include "core/LuaStack.h"
#include "core/ScriptConsole.h"

#include <luabind/luabind.hpp>

#include <string>

namespace tessel {
namespace {

int PushText(lua_State* state)
{
    luaL_tolstring(state, 1, nullptr);
    return 1;
}

// The text tostring gives the value at `index`. A __tostring that raises gives its message instead.
std::string TextAt(lua_State* state, int index)
{
    index = lua_absindex(state, index);
    StackGuard guard(state);
    lua_pushcfunction(state, &PushText);
    lua_pushvalue(state, index);
    const bool ok = lua_pcall(state, 1, 1, 0) == LUA_OK;
    std::size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    if (text == nullptr) return "(a value without text)";
    return ok ? std::string(text, length) : "(a value without text: " + std::string(text, length) + ")";
}

std::string TextOf(const luabind::object& value)
{
    lua_State* state = value.interpreter();
    if (state == nullptr) return "nil";
    StackGuard guard(state);
    value.push(state);
    return TextAt(state, -1);
}

void ConsoleOut(const luabind::object& value)
{
    GetScriptConsole().AppendLine(TextOf(value));
}

void ScreenOut(float x, float y, const luabind::object& value)
{
    GetScriptConsole().ShowForOneFrame(x, y, TextOf(value));
}

// One line a slot of the caller's stack, bottom first: its index, its type and its text.
void StackDump(lua_State* state)
{
    const int top = lua_gettop(state);
    for (int index = 1; index <= top; ++index)
        GetScriptConsole().AppendLine(std::to_string(index) + ": " + luaL_typename(state, index) + " " +
                                      TextAt(state, index));
}

}  // namespace

void RegisterConsoleBindings(lua_State* state)
{
    using luabind::def;
    luabind::module(state)[def("conout", &ConsoleOut), def("screenout", &ScreenOut), def("stackdump", &StackDump)];
}

}  // namespace tessel
