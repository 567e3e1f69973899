/*
 * Builds scene nodes for game objects from types described in Lua scripts. Init runs a catalogue
 * script, reads a text file of type names and loads the listed type scripts into four lists.
 * CreateGameObjectNode turns faction and class numbers into names and passes them to CreateNode,
 * which searches those lists and falls back to a default mesh node when nothing fits. Before Init
 * has loaded the lists, both return null.
 */
#include "core/Renderer/RenderNodeFactory.h"

#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/fs.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace tessel {

namespace {

constexpr const char* kNotInitialised = "RenderNodeFactory not initialized!\n";

std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The type name a class asks for, by the class globals in their order of comparison.
std::string ClassTypeName(int objectClass)
{
    static const struct {
        const char* classGlobal;
        const char* typeName;
    } kClasses[] = {{"CLASS_HERO_UNIT", "HERO"},         {"CLASS_MELEE_UNIT", "MELEE"},
                    {"CLASS_RANGED_UNIT", "RANGED"},     {"CLASS_FLYING_UNIT", "AIR"},
                    {"CLASS_ENERGY_UNIT", "CHANNELER"},  {"CLASS_MAIN_BASE", "BASE"},
                    {"CLASS_POWER_CELL", "POWER_CELL"},  {"CLASS_ENERGY_NODE", "RESOURCE_NODE"}};
    const LuaEnv& lua = Singleton<LuaEnv>::Instance();
    // The globals are read on each call and the first equal one wins, so if two classes shared a
    // number the earlier entry would decide; no match falls through to MELEE.
    for (const auto& entry : kClasses)
        if (objectClass == lua.GetGlobalInt(entry.classGlobal))
            return entry.typeName;
    return "MELEE";
}

// A number matching none of the three globals is treated as a zombie. The robot and zombie names
// are singular here; CategoryTypes takes both forms.
std::string FactionCategory(int faction)
{
    const LuaEnv& lua = Singleton<LuaEnv>::Instance();
    if (faction == lua.GetGlobalInt("FACTION_ZOMBIE"))
        return "ZOMBIE";
    if (faction == lua.GetGlobalInt("FACTION_ROBOT"))
        return "ROBOT";
    if (faction == lua.GetGlobalInt("NO_FACTION"))
        return "NONE";
    return "ZOMBIE";
}

}  // namespace

void RenderNodeFactory::Init(const char* objectScriptFolder)
{
    // A null folder changes nothing: a factory already loaded keeps its types.
    if (objectScriptFolder == nullptr)
        return;
    m_folder = objectScriptFolder;
    Load();
}

void RenderNodeFactory::Load()
{
    // Emptied first so that loading again replaces the types instead of listing them twice.
    // Pointers that FindType returned earlier do not survive this.
    m_robots.clear();
    m_zombies.clear();
    m_none.clear();
    m_static.clear();
    m_typeNames.clear();
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();
    const std::string catalogue = m_folder + kCatalogueScript;
    // A catalogue run before must not stand in for one that is missing now.
    lua.DoString("staticObjects = nil gameObjects = nil");
    if (lua.DoFile(catalogue) != 0)
        std::printf("RenderNodeFactory: %s did not run; every object gets the default node\n", catalogue.c_str());
    if (!ReadTypeNames())
        std::printf("RenderNodeFactory: %s%s cannot be read; no game object type is ever found\n", m_folder.c_str(),
                    kTypeNamesFile);
    ReadCategory("gameObjects", "robots", m_robots);
    ReadCategory("gameObjects", "zombies", m_zombies);
    ReadCategory("gameObjects", "none", m_none);
    ReadCategory("staticObjects", nullptr, m_static);
    // Set even when the catalogue or the names file failed, so CreateNode then answers with
    // default nodes rather than null.
    m_initialised = true;
}

bool RenderNodeFactory::ReadTypeNames()
{
    std::string text;
    if (!platform::ReadFile(m_folder + kTypeNamesFile, text))
        return false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A file saved with CRLF endings names the same types.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines are stored too, because a type refers to its name by line position: for
        // HERO, an empty line and AIR, index 2 is AIR.
        m_typeNames.push_back(line);
    }
    return true;
}

