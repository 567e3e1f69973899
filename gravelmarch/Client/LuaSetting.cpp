#include "gravelmarch/Client/LuaSetting.h"

#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/Singleton.h"

namespace {

// Hands the global's value to `read` when it has the Lua type wanted; false otherwise (and before Init).
template <class Read>
bool ReadSetting(const std::string& name, int wanted, Read read)
{
    const tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (!lua.IsInitialised())
        return false;
    lua_State* state = lua.GetState();
    tessel::StackGuard guard(state);
    // PushGlobal pushes nil when reading the global failed.
    lua.PushGlobal(name);
    if (lua_type(state, -1) != wanted)
        return false;
    read(state);
    return true;
}

}  // namespace

bool ReadLuaNumber(const std::string& name, double& value)
{
    return ReadSetting(name, LUA_TNUMBER, [&value](lua_State* state) { value = lua_tonumber(state, -1); });
}

double LuaNumberOr(const std::string& name, double fallback)
{
    double value = fallback;
    return ReadLuaNumber(name, value) ? value : fallback;
}

bool LuaBooleanOr(const std::string& name, bool fallback)
{
    bool value = fallback;
    ReadSetting(name, LUA_TBOOLEAN, [&value](lua_State* state) { value = lua_toboolean(state, -1) != 0; });
    return value;
}
