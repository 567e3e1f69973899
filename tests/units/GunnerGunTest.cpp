// The robot gunner's gun: none on the authority; on a client it is the shared gun mesh, placed each frame at the
// left wrist of the gunner's own skinned mesh, pointing from the elbow through the wrist.
#include "UnitsFixture.h"

#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/GunnerGun.h"
#include "gravelmarch/Game/RobotGunner.h"
#include "platform/gfx/Device.h"

#include <gtest/gtest.h>

namespace {

using math::Vector3;

// The resource manager is a singleton that outlives each test, so the device and media path set
// here must be undone afterwards. The Null backend lets meshes load without a real graphics
// device.
class GunnerGunTest : public UnitsFixture {
protected:
    void SetUp() override
    {
        UnitsFixture::SetUp();
        device = platform::gfx::Device::Create(platform::gfx::BackendKind::Null, nullptr,
                                               platform::gfx::PresentParams());
        savedPath = Resources().GetMediaPath();
        Resources().SetMediaPath(std::string(GM_RUN_DIR) + "/Media/");
        Resources().SetDevice(device.get());
    }
    void TearDown() override
    {
        // Resources go first, while the device they were made with is still set and alive; the
        // device itself is destroyed later, with the fixture's members.
        Resources().ReleaseAll();
        Resources().SetDevice(nullptr);
        Resources().SetMediaPath(savedPath);
        UnitsFixture::TearDown();
    }
    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }

    std::unique_ptr<platform::gfx::Device> device;
    std::string savedPath;
};

TEST_F(GunnerGunTest, OnTheAuthorityAGunnerCarriesNoGun)
{
    // Counted before the gunner is added, so a gun node created along with it would show up as a
    // second new node.
    const size_t before = GetScene().GetNodes().size();
    auto* gunner = dynamic_cast<RobotGunner*>(AddTyped("ROBOT_GUNNER", 0, Vector3(1, 0, 1)));
    ASSERT_NE(gunner, nullptr);
    EXPECT_EQ(gunner->GetGun(), nullptr);
    EXPECT_EQ(GetScene().GetNodes().size(), before + 1) << "only the unit's own node";
}

TEST_F(GunnerGunTest, TheGunSitsAtTheWristAndPointsAlongTheForearm)
{
    auto* mesh = Resources().Get<tessel::AnimatedMesh>("robot_gunner.x", true);
    ASSERT_NE(mesh, nullptr);
    tessel::AnimatedMeshInstance hands;
    // The instance is declared before the gun that is built on it, so it is destroyed after the
    // gun.
    ASSERT_TRUE(hands.Init(mesh));
    // Plays 0.3 s into an animation so that the bones are read from a running pose.
    hands.PlayAnimation(1);
    hands.Update(0.3);
    GunnerGun gun(hands);
    ASSERT_NE(gun.Node()->staticMesh, nullptr) << "the gun mesh is the media's robot_ranged_gun.x";
    EXPECT_EQ(gun.Node()->staticMesh->GetName(), std::string(GM_RUN_DIR) + "/Media/robot_ranged_gun.x");
    // The unit stands at (10, 0, 5), turned a quarter to its left.
    const math::Matrix4 world =
        math::Matrix4Multiply(math::Matrix4RotationY(1.5707963f), math::Matrix4Translation(10, 0, 5));
    gun.Follow(world, Vector3(0, 1, 0));
    // The bone matrix comes first and the world matrix second, since vectors are rows here.
    // Transforming the zero vector gives the joint's own place in the world, which is also why the
    // checks below read the translation from row 3.
    const Vector3 wrist = math::Vector3TransformCoord(Vector3(), math::Matrix4Multiply(*hands.GetBoneMatrix("ltWrist"), world));
    const Vector3 elbow = math::Vector3TransformCoord(Vector3(), math::Matrix4Multiply(*hands.GetBoneMatrix("ltElbow"), world));
    math::Transform& placed = gun.Node()->GetTransform();
    const math::Matrix4& matrix = placed.GetWorldMatrix();
    EXPECT_NEAR(matrix.m[3][0], wrist.x, 1e-4f);
    EXPECT_NEAR(matrix.m[3][1], wrist.y, 1e-4f);
    EXPECT_NEAR(matrix.m[3][2], wrist.z, 1e-4f);
    const Vector3 forearm = math::Vector3Normalize(wrist - elbow);
    const Vector3 look = math::Vector3Normalize(placed.GetLook());
    // Both vectors have unit length, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees.
    EXPECT_GT(math::Vector3DotProduct(look, forearm), 0.999f);
}

TEST_F(GunnerGunTest, WithoutTheHandBonesTheGunStaysPut)
{
    // Never given a mesh through Init, so it has no wrist or elbow to offer. Follow must then
    // leave the node at the origin and not move it to the unit's (3, 4, 5).
    tessel::AnimatedMeshInstance timingOnly;
    GunnerGun gun(timingOnly);
    gun.Follow(math::Matrix4Translation(3, 4, 5), Vector3(0, 1, 0));
    EXPECT_EQ(gun.Node()->GetPosition(), Vector3());
}

}  // namespace
