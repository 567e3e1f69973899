#include "EngineBindings.h"

#include "MathBindings.h"
#include "RenderBindings.h"
#include "core/Audio/AudioLuaBindings.h"
#include "core/Input/KeyCodes.h"
#include "core/LuaEnv.h"
#include "core/Singleton.h"

#include <lua.hpp>

#include <climits>

namespace tessel {
namespace {

void RegisterConstants(LuaEnv& lua)
{
    lua.SetGlobal("MAXINT", INT_MAX);
}

// Scripts name keys by their "DIK_" constants (key bindings, GUI hot keys).
void RegisterKeyConstants(LuaEnv& lua)
{
    for (const KeyConstant* key = KeyConstantsBegin(); key != KeyConstantsEnd(); ++key)
        lua.SetGlobal(key->name, key->code);
}

}  // namespace

void RegisterEngineLuaBindings()
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();  // opens luabind on the new state as well
    lua_State* state = lua.GetState();

    RegisterConstants(lua);
    RegisterKeyConstants(lua);
    // One line per subsystem's registration function:
    RegisterMathBindings(state);
    RegisterRenderBindings(state);
    RegisterAudioLuaBindings(state);
}

}  // namespace tessel
