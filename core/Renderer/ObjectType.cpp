/*
 * Fills a type record from the globals a Lua script sets, then builds scene nodes from that
 * record. VisitKeys is the single list tying global names to members; ReadFromLua walks it once
 * for the script that clears the globals and once, after the type script ran, to read them.
 * CreateRenderNode works from the record without touching Lua, so reading must come first.
 */
#include "core/Renderer/ObjectType.h"

#include "core/LuaEnv.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/ResourceManager.h"
#include "core/ScriptKeys.h"
#include "core/Singleton.h"

#include <cstdio>

namespace tessel {

namespace {

// A mesh of the type's first resource name through the resource manager (with its media path), or null for
// "[Not Set]" or a mesh that fails to load.
template <class Mesh>
Mesh* AcquireMesh(const std::string& name)
{
    if (name == ObjectType::kNotSet)
        return nullptr;
    return Singleton<ResourceManager>::Instance().Get<Mesh>(name, true);
}

}  // namespace

bool ObjectType::ReadFromLua(const std::string& path)
{
    m_scriptPath = path;
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    // The clearing script needs a running Lua state, so the first type read starts it.
    if (!lua.IsInitialised())
        lua.Init();
    ScriptKeys clear(false);
    VisitKeys(clear);
    lua.DoString(clear.ClearingScript());
    if (lua.DoFile(path) != 0) {
        std::printf("Object type script %s did not run; the type is left out\n", path.c_str());
        return false;
    }
    ScriptKeys read(true);
    VisitKeys(read);
    // Runs before the problems are looked at, so the globals go whether or not the record is
    // complete.
    lua.DoString(clear.ClearingScript());
    if (!read.Problems().empty()) {
        std::printf("Object type script %s: missing or mistyped: %s; the type is left out\n", path.c_str(),
                    read.Problems().c_str());
        return false;
    }
    return true;
}

// A key listed here is both cleared and read; a global left out would keep its value from script
// to script and never reach the record.
void ObjectType::VisitKeys(ScriptKeys& keys)
{
    keys.Key("objectName", m_objectName);
    keys.Key("resourceType", m_resourceType);
    keys.Key("objectType", m_typeIndex);
    keys.Key("unitEditorVersion", m_editorVersion);
    keys.Key("isCollidable", m_collidable);
    keys.Key("isMovable", m_movable);
    keys.Key("isClamped", m_clamped);
    keys.Key("resourceName1", m_resourceNames[0]);
    keys.Key("resourceName2", m_resourceNames[1]);
    keys.Key("resourceName3", m_resourceNames[2]);
    keys.Key("shaderFileName", m_shaderFileName);
    keys.Key("luaFileName", m_luaFileName);
    keys.Key("ambient", m_ambient);
    keys.Key("diffuse", m_diffuse);
    keys.Key("specular", m_specular);
    keys.Key("specularPower", m_specularPower);
    keys.Key("texture1", m_textures[0]);
    keys.Key("texture2", m_textures[1]);
    keys.Key("texture3", m_textures[2]);
    keys.Key("capsuleP0", m_capsule.p0);
    keys.Key("capsuleP1", m_capsule.p1);
    keys.Key("capsuleR", m_capsule.radius);
}

std::string ObjectType::GetResourceName(int index) const
{
    return index >= 0 && index < 3 ? m_resourceNames[index] : std::string();
}

std::string ObjectType::EffectName(const std::string& luaFileName)
{
    // Only the length is tested: "deadTree.lua" has 12 characters and gives "deadTree", while a
    // name of exactly four gives an empty string.
    return luaFileName.size() >= 4 ? luaFileName.substr(0, luaFileName.size() - 4) : luaFileName;
}

RenderNode* ObjectType::CreateRenderNode(const ObjectType& type, bool withModel)
{
    RenderNode* node = nullptr;
    if (!withModel) {
        node = new RenderNode();
    } else if (type.m_resourceType == kStaticMesh || type.m_resourceType == kSkinnedMesh) {
        // Just one of the two mesh pointers is set, matching the kind the constructor chose, and
        // only the first resource name is used.
        const bool skinned = type.m_resourceType == kSkinnedMesh;
        auto* model = new ModelNode(skinned);
        if (skinned)
            model->animatedMesh = AcquireMesh<AnimatedMesh>(type.m_resourceNames[0]);
        else
            model->staticMesh = AcquireMesh<StaticMesh>(type.m_resourceNames[0]);
        model->usesSceneAtmosphere = true;
        model->effect = Singleton<ResourceManager>::Instance().Get<ShaderEffect>(EffectName(type.m_luaFileName), false);
        node = model;
    } else {
        std::printf("Object type %s (%s): resource type %d is neither %d (static mesh) nor %d (skinned mesh); "
                    "no node\n",
                    type.m_objectName.c_str(), type.m_scriptPath.c_str(), type.m_resourceType, kStaticMesh,
                    kSkinnedMesh);
        // No node has been allocated on this path, so there is nothing to free.
        return nullptr;
    }
    node->collidable = type.m_collidable;
    node->movable = type.m_movable;
    node->clamped = type.m_clamped;
    node->SetCapsule(type.m_capsule);
    return node;
}

}  // namespace tessel
