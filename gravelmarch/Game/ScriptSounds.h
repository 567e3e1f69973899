#pragma once
// The content's sound functions ("emit3D", "PlayUnitDeathSound", ...) called by name, and its sound ids read
// from Lua globals. Sounds are content: a missing or failing function is reported and the caller goes on; a
// sound whose global holds no number is not played.
#include "core/LuaEnv.h"
#include "core/Math/Vector3.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/LuaInitialiser.h"

#include <cstdio>
#include <exception>

#include <luabind/luabind.hpp>

// Runs `call` with the program's Lua state; a script error is reported under the function's name. False when
// there is no state or the call failed.
template <class Call>
bool RunScriptCall(const char* name, Call&& call)
{
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    if (state == nullptr)
        return false;
    try {
        call(state);
        return true;
    } catch (const luabind::error& e) {
        std::fprintf(stderr, "Script function %s failed: %s\n", name,
                     lua_initialiser_detail::TakeErrorText(e.state()).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Script function %s failed: %s\n", name, e.what());
    }
    return false;
}

template <class... Args>
void CallScriptFunction(const char* name, Args&&... args)
{
    RunScriptCall(name, [&](lua_State* state) { luabind::call_function<void>(state, name, args...); });
}

// CallScriptFunction for a function whose result the caller uses: `fallback` when the call fails or its result
// does not convert to Result.
template <class Result, class... Args>
Result CallScriptFunctionFor(Result fallback, const char* name, Args&&... args)
{
    Result result = fallback;
    RunScriptCall(name, [&](lua_State* state) { result = luabind::call_function<Result>(state, name, args...); });
    return result;
}

// True when the Lua global holds a number (a sound id the content loaded).
bool GlobalHoldsNumber(const char* global);
// One of the sounds first..last (the values of the two globals), first + rand() mod (last - first + 1).
int RandomSound(const char* first, const char* last);
// "emit2D"(sound): a sound played once at the listener.
void Emit2D(int sound);
// "emit3D"(sound, position, velocity): a sound played once where something is.
void Emit3D(int sound, const math::Vector3& position, const math::Vector3& velocity);
// Emit3D of a random sound first..last, when the global `first` holds a number.
void Emit3DRandom(const char* first, const char* last, const math::Vector3& position, const math::Vector3& velocity);
