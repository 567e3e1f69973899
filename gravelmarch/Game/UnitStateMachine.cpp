#include "gravelmarch/Game/UnitStateMachine.h"

#include <cstdio>
#include <set>
#include <unordered_set>

extern "C" {
#include <lua.h>
}

namespace unit_state_detail {

luabind::object FindStateTable(const std::string& name)
{
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    if (state == nullptr)
        return luabind::object();
    // The global as a script reads it (metamethods of _G included).
    lua_pushglobaltable(state);
    lua_pushlstring(state, name.data(), name.size());
    lua_gettable(state, -2);
    const int type = lua_type(state, -1);
    if (type == LUA_TTABLE) {
        luabind::object table(luabind::from_stack(state, -1));
        lua_pop(state, 2);
        return table;
    }
    lua_pop(state, 2);
    // Once per name: a missing table would otherwise leave units silently out of that state.
    ReportStateFailure(name, "", type == LUA_TNIL ? "there is no such state table" : "the state is not a table");
    return luabind::object();
}

const std::string& KeptName(const std::string& name)
{
    // The few table names the scripts define; never freed, so no machine outlives its name.
    static std::unordered_set<std::string>* names = new std::unordered_set<std::string>();
    return *names->insert(name).first;
}

bool PushStateFunction(lua_State* state, const std::string& tableName, const char* function)
{
    // Raw access: a table's metamethods are content too and must not raise out of here.
    lua_pushstring(state, function);
    lua_rawget(state, -2);
    if (lua_type(state, -1) == LUA_TFUNCTION) {
        lua_remove(state, -2);
        return true;
    }
    lua_pop(state, 2);
    ReportStateFailure(tableName, function, "the state table has no such function");
    return false;
}

void ReportStateFailure(const std::string& tableName, const char* function, const std::string& message)
{
    // Reported once: a failing "Execute" would otherwise repeat every frame for every unit.
    static std::set<std::string>* reported = new std::set<std::string>();
    const std::string where = *function != '\0' ? tableName + "." + function : tableName;
    if (!reported->insert(where + "\n" + message).second)
        return;
    std::fprintf(stderr, "Unit state %s skipped: %s\n", where.c_str(), message.c_str());
}

}  // namespace unit_state_detail
