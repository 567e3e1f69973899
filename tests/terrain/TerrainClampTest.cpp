// Setting nodes onto the ground, by hand-computed heights on a small height map, through the terrain and the scene.
#include "support/TerrainFixture.h"

#include "core/Renderer/Node.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/TerrainNode.h"

namespace {

class TerrainClampTest : public testsupport::TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        // The cell at grid (20, 10) has corners 10 at (20, 10), 40 at (20, 11), 20 at (21, 10) and 70 at (21, 11);
        // the height scale of 255 makes a byte its height.
        terrain = MakeTerrain(32, 32, [](uint32_t gx, uint32_t gz) -> uint8_t {
            if (gx == 20 && gz == 10) return 10;
            if (gx == 20 && gz == 11) return 40;
            if (gx == 21 && gz == 10) return 20;
            if (gx == 21 && gz == 11) return 70;
            return 0;
        }, 255.0f, 2.0f, 3.0f);
        node.SetCapsule(math::Capsule(math::Vector3(0, 0, 0), math::Vector3(0, 2, 0), 0.5f));
        node.SetClampOffset(0.3f);
    }

    // The world point at a fraction (dx, dz) into the cell, on the collision triangles' scale.
    static math::Vector3 InCell(float dx, float dz, float y)
    {
        return math::Vector3((20.0f + dx - 16.0f) * 2.00002f, y, (10.0f + dz - 16.0f) * 3.00002f);
    }

    std::unique_ptr<tessel::Terrain> terrain;
    tessel::Node node;
};

TEST_F(TerrainClampTest, ANodeOnTheFirstTriangleOfACellTakesItsHeightAndNormal)
{
    // First triangle: corners (20, 10), (20, 11), (21, 10). At a quarter along x and z:
    // 10 + (20 - 10) / 4 + (40 - 10) / 4 = 20.
    node.SetPosition(InCell(0.25f, 0.25f, 7.0f));
    ASSERT_TRUE(terrain->ClampNode(node));
    const math::Vector3 p = node.GetPosition();
    EXPECT_NEAR(p.y, 20.3f, 1e-3f);
    EXPECT_EQ(p.x, InCell(0.25f, 0.25f, 0).x);
    EXPECT_EQ(p.z, InCell(0.25f, 0.25f, 0).z);
    EXPECT_TRUE(node.GetTransform().IsDirty());
    // (b - a) x (c - a) with b - a = (0, 30, 3.00002) and c - a = (2.00002, 10, 0), not normalised.
    EXPECT_NEAR(node.groundNormal.x, -30.0002f, 1e-3f);
    EXPECT_NEAR(node.groundNormal.y, 6.0001f, 1e-3f);
    EXPECT_NEAR(node.groundNormal.z, -60.0006f, 1e-3f);
}

TEST_F(TerrainClampTest, ANodeOnTheSecondTriangleOfACellTakesItsHeightAndNormal)
{
    // Second triangle: corners (21, 11), (21, 10), (20, 11). At three quarters along x and z:
    // 70 + (40 - 70) / 4 + (20 - 70) / 4 = 50.
    node.SetPosition(InCell(0.75f, 0.75f, -3.0f));
    ASSERT_TRUE(terrain->ClampNode(node));
    EXPECT_NEAR(node.GetPosition().y, 50.3f, 1e-3f);
    // b - a = (0, -50, -3.00002), c - a = (-2.00002, -30, 0).
    EXPECT_NEAR(node.groundNormal.x, -90.0006f, 1e-3f);
    EXPECT_NEAR(node.groundNormal.y, 6.0001f, 1e-3f);
    EXPECT_NEAR(node.groundNormal.z, -100.001f, 1e-3f);
}

