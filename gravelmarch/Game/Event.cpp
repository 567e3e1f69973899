/*
 * Makes script values in the program's Lua state and reads them back with checks, so that a wrong
 * value ends in BadEventValue. ToInt and ToFloat both go through ToNumber; ToVector reads a table
 * field by field and casts anything else. Making a value initialises Lua if that has not happened
 * yet.
 */
#include "gravelmarch/Game/Event.h"

#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"

#include <cmath>
#include <climits>

#include <luabind/luabind.hpp>

extern "C" {
#include <lua.h>
}

namespace {

lua_State* TheState()
{
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();
    return lua.GetState();
}

double ToNumber(const luabind::object& value)
{
    // Validity is tested first because an empty object has no Lua state to ask for a type. A
    // string such as "12" is refused, not converted.
    if (!value.is_valid() || luabind::type(value) != LUA_TNUMBER)
        throw BadEventValue("an event value is not a number");
    return luabind::object_cast<double>(value);
}

float NumberField(const luabind::object& table, int index, const char* name)
{
    // The position is tried before the name for each component separately, so {5, y = 2, z = 3}
    // reads as (5, 2, 3).
    luabind::object field = table[index];
    if (luabind::type(field) != LUA_TNUMBER)
        field = table[name];
    return static_cast<float>(ToNumber(field));
}

}  // namespace

Event::Event()
    : type(tessel::GetLuaInt("BAD_STATE")), a(Value(-1)), b(Value(-1)), c(Value(-1))
{
}

Event::Event(int type, const luabind::object& a, const luabind::object& b, const luabind::object& c)
    : type(type), a(a), b(b), c(c)
{
}

luabind::object Event::Value(int number) { return luabind::object(TheState(), number); }
luabind::object Event::Value(float number) { return luabind::object(TheState(), number); }
luabind::object Event::Value(const math::Vector3& vector) { return luabind::object(TheState(), vector); }
luabind::object Event::Filler() { return Value(tessel::GetLuaInt("BAD_STATE")); }

int Event::ToInt(const luabind::object& value)
{
    const double number = std::trunc(ToNumber(value));
    // The negated form also refuses NaN, for which both comparisons are false. 3.9 has already
    // become 3 here, and -3.9 has become -3.
    if (!(number >= INT_MIN && number <= INT_MAX))
        throw BadEventValue("an event value is outside the int range");
    return static_cast<int>(number);
}

// There is no range test as in ToInt: NaN and infinity pass through, so a caller that needs a
// finite value must check it.
float Event::ToFloat(const luabind::object& value)
{
    return static_cast<float>(ToNumber(value));
}

math::Vector3 Event::ToVector(const luabind::object& value)
{
    if (!value.is_valid())
        throw BadEventValue("an event value is empty");
    if (luabind::type(value) == LUA_TTABLE)
        return math::Vector3(NumberField(value, 1, "x"), NumberField(value, 2, "y"), NumberField(value, 3, "z"));
    try {
        return luabind::object_cast<math::Vector3>(value);
    } catch (const luabind::cast_failed&) {
        throw BadEventValue("an event value is not a vector");
    }
}
