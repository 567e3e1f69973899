// Scene::Cull: sorting the scene's nodes into the draw lists of one frame (kept apart from the scene's other
// passes, which are the collision and picking code's).
#include "core/Math/Camera.h"
#include "core/Math/FrustumPlanes.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/Scene.h"

#include <initializer_list>

namespace tessel {

namespace {

// Only these four planes are tested: a node above or below the view is still drawn.
constexpr math::FrustumPlane kTestedPlanes[] = {math::FRUSTUM_NEAR, math::FRUSTUM_LEFT, math::FRUSTUM_RIGHT,
                                                math::FRUSTUM_FAR};

// The capsule in world coordinates: both ends through the node's world matrix, the radius times its x scale.
math::Capsule WorldCapsule(RenderNode& node, const math::Capsule& local)
{
    const math::Matrix4& world = node.GetTransform().GetWorldMatrix();
    return math::Capsule(math::Vector3TransformCoord(local.p0, world), math::Vector3TransformCoord(local.p1, world),
                         local.radius * node.GetTransform().GetScale().x);
}

// The sphere in world coordinates: the centre through the node's world matrix, the radius times its x scale.
math::Sphere WorldSphere(RenderNode& node, const math::Sphere& local)
{
    return math::Sphere(math::Vector3TransformCoord(local.center, node.GetTransform().GetWorldMatrix()),
                        local.radius * node.GetTransform().GetScale().x);
}

bool CapsuleInView(const math::Capsule& capsule, const math::Plane planes[6])
{
    for (math::FrustumPlane plane : kTestedPlanes)
        if (math::CapsuleOutsidePlane(capsule, planes[plane]))
            return false;
    return true;
}

bool SphereInView(const math::Sphere& sphere, const math::Plane planes[6])
{
    for (math::FrustumPlane plane : kTestedPlanes)
        if (math::SphereOutsidePlane(sphere, planes[plane]))
            return false;
    return true;
}

}  // namespace

void Scene::Cull(math::Camera* camera)
{
    m_renderList.clear();
    m_spriteList.clear();
    m_billboardList.clear();
    math::Plane planes[6];
    if (camera != nullptr)
        math::ExtractFrustumPlanes(math::Matrix4Multiply(camera->GetViewMatrix(), camera->GetProjection()), planes);
    for (Node* listed : m_nodes) {
        RenderNode* node = listed->AsRenderNode();
        if (node == nullptr || !node->renderable || !node->visible)
            continue;
        if (node->usesSceneAtmosphere && m_atmosphere != nullptr && node->effect != nullptr &&
            node->effect->GetAtmosphere() == nullptr)
            node->effect->SetAtmosphere(m_atmosphere);
        node->OnCull(camera);
        if (node->kind == RenderNode::kScreenSprite) {
            m_spriteList.push_back(node);
            continue;
        }
        if (node->kind == RenderNode::kBillboard) {
            m_billboardList.push_back(node);
            continue;
        }
        if (camera != nullptr) {
            const math::Capsule* capsule = node->bounds.Get<math::Capsule>();
            const math::Sphere* sphere = node->bounds.Get<math::Sphere>();
            if (capsule != nullptr)
                node->inView = CapsuleInView(WorldCapsule(*node, *capsule), planes);
            else if (sphere != nullptr)
                node->inView = SphereInView(WorldSphere(*node, *sphere), planes);
            if ((capsule != nullptr || sphere != nullptr) && !node->inView)
                continue;
        }
        m_renderList.push_back(node);
    }
}

}  // namespace tessel
