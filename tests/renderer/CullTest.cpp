// The scene's cull: which nodes reach the draw lists for a camera, and what it does to their flags.
#include "core/Math/Camera.h"
#include "core/Renderer/Atmosphere.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tessel::RenderNode;

bool Listed(const std::vector<RenderNode*>& list, const RenderNode* node)
{
    return std::find(list.begin(), list.end(), node) != list.end();
}

// A camera at the origin looking down -z, 90 degrees wide and high, near 1, far 100.
class CullTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The angle is pi / 2, so the side planes lie at 45 degrees: at depth d the view reaches
        // from x = -d to x = d, and a node at z = -10 meets the right plane at x = 10.
        camera.SetPerspective(1.5707963f, 1.0f, 1.0f, 100.0f);
        // The point looked at comes first and the eye second.
        camera.LookAt(math::Vector3(0, 0, -1), math::Vector3(0, 0, 0), math::Vector3(0, 1, 0));
        node.SetCapsule(math::Capsule(math::Vector3(0, 0, 0), math::Vector3(0, 1, 0), 0.5f));
        scene.AddNode(&node);
    }

    // Moves the shared node, culls once and tells whether it is missing from the render list. The
    // node stays where it was put and keeps the flag of that cull, so a test can check inView
    // next.
    bool CulledAt(const math::Vector3& position)
    {
        node.SetPosition(position);
        scene.Cull(&camera);
        return !Listed(scene.GetRenderList(), &node);
    }

    math::Camera camera;
    tessel::Scene scene;
    RenderNode node;
};

