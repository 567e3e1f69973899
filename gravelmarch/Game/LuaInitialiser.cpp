#include "gravelmarch/Game/LuaInitialiser.h"

#include <cstdio>
#include <set>

extern "C" {
#include <lua.h>
}

namespace lua_initialiser_detail {

void ReportFailure(const char* functionName, const std::string& message)
{
    static std::set<std::string>* reported = new std::set<std::string>();
    if (!reported->insert(functionName).second)
        return;
    std::fprintf(stderr, "Script initialiser %s failed: %s\n", functionName, message.c_str());
}

std::string TakeErrorText(lua_State* state)
{
    if (state == nullptr || lua_gettop(state) == 0)
        return "unknown error";
    const char* text = lua_tostring(state, -1);
    std::string message = text != nullptr ? text : "unknown error";
    lua_pop(state, 1);
    return message;
}

}  // namespace lua_initialiser_detail
