#pragma once
// Runs the content's material scripts in the program's Lua state, as the programs do at start-up, so effects can
// be loaded by material name. The working folder must be a program folder of a run tree (two below Shaders).
// The engine's classes are bound first when the state does not have them yet.
#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"

namespace testsupport {

inline bool LoadContentMaterials()
{
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();
    if (!lua.GetGlobalBool("Material"))
        tessel::RegisterEngineLuaBindings();
    tessel::ScriptLoader loader;
    return loader.LoadConfig("../../Shaders/configMaterialScripts.lua");
}

}  // namespace testsupport
