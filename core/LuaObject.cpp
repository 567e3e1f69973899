/*
 * Wraps native numbers and vectors as luabind objects in the Lua state of the LuaEnv singleton,
 * which is asked for that state again on each call.
 */
#include "LuaObject.h"

#include "LuaEnv.h"
#include "Singleton.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace tessel {
namespace {

lua_State* State() { return Singleton<LuaEnv>::Instance().GetState(); }

}  // namespace

luabind::object MakeLuaObject(int value)
{
    return luabind::object(State(), static_cast<lua_Number>(value));
}

luabind::object MakeLuaObject(unsigned value)
{
    return luabind::object(State(), static_cast<lua_Number>(value));
}

luabind::object MakeLuaObject(const math::Vector3& value) { return luabind::object(State(), value); }

}  // namespace tessel