void RenderNodeFactory::ReadCategory(const char* table, const char* field, std::vector<ObjectType>& types)
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    lua_State* state = lua.GetState();
    if (state == nullptr)
        return;
    std::vector<std::string> files;
    {
        StackGuard guard(state);
        if (!lua.PushGlobal(table) || !lua_istable(state, -1))
            return;
        // The wanted list must end up on top of the stack: the named field of the table, or with a
        // null field the table itself.
        if (field != nullptr)
            lua_getfield(state, -1, field);
        files = StringsOfTable(state, -1);
    }
    // The type scripts run with the stack as it was: none of them sees the walk's values.
    for (const std::string& file : files) {
        ObjectType type;
        if (type.ReadFromLua(m_folder + file))
            types.push_back(type);
    }
}

const std::vector<ObjectType>* RenderNodeFactory::CategoryTypes(const std::string& category) const
{
    if (category == "ROBOTS" || category == "ROBOT")
        return &m_robots;
    if (category == "ZOMBIES" || category == "ZOMBIE")
        return &m_zombies;
    if (category == "NONE")
        return &m_none;
    return nullptr;
}

const ObjectType* RenderNodeFactory::FindType(const std::string& category, const std::string& typeName,
                                              const std::string& objectName) const
{
    // Static objects are matched by object name, with case as written; the type name is ignored.
    if (category == "STATIC") {
        for (const ObjectType& type : m_static)
            if (type.GetObjectName() == objectName)
                return &type;
        return nullptr;
    }
    const std::vector<ObjectType>* types = CategoryTypes(category);
    if (types == nullptr)
        return nullptr;
    for (const ObjectType& type : *types) {
        const int index = type.GetTypeIndex();
        // The index comes from a type script and may lie outside the names file, so its range is
        // tested first. CreateNode passes typeName in upper case, so through it a line with
        // lower-case letters never matches.
        if (index >= 0 && static_cast<size_t>(index) < m_typeNames.size() && m_typeNames[index] == typeName)
            return &type;
    }
    return nullptr;
}

RenderNode* RenderNodeFactory::CreateNode(const std::string& category, const std::string& typeName,
                                          const std::string& objectName, bool withModel)
{
    if (!m_initialised) {
        std::printf("%s", kNotInitialised);
        return nullptr;
    }
    if (const ObjectType* type = FindType(UpperCase(category), UpperCase(typeName), objectName))
        return ObjectType::CreateRenderNode(*type, withModel);
    return CreateDefaultNode(withModel);
}

RenderNode* RenderNodeFactory::CreateGameObjectNode(int faction, int objectClass, bool withModel)
{
    // Recorded before the check below, so requests refused for want of Init are listed as well.
    m_requests.push_back(Request{faction, objectClass, withModel});
    if (!m_initialised) {
        std::printf("%s", kNotInitialised);
        return nullptr;
    }
    // The empty object name has no effect, since FactionCategory never yields STATIC, the one
    // category that compares it.
    return CreateNode(FactionCategory(faction), ClassTypeName(objectClass), std::string(), withModel);
}

RenderNode* RenderNodeFactory::CreateDefaultNode(bool withModel)
{
    auto* node = new ModelNode(false);
    // Without a model the node gets no mesh or effect here and the resource manager is not
    // touched; the collision capsule and flags below are set either way.
    if (withModel) {
        ResourceManager& resources = Singleton<ResourceManager>::Instance();
        node->staticMesh = resources.Get<StaticMesh>(kDefaultMesh, true);
        node->effect = resources.Get<ShaderEffect>(ShaderEffect::kDefaultMaterial, false);
    }
    node->collidable = true;
    node->movable = true;
    node->clamped = true;
    node->SetCapsule(math::Capsule(math::Vector3(0.0f, 0.0f, 0.0f), math::Vector3(0.0f, 2.6f, 0.0f), 1.0f));
    return node;
}

}  // namespace tessel
