/*
 * Initialises the shared Lua environment if that has not happened yet, then hands its one state to
 * each binding group in turn; luabind needs a base class registered before the classes derived
 * from it.
 */
#include "gravelmarch/Game/GameBindings.h"

#include "core/LuaEnv.h"
#include "core/Singleton.h"

void RegisterGameClasses()
{
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();
    lua_State* state = lua.GetState();
    RegisterObjectBindings(state);
    RegisterUnitBindings(state);
    RegisterUnitClassBindings(state);
    RegisterHeroBindings(state);
    RegisterStructureBindings(state);
    RegisterManagerBindings(state);
    RegisterFormationBindings(state);
    RegisterProjectileBindings(state);
    RegisterSpellBindings(state);
}
