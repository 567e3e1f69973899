/*
 * Owns one scene node and ties its resources and its place in the scene to its own lifetime. The
 * constructor loads the mesh, and the material if there is a renderer, then adds the node; the
 * destructor undoes this in reverse. The scene is held as a plain pointer, so a scene that was
 * given must outlive this object.
 */
#include "gravelmarch/Game/SceneModel.h"

#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"

namespace {
// The ground is found straight under the node's origin.
const math::Capsule kGroundProbe(math::Vector3(), math::Vector3(0.0f, 1.0f, 0.0f), 0.1f);
}  // namespace

SceneModel::SceneModel(const char* meshName, const char* materialName, tessel::Scene* scene)
    : m_node(std::make_unique<tessel::ModelNode>(false)), m_scene(scene)
{
    tessel::ResourceManager& resources = tessel::Singleton<tessel::ResourceManager>::Instance();
    m_node->staticMesh = resources.Get<tessel::StaticMesh>(meshName, true);
    // Effects are made on the renderer's device.
    if (resources.GetRenderer() != nullptr)
        m_node->effect = resources.Get<tessel::ShaderEffect>(materialName, false);
    m_node->pickable = false;
    if (m_scene != nullptr)
        m_scene->AddNode(m_node.get());
}

SceneModel::~SceneModel()
{
    // The node leaves the scene before it is freed, or the scene would keep a dangling pointer.
    if (m_scene != nullptr)
        m_scene->RemoveNode(m_node.get());
    // At program exit the resource manager may already be gone, and then there is nothing to give
    // the resources back to.
    if (!tessel::Singleton<tessel::ResourceManager>::Exists())
        return;
    m_node->ReleaseResources();
    tessel::Singleton<tessel::ResourceManager>::Instance().Release(m_node->effect);
}

void SceneModel::ClampToGround()
{
    if (m_scene == nullptr)
        return;
    // The probe reaches from the node's origin to one unit above it, with a radius of 0.1.
    m_node->SetCapsule(kGroundProbe);
    m_scene->ClampNode(m_node.get());
}
