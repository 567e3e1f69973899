/*
 * Reads sound ids from Lua globals and hands them to the content's script functions, which do the
 * playing.
 */
#include "gravelmarch/Game/ScriptSounds.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleRandom.h"

extern "C" {
#include <lua.h>
}

bool GlobalHoldsNumber(const char* global)
{
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    if (state == nullptr)
        return false;
    lua_getglobal(state, global);
    // The exact type is tested, so a string such as "12" does not count, though Lua could convert
    // it.
    const bool number = lua_type(state, -1) == LUA_TNUMBER;
    // The value is popped to leave the Lua stack as it was found.
    lua_pop(state, 1);
    return number;
}

int RandomSound(const char* first, const char* last)
{
    // Both ends can be drawn: globals of 40 and 43 give 40, 41, 42 or 43.
    return tessel::RandInt(tessel::GetLuaInt(first), tessel::GetLuaInt(last));
}

void Emit2D(int sound)
{
    CallScriptFunction("emit2D", sound);
}

void Emit3D(int sound, const math::Vector3& position, const math::Vector3& velocity)
{
    CallScriptFunction("emit3D", sound, position, velocity);
}

void Emit3DRandom(const char* first, const char* last, const math::Vector3& position, const math::Vector3& velocity)
{
    // Only the first global is checked; the last must hold a number whenever the first does.
    if (GlobalHoldsNumber(first))
        Emit3D(RandomSound(first, last), position, velocity);
}
