#pragma once
// Calls a script initialiser ("InitMainBase", "InitEnergyNode", ...) with the object itself, passed
// as its concrete class so the script sees all of its bound methods.
// A missing or failing initialiser is reported once per name on standard error and the object is
// kept as far as the script got: one broken script must not bring the world down.
#include "core/LuaEnv.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/ScriptHandle.h"

#include <exception>
#include <string>

#include <luabind/luabind.hpp>

namespace lua_initialiser_detail {
void ReportFailure(const char* functionName, const std::string& message);
std::string TakeErrorText(lua_State* state);
}  // namespace lua_initialiser_detail

template <class T>
void CallLuaInitialiser(const char* functionName, T* object)
{
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    if (state == nullptr) {
        lua_initialiser_detail::ReportFailure(functionName, "the script environment is not open");
        return;
    }
    try {
        luabind::call_function<void>(state, functionName, ScriptHandle<T>(object));
    } catch (const luabind::error& e) {
        lua_initialiser_detail::ReportFailure(functionName, lua_initialiser_detail::TakeErrorText(e.state()));
    } catch (const std::exception& e) {
        lua_initialiser_detail::ReportFailure(functionName, e.what());
    }
}
