/*
 * Keeps a separate gun mesh on a unit's arm by placing its node from two bones each time Follow is
 * called. The constructor fetches the bone matrix pointers once and Follow reads through them, so
 * the controller's matrices must outlive the gun. If either bone is absent, the node is left where
 * it is.
 */
#include "gravelmarch/Game/GunnerGun.h"

#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"

namespace {

math::Vector3 TranslationOf(const math::Matrix4& m) { return math::Vector3(m.m[3][0], m.m[3][1], m.m[3][2]); }

}  // namespace

GunnerGun::GunnerGun(const tessel::AnimatedMeshInstance& controller)
    : m_node(new tessel::ModelNode(false)), m_wrist(controller.GetBoneMatrix("ltWrist")),
      m_elbow(controller.GetBoneMatrix("ltElbow"))
{
    m_node->staticMesh = tessel::Singleton<tessel::ResourceManager>::Instance().Get<tessel::StaticMesh>(kMesh, true);
    m_node->renderable = true;
}

GunnerGun::~GunnerGun()
{
    m_node->ReleaseResources();
    delete m_node;
}

void GunnerGun::Follow(const math::Matrix4& unitWorld, const math::Vector3& unitUp)
{
    if (m_wrist == nullptr || m_elbow == nullptr)
        return;
    // The translation sits in the fourth row, so the bone matrix goes on the left and the unit's
    // world matrix is applied after it.
    const math::Vector3 wrist = TranslationOf(math::Matrix4Multiply(*m_wrist, unitWorld));
    const math::Vector3 elbow = TranslationOf(math::Matrix4Multiply(*m_elbow, unitWorld));
    math::Transform& transform = m_node->GetTransform();
    transform.SetPosition(wrist);
    transform.SetLook(wrist - elbow);  // the transform makes its axes orthonormal again
    transform.SetRight(unitUp);
}
