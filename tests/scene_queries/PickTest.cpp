// Ray picks of nodes by their bounds, and of the ground through the terrain's tree.
#include "SceneFixture.h"
#include "support/TerrainFixture.h"

#include "core/Renderer/TerrainNode.h"

namespace {

using math::Vector3;

class PickTest : public scenetest::SceneFixture {};

TEST_F(PickTest, TheNearestNodeComesFirst)
{
    Unit(1, Vector3(0, 0, 20));
    Unit(2, Vector3(0, 0, 5));
    Unit(3, Vector3(10, 0, 10));  // beside the ray
    const math::Ray ray(Vector3(0, 1, -10), Vector3(0, 0, 1));
    EXPECT_EQ(scene.PickNodes(ray, ray.origin), (std::vector<int>{2, 1}));
    // Distances are measured from the point given, not from the ray's origin.
    EXPECT_EQ(scene.PickNodes(ray, Vector3(0, 1, 30)), (std::vector<int>{1, 2}));
}

TEST_F(PickTest, ACapsuleOffsetFromItsNodeIsPickedAtTheOffset)
{
    tessel::Node& node = Add(7, Vector3(10, 0, 0));
    node.SetCapsule(math::Capsule(Vector3(0, 0, 5), Vector3(0, 2, 5), 0.5f));
    // Rotation does not turn a capsule for picking: its offset follows the position only.
    node.GetTransform().RotateY(1.5707963f);
    EXPECT_EQ(scene.PickNodes(math::Ray(Vector3(-10, 1, 5), Vector3(1, 0, 0)), Vector3()), (std::vector<int>{7}));
    EXPECT_TRUE(scene.PickNodes(math::Ray(Vector3(-10, 1, 0), Vector3(1, 0, 0)), Vector3()).empty());
}

TEST_F(PickTest, SpheresPlanesAndTrianglesArePickedInTheWorld)
{
    tessel::Node& sphere = Add(1, Vector3(0, 0, 10));
    sphere.bounds.Set(math::Sphere(Vector3(0, 0, 0), 1.0f));
    sphere.GetTransform().SetScale(Vector3(3, 1, 1));  // the radius grows by the x scale
    tessel::Node& plane = Add(2, Vector3(100, 100, 100));
    plane.bounds.Set(math::Plane(Vector3(0, 0, -1), -30.0f));  // z = 30, in world coordinates
    tessel::Node& triangle = Add(3, Vector3(0, 0, 20));
    triangle.bounds.Set(math::Triangle(Vector3(-5, -5, 0), Vector3(5, -5, 0), Vector3(0, 5, 0)));
    const math::Ray ray(Vector3(0, 2.5f, -10), Vector3(0, 0, 1));
    EXPECT_EQ(scene.PickNodes(ray, ray.origin), (std::vector<int>{1, 3, 2}));
}

TEST_F(PickTest, NodesWithoutBoundsWithRectanglesOrNotPickableAreNeverPicked)
{
    Add(1, Vector3(0, 0, 5));
    tessel::Node& rect = Add(2, Vector3(0, 0, 6));
    rect.bounds.Set(math::OrientedRect(Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0), 5, 5, 1));
    Unit(3, Vector3(0, 0, 7)).pickable = false;
    Unit(4, Vector3(0, 0, 8));
    const math::Ray ray(Vector3(0, 1, -10), Vector3(0, 0, 1));
    EXPECT_EQ(scene.PickNodes(ray, ray.origin), (std::vector<int>{4}));
}

class GroundPickTest : public testsupport::TerrainFixture {
protected:
    tessel::Scene scene;
};

TEST_F(GroundPickTest, ARayOverANearSlopeAndAFarHillFindsTheNearPoint)
{
    tessel::Terrain terrain;
    auto root = std::make_unique<math::TriangleTreeNode>();
    root->bounds = math::Sphere(Vector3(0, 0, 20), 50.0f);
    // The far hill is listed first.
    root->triangles = {math::Triangle(Vector3(-5, -5, 30), Vector3(0, 5, 32), Vector3(5, -5, 30)),
                       math::Triangle(Vector3(-5, -5, 10), Vector3(0, 5, 12), Vector3(5, -5, 10))};
    terrain.SetTree(std::move(root));
    tessel::TerrainNode ground(&terrain);
    const math::Ray ray(Vector3(0, 0, 0), Vector3(0, 0, 1));
    Vector3 out;
    EXPECT_FALSE(scene.PickGround(ray, ray.origin, out));
    scene.SetTerrain(&ground);
    ASSERT_TRUE(scene.PickGround(ray, ray.origin, out));
    EXPECT_NEAR(out.z, 11.0f, 1e-4f);
    // From beyond the hill the hill is nearer.
    ASSERT_TRUE(scene.PickGround(ray, Vector3(0, 0, 40), out));
    EXPECT_NEAR(out.z, 31.0f, 1e-4f);
    EXPECT_FALSE(scene.PickGround(math::Ray(Vector3(20, 0, 0), Vector3(0, 0, 1)), Vector3(), out));
}

TEST_F(GroundPickTest, APickRayFromAboveFindsTheGroundUnderIt)
{
    auto terrain = MakeTerrain(64, 64, [](uint32_t gx, uint32_t gz) { return uint8_t(gx + 2 * gz); }, 60.0f, 4.0f,
                               4.0f);
    tessel::TerrainNode ground(terrain.get());
    scene.SetTerrain(&ground);
    const Vector3 eye(-40, 150, -90), target(10, 0, 20);
    const math::Ray ray(eye, math::Vector3Normalize(target - eye));
    Vector3 out;
    ASSERT_TRUE(scene.PickGround(ray, eye, out));
    // The point lies on the ray and on the ground a clamped node finds there.
    EXPECT_NEAR(math::Vector3Length(math::Vector3Cross(out - eye, ray.direction)), 0.0f, 1e-2f);
    tessel::Node probe;
    probe.SetCapsule(math::Capsule(Vector3(), Vector3(0, 1, 0), 0.1f));
    probe.SetPosition(out);
    ASSERT_TRUE(terrain->ClampNode(probe));
    EXPECT_NEAR(probe.GetPosition().y, out.y, 1e-2f);
    // The grid's plane at this slope: byte gx + 2 gz, 60 / 255 per byte, 4 units per step.
    const float gx = out.x / 4.00002f + 32.0f, gz = out.z / 4.00002f + 32.0f;
    EXPECT_NEAR(out.y, (gx + 2.0f * gz) * 60.0f / 255.0f, 1e-2f);
    scene.SetTerrain(nullptr);
}

}  // namespace
