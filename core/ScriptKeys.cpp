/*
 * Each Key overload passes its field and a readable type name to Visit, which either appends a
 * line of Lua text or goes through ReadGlobal to the Take overload chosen by the field's type. A
 * field whose read fails keeps its earlier value, so a default set beforehand survives. Both texts
 * only grow, so a second walk with the same object adds to the first one's result.
 */
#include "core/ScriptKeys.h"

#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/Singleton.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include <boost/optional.hpp>

#include <climits>
#include <cmath>

namespace tessel {

namespace {

// Each reads the value on top of the stack into the field when it is of the field's type.
bool Take(lua_State* state, float& field)
{
    // The exact type is tested because lua_isnumber would also accept a string such as "12".
    if (lua_type(state, -1) != LUA_TNUMBER)
        return false;
    field = static_cast<float>(lua_tonumber(state, -1));
    return true;
}

bool Take(lua_State* state, int& field)
{
    if (lua_type(state, -1) != LUA_TNUMBER)
        return false;
    // Truncated toward zero and held to the int range; NaN is no number of a definition.
    const lua_Number value = lua_tonumber(state, -1);
    if (std::isnan(value))
        return false;
    // The bounds are compared before the cast, since converting an out-of-range double to int is
    // undefined: 2.9 gives 2, -2.9 gives -2, 1e12 gives INT_MAX.
    field = value >= INT_MAX ? INT_MAX : value <= INT_MIN ? INT_MIN : static_cast<int>(value);
    return true;
}

bool Take(lua_State* state, bool& field)
{
    if (lua_type(state, -1) != LUA_TBOOLEAN)
        return false;
    field = lua_toboolean(state, -1) != 0;
    return true;
}

bool Take(lua_State* state, std::string& field)
{
    if (lua_type(state, -1) != LUA_TSTRING)
        return false;
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    // Copied with its length, so embedded zero bytes survive and the field does not depend on Lua
    // keeping the string.
    field.assign(text, length);
    return true;
}

// The script classes go through the binding's cast.
template <class T>
bool TakeObject(lua_State* state, T& field)
{
    luabind::object value(luabind::from_stack(state, -1));
    boost::optional<T> cast = luabind::object_cast_nothrow<T>(value);
    if (!cast)
        return false;
    field = *cast;
    return true;
}

bool Take(lua_State* state, math::Vector3& field) { return TakeObject(state, field); }
bool Take(lua_State* state, math::Vector4& field) { return TakeObject(state, field); }
bool Take(lua_State* state, ColorRGBA& field) { return TakeObject(state, field); }

}  // namespace

ScriptKeys::ScriptKeys(bool read) : m_read(read), m_lua(Singleton<LuaEnv>::Instance()) {}

void ScriptKeys::Key(const char* name, float& field) { Visit(name, field, "a number"); }
void ScriptKeys::Key(const char* name, int& field) { Visit(name, field, "a number"); }
void ScriptKeys::Key(const char* name, bool& field) { Visit(name, field, "true or false"); }
void ScriptKeys::Key(const char* name, std::string& field) { Visit(name, field, "a string"); }
void ScriptKeys::Key(const char* name, math::Vector3& field) { Visit(name, field, "a Vector3"); }
void ScriptKeys::Key(const char* name, math::Vector4& field) { Visit(name, field, "a Vector4"); }
void ScriptKeys::Key(const char* name, ColorRGBA& field) { Visit(name, field, "a ColorRGBA"); }

template <class T>
void ScriptKeys::Visit(const char* name, T& field, const char* typeName)
{
    // The field is not touched here. The name is pasted in as Lua source, so "speed" adds the line
    // "speed = nil".
    if (!m_read) {
        m_clearing += name;
        m_clearing += " = nil\n";
        return;
    }
    // Two failed keys read as "speed (a number), title (a string)".
    if (!ReadGlobal(name, field))
        m_problems += std::string(m_problems.empty() ? "" : ", ") + name + " (" + typeName + ")";
}

template <class T>
bool ScriptKeys::ReadGlobal(const char* name, T& field)
{
    lua_State* state = m_lua.GetState();
    if (state == nullptr)
        return false;
    // Take reads the top value without popping it, so restoring the stack is left to this guard.
    StackGuard guard(state);
    m_lua.PushGlobal(name);
    return Take(state, field);
}

}  // namespace tessel
