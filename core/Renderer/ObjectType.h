#pragma once
// One object type of the catalogue, as its type script describes it: the mesh, the material the node is drawn
// with, the collision capsule and the flags the scene reads. The render-node factory keeps one record per type
// script and builds nodes from it.
//
// A type script sets every one of these globals:
//   objectName = "DeadTree"            resourceType = 2 (static mesh) or 3 (skinned mesh)
//   objectType = 8 (its line in _objectTypes.dat)                      unitEditorVersion = 1.0
//   isCollidable, isMovable, isClamped = true or false
//   resourceName1 = "dead_tree.x" (under the media path; "[Not Set]" for none), resourceName2, resourceName3
//   shaderFileName = "..."             luaFileName = "deadTree.lua" (the material, less its last four letters)
//   ambient, diffuse, specular = Vector4(...)       specularPower = 8
//   texture1, texture2, texture3 = "..."
//   capsuleP0, capsuleP1 = Vector3(...)              capsuleR = 1.0
#include "core/Math/Capsule.h"
#include "core/Math/Vector4.h"

#include <string>

namespace tessel {

class RenderNode;
class ScriptKeys;

class ObjectType {
public:
    static constexpr int kStaticMesh = 2;
    static constexpr int kSkinnedMesh = 3;
    // A resource name that names nothing.
    static constexpr const char* kNotSet = "[Not Set]";

    // Runs the type script and copies its globals into this record. Every global is cleared before the script
    // runs and again after it is read, so a script that leaves one out is caught instead of taking the value
    // the script before it set. False, with the script and the keys on standard output, when the script fails
    // or a global is missing or of another type; the record then holds what could be read.
    bool ReadFromLua(const std::string& path);

    // A new node of the type (owned by the caller). Without a model a plain node with the type's flags and
    // capsule; with one a mesh node with the mesh, the material's effect and the scene's atmosphere. Null, with
    // the type named on standard output, for a model of a resource type that is neither mesh kind.
    static RenderNode* CreateRenderNode(const ObjectType& type, bool withModel);

    // The effect a material script file names: the name less its last four characters (".lua"), or the whole
    // name when it is shorter.
    static std::string EffectName(const std::string& luaFileName);

    const std::string& GetScriptPath() const { return m_scriptPath; }
    const std::string& GetObjectName() const { return m_objectName; }
    // Index 0 to 2; any other index gives an empty name.
    std::string GetResourceName(int index) const;
    const std::string& GetLuaFileName() const { return m_luaFileName; }
    const math::Capsule& GetCapsule() const { return m_capsule; }
    int GetResourceType() const { return m_resourceType; }
    int GetTypeIndex() const { return m_typeIndex; }
    bool IsCollidable() const { return m_collidable; }
    bool IsMovable() const { return m_movable; }
    bool IsClamped() const { return m_clamped; }

private:
    void VisitKeys(ScriptKeys& keys);

    std::string m_scriptPath;
    int m_resourceType = 0;
    int m_typeIndex = 0;
    float m_editorVersion = 0.0f;
    std::string m_objectName;
    bool m_collidable = false;
    bool m_movable = false;
    bool m_clamped = false;
    math::Capsule m_capsule;
    std::string m_resourceNames[3];
    std::string m_shaderFileName;
    std::string m_luaFileName;
    math::Vector4 m_ambient;
    math::Vector4 m_diffuse;
    math::Vector4 m_specular;
    float m_specularPower = 0.0f;
    std::string m_textures[3];
};

}  // namespace tessel
