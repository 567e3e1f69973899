#include "gravelmarch/Game/UnitStateMachine.h"

#include <cstdio>
#include <set>

extern "C" {
#include <lua.h>
}

namespace unit_state_detail {

luabind::object FindStateTable(const std::string& name)
{
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    if (state == nullptr)
        return luabind::object();
    luabind::object table = luabind::globals(state)[name];
    const int type = luabind::type(table);
    if (type == LUA_TTABLE)
        return table;
    // Once per name: a missing table would otherwise leave units silently out of that state.
    ReportStateFailure(name, "", type == LUA_TNIL ? "there is no such state table" : "the state is not a table");
    return luabind::object();
}

luabind::object FindStateFunction(const luabind::object& table, const std::string& tableName, const char* function)
{
    // Raw access: a table's metamethods are content too and must not raise out of here.
    lua_State* state = table.interpreter();
    table.push(state);
    lua_pushstring(state, function);
    lua_rawget(state, -2);
    luabind::object callee(luabind::from_stack(state, -1));
    lua_pop(state, 2);
    if (luabind::type(callee) == LUA_TFUNCTION)
        return callee;
    ReportStateFailure(tableName, function, "the state table has no such function");
    return luabind::object();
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
