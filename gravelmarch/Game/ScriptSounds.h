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
#include <utility>

#include <luabind/luabind.hpp>

template <class... Args>
void CallScriptFunction(const char* name, Args&&... args)
{
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    if (state == nullptr)
        return;
    try {
        luabind::call_function<void>(state, name, std::forward<Args>(args)...);
    } catch (const luabind::error& e) {
        std::fprintf(stderr, "Script function %s failed: %s\n", name,
                     lua_initialiser_detail::TakeErrorText(e.state()).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Script function %s failed: %s\n", name, e.what());
    }
}

// True when the Lua global holds a number (a sound id the content loaded).
bool GlobalHoldsNumber(const char* global);
// One of the sounds first..last (the values of the two globals), first + rand() mod (last - first + 1).
int RandomSound(const char* first, const char* last);
// "emit3D"(sound, position, velocity): a sound played once where something is.
void Emit3D(int sound, const math::Vector3& position, const math::Vector3& velocity);
// Emit3D of a random sound first..last, when the global `first` holds a number.
void Emit3DRandom(const char* first, const char* last, const math::Vector3& position, const math::Vector3& velocity);