// What counts is the distance at right angles to a plane. At (10.3, 0, -10) the axis is 0.3 /
// sqrt(2) = 0.21 outside the right plane, less than the radius of 0.5, so the node stays; at x =
// 30 it is 14.1 outside and is dropped.
TEST_F(CullTest, ACapsuleWhollyOutsideTheNearLeftRightOrFarPlaneIsLeftOut)
{
    const struct {
        const char* where;
        math::Vector3 position;
        bool culled;
    } cases[] = {
        {"ahead", {0, 0, -10}, false},
        {"behind the near plane", {0, 0, 2}, true},
        {"left", {-30, 0, -10}, true},
        {"right", {30, 0, -10}, true},
        {"beyond the far plane", {0, 0, -200}, true},
        {"just inside the right plane by its radius", {10.3f, 0, -10}, false},
        {"above the view (the top plane is not tested)", {0, 80, -10}, false},
        {"below the view", {0, -80, -10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(CulledAt(c.position), c.culled);
        EXPECT_EQ(node.inView, !c.culled);
    }
}

// At x = 11 the capsule's axis is 1 / sqrt(2) = 0.71 from the right plane: a radius of 0.5 falls
// short of that, while 0.5 x 3 = 1.5 passes it.
TEST_F(CullTest, TheRadiusGrowsWithTheNodesXScale)
{
    node.SetPosition(math::Vector3(11.0f, 0, -10));  // 1 unit outside the right plane along x
    node.GetTransform().SetScale(math::Vector3(1, 1, 1));
    scene.Cull(&camera);
    EXPECT_FALSE(Listed(scene.GetRenderList(), &node));
    node.GetTransform().SetScale(math::Vector3(3, 1, 1));  // radius 1.5 reaches back in
    scene.Cull(&camera);
    EXPECT_TRUE(Listed(scene.GetRenderList(), &node));
}

TEST_F(CullTest, SpheresAreTestedLikeCapsules)
{
    node.bounds.Set(math::Sphere(math::Vector3(0, 0, 0), 1.0f));
    EXPECT_TRUE(CulledAt(math::Vector3(-30, 0, -10)));
    EXPECT_FALSE(node.inView);
    EXPECT_FALSE(CulledAt(math::Vector3(0, 0, -10)));
}

TEST_F(CullTest, NodesWithOtherBoundsAreAlwaysListedAndKeepTheirInViewFlag)
{
    node.bounds.Set(math::Plane(math::Vector3(0, 1, 0), 0.0f));
    // Set to false by hand, so that a cull writing true for a listed node would show. The position
    // used below, z = 50, is behind the camera, where a capsule would be dropped.
    node.inView = false;
    EXPECT_FALSE(CulledAt(math::Vector3(0, 0, 50)));
    EXPECT_FALSE(node.inView);
    node.bounds.Set(math::Triangle(math::Vector3(0, 0, 0), math::Vector3(1, 0, 0), math::Vector3(0, 1, 0)));
    EXPECT_FALSE(CulledAt(math::Vector3(0, 0, 50)));
    node.bounds.Clear();
    EXPECT_FALSE(CulledAt(math::Vector3(0, 0, 50)));
}

TEST_F(CullTest, SpritesAndBillboardsGoToTheirListsWhereverTheyAre)
{
    tessel::SpriteNode sprite, billboard;
    billboard.kind = RenderNode::kBillboard;
    sprite.SetPosition(math::Vector3(0, 0, 50));  // behind the camera
    billboard.SetPosition(math::Vector3(0, 0, 50));
    // The capsule gives the billboard bounds that would fail behind the camera, so its place in
    // the list shows that they do not decide.
    billboard.SetCapsule(math::Capsule(math::Vector3(0, 0, 0), math::Vector3(0, 1, 0), 0.5f));
    scene.AddNode(&sprite);
    scene.AddNode(&billboard);
    scene.Cull(&camera);
    EXPECT_EQ(scene.GetSpriteList(), std::vector<RenderNode*>{&sprite});
    EXPECT_EQ(scene.GetBillboardList(), std::vector<RenderNode*>{&billboard});
    EXPECT_FALSE(Listed(scene.GetRenderList(), &sprite));
    // Both sprites are locals that end before the fixture's scene does, so the scene has to let go
    // of their addresses first.
    scene.RemoveNode(&sprite);
    scene.RemoveNode(&billboard);
}

TEST_F(CullTest, OnlyRenderableVisibleRenderNodesAreConsideredInListOrder)
{
    RenderNode hidden, unrenderable, second;
    hidden.visible = false;
    unrenderable.renderable = false;
    tessel::Node plain;
    plain.renderable = true;  // a node that cannot draw, even when marked renderable
    for (tessel::Node* n : std::vector<tessel::Node*>{&hidden, &plain, &unrenderable, &second})
        scene.AddNode(n);
    node.SetPosition(math::Vector3(0, 0, -10));
    scene.Cull(&camera);
    EXPECT_EQ(scene.GetRenderList(), (std::vector<RenderNode*>{&node, &second}));
    scene.Cull(&camera);  // the lists are rebuilt, not added to
    EXPECT_EQ(scene.GetRenderList().size(), 2u);
    for (tessel::Node* n : std::vector<tessel::Node*>{&hidden, &plain, &unrenderable, &second})
        scene.RemoveNode(n);
}

TEST_F(CullTest, AnEffectKeepsTheFirstAtmosphereItIsHanded)
{
    tessel::ShaderEffect effect;
    tessel::Atmosphere first, second;
    node.effect = &effect;
    node.usesSceneAtmosphere = true;
    node.SetPosition(math::Vector3(0, 0, -10));
    scene.SetAtmosphere(&first);
    scene.Cull(&camera);
    EXPECT_EQ(effect.GetAtmosphere(), &first);
    // A second scene with its own atmosphere culls a node that shares the effect; the effect
    // already holds the first one, so this cull changes nothing in it.
    tessel::Scene other;
    RenderNode sharing;
    sharing.effect = &effect;
    sharing.usesSceneAtmosphere = true;
    other.AddNode(&sharing);
    other.SetAtmosphere(&second);
    other.Cull(&camera);
    EXPECT_EQ(effect.GetAtmosphere(), &first);
    // The effect is a local of this test while the node belongs to the fixture and lives longer,
    // so the pointer is dropped here.
    node.effect = nullptr;
}

TEST(SpriteNodeTest, AlphaIsKeptWithinZeroAndOne)
{
    tessel::SpriteNode sprite;
    const float cases[][2] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        sprite.SetAlpha(c[0]);
        EXPECT_EQ(sprite.color.a, c[1]) << c[0];
    }
}

TEST(NodeTest, ACollisionKeepsTheFirstColliderUntilTheFlagIsCleared)
{
    tessel::Node node;
    node.OnCollision(4);
    // The second call finds the flag already set, so 9 does not replace 4.
    node.OnCollision(9);
    EXPECT_EQ(node.firstCollider, 4);
    EXPECT_TRUE(node.collided);
}

}  // namespace
