#include "EngineBindings.h"

#include "ConsoleBindings.h"
#include "GUIBindings.h"
#include "InputBindings.h"
#include "MathBindings.h"
#include "RenderBindings.h"
#include "core/Audio/AudioLuaBindings.h"
#include "core/Input/KeyCodes.h"
#include "core/LuaEnv.h"
#include "core/Singleton.h"

#include <lua.hpp>

#include <climits>
#include <string>

namespace tessel {
namespace {

// True the first time it is asked for `part` on this state. The mark lives in the state's registry, so a
// state closed and opened again (tools, tests) is registered anew, and a state never twice.
bool FirstTimeOn(lua_State* state, const char* part)
{
    const std::string key = std::string("gravelmarch.bindings.") + part;
    lua_getfield(state, LUA_REGISTRYINDEX, key.c_str());
    const bool done = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    if (done)
        return false;
    lua_pushboolean(state, 1);
    lua_setfield(state, LUA_REGISTRYINDEX, key.c_str());
    return true;
}

void RegisterMathAndLimits(lua_State* state)
{
    RegisterMathBindings(state);
    Singleton<LuaEnv>::Instance().SetGlobal("MAXINT", INT_MAX);
}

// Scripts name keys by their "DIK_" constants (key bindings, GUI hot keys).
void RegisterKeyCodes(lua_State*)
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    for (const KeyConstant* key = KeyConstantsBegin(); key != KeyConstantsEnd(); ++key)
        lua.SetGlobal(key->name, key->code);
}

void RegisterConsoleAndGUI(lua_State* state)
{
    RegisterConsoleBindings(state);
    RegisterGUIBindings(state);
}

}  // namespace

void RegisterEngineLuaBindings()
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();  // opens luabind on the new state as well
    lua_State* state = lua.GetState();
    if (!FirstTimeOn(state, "engine"))
        return;

    struct Part {
        const char* name;
        void (*registration)(lua_State*);
    };
    // In this order: the GUI's classes take the math types, and the game's classes come after all of them.
    const Part parts[] = {{"math", &RegisterMathAndLimits},    {"input", &RegisterInputBindings},
                          {"keyCodes", &RegisterKeyCodes},     {"gui", &RegisterConsoleAndGUI},
                          {"audio", &RegisterAudioLuaBindings}, {"render", &RegisterRenderBindings}};
    for (const Part& part : parts)
        if (FirstTimeOn(state, part.name))
            part.registration(state);
}

}  // namespace tessel
