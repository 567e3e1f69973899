/*
 * Reports a failed initialiser and takes the Lua error text off the stack.
 */
#include "gravelmarch/Game/LuaInitialiser.h"

#include "gravelmarch/Game/ReportOnce.h"

extern "C" {
#include <lua.h>
}

namespace lua_initialiser_detail {

void ReportFailure(const char* functionName, const std::string& message)
{
    ReportOnce(std::string("initialiser ") + functionName,
               std::string("Script initialiser ") + functionName + " failed: " + message);
}

std::string TakeErrorText(lua_State* state)
{
    if (state == nullptr || lua_gettop(state) == 0)
        return "unknown error";
    const char* text = lua_tostring(state, -1);
    // Copied before the pop, since Lua may free the text once it has left the stack; an error
    // value that is not text gives null.
    std::string message = text != nullptr ? text : "unknown error";
    lua_pop(state, 1);
    return message;
}

}  // namespace lua_initialiser_detail
