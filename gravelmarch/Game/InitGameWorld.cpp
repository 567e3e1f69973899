#include "gravelmarch/Game/InitGameWorld.h"

#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/ResourceManager.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/GameContentCheck.h"
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/SpellManager.h"

bool InitGameWorld(tessel::Scene* scene, tessel::ScriptLoader& loader, tessel::Renderer* renderer)
{
    tessel::Singleton<tessel::LuaEnv>::Instance();
    // Singletons go at exit in reverse order of their making: the resource cache is made before the
    // node factory and the registry, whose meshes and objects give their shared resources back to it.
    tessel::Singleton<tessel::ResourceManager>::Instance();
    tessel::RegisterEngineLuaBindings();
    RegisterGameClasses();
    tessel::Singleton<tessel::RenderNodeFactory>::Instance().Init("../Scripts/Objects/");
    const bool materials = loader.LoadConfig("../../Shaders/configMaterialScripts.lua");
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    objects.SetScene(scene);
    objects.SetRenderer(renderer);
    // Defend orders file their units in the leader's formation.
    tessel::Singleton<EventManager>::Instance().SetFormationFiling(
        [](int leader, int member) { return GetFormationMgr()->AddToFormation(leader, member); });
    // Cast events and the server's cast messages reach the spell manager.
    ConnectSpellCasting();
    const bool config = loader.LoadConfig("config.lua");
    const bool content = GameContentCheck::Run();
    return materials && config && content;
}