TEST_F(TerrainClampTest, NodesExactlyOnCornersAndEdgesOfTrianglesFindTheGround)
{
    const struct {
        float dx, dz, height;
    } cases[] = {
        {0.0f, 0.0f, 10.0f},   // a corner six triangles share
        {1.0f, 1.0f, 70.0f},
        {1.0f, 0.0f, 20.0f},
        {0.5f, 0.5f, 30.0f},   // the middle of the diagonal between (20, 11) and (21, 10)
        {0.0f, 0.5f, 25.0f},   // an edge along z
        {-4.0f, -10.0f, 0.0f}, // grid (16, 0), where world x is exactly 0
    };
    for (const auto& c : cases) {
        node.SetPosition(InCell(c.dx, c.dz, 500.0f));
        EXPECT_TRUE(terrain->ClampNode(node)) << c.dx << ", " << c.dz;
        EXPECT_NEAR(node.GetPosition().y, c.height + 0.3f, 1e-3f) << c.dx << ", " << c.dz;
    }
}

TEST_F(TerrainClampTest, TheCapsuleEndsGoThroughTheNodesWholeTransform)
{
    // A capsule leaning towards +x, on a node turned half a circle: its top end lands over the cell.
    node.SetCapsule(math::Capsule(math::Vector3(0, 0, 0), math::Vector3(-1.0f, 2, 0), 0.5f));
    node.GetTransform().RotateY(3.14159265f);
    node.SetPosition(InCell(0.25f, 0.25f, 0.0f) - math::Vector3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(terrain->ClampNode(node));
    EXPECT_NEAR(node.GetPosition().y, 20.3f, 1e-2f);
}

TEST_F(TerrainClampTest, NodesWithoutCapsulesOrOffTheGroundStayWhereTheyAre)
{
    tessel::Node sphere;
    sphere.bounds.Set(math::Sphere(math::Vector3(), 1.0f));
    sphere.SetPosition(InCell(0.5f, 0.5f, 9.0f));
    EXPECT_FALSE(terrain->ClampNode(sphere));
    EXPECT_EQ(sphere.GetPosition().y, 9.0f);

    tessel::Node none;
    EXPECT_FALSE(terrain->ClampNode(none));

    node.SetPosition(math::Vector3(500.0f, 9.0f, 0.0f));
    node.groundNormal = math::Vector3(0, 1, 0);
    EXPECT_FALSE(terrain->ClampNode(node));
    EXPECT_EQ(node.GetPosition(), math::Vector3(500.0f, 9.0f, 0.0f));
    EXPECT_EQ(node.groundNormal, math::Vector3(0, 1, 0));
}

TEST_F(TerrainClampTest, TheSceneClampsItsClampedNodesOntoItsTerrain)
{
    tessel::Scene scene;
    tessel::Node loose;
    loose.SetCapsule(math::Capsule(math::Vector3(), math::Vector3(0, 2, 0), 0.5f));
    node.clamped = true;
    node.SetPosition(InCell(0.25f, 0.25f, 100.0f));
    loose.SetPosition(InCell(0.25f, 0.25f, 100.0f));
    scene.AddNode(&node);
    scene.AddNode(&loose);

    scene.ClampAllNodes();
    EXPECT_FALSE(scene.ClampNode(&loose));
    EXPECT_EQ(node.GetPosition().y, 100.0f);

    tessel::TerrainNode ground(terrain.get());
    EXPECT_EQ(ground.kind, 7);
    scene.SetTerrain(&ground);
    EXPECT_EQ(scene.GetTerrain(), terrain.get());
    scene.ClampAllNodes();
    EXPECT_NEAR(node.GetPosition().y, 20.3f, 1e-3f);
    EXPECT_EQ(loose.GetPosition().y, 100.0f);
    EXPECT_TRUE(scene.ClampNode(&loose));
    EXPECT_NEAR(loose.GetPosition().y, 20.0f, 1e-3f);

    scene.SetTerrain(nullptr);
    EXPECT_FALSE(scene.ClampNode(&loose));
    scene.RemoveNode(&node);
    scene.RemoveNode(&loose);
}

}  // namespace
