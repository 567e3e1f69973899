// Selection in a screen rectangle: capsules by their projected box (edges included), spheres only when
// wholly inside the volume the rectangle spans.
#include "SceneFixture.h"

#include "core/Math/Camera.h"

#include <cmath>

namespace {

using math::Vector3;

class SelectTest : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        // At the origin looking down -z with a right angle of view: the point (x, y, -d) shows at pixel
        // (300 + 300 x / d, 300 - 300 y / d).
        camera.SetPerspective(1.5707963f, 1.0f, 1.0f, 1000.0f);
        camera.LookAt(Vector3(0, 0, -1), Vector3(0, 0, 0), Vector3(0, 1, 0));
        viewport = math::Viewport(0, 0, 600, 600);
    }
    std::vector<int> Select(float left, float top, float right, float bottom)
    {
        return scene.SelectInRect(Vector3(left, top, 1.0f), Vector3(right, bottom, 1.0f), &camera, viewport);
    }

    math::Camera camera;
    math::Viewport viewport;
};

TEST_F(SelectTest, ACapsuleIsSelectedWhenItsProjectedBoxTouchesTheRectangle)
{
    // Ends at (0, +-1, -10) show at (300, 270) and (300, 330); the radius 0.5 becomes 0.5 * 60 / 2 = 15 pixels,
    // so the box runs from (285, 255) to (315, 345).
    tessel::Node& unit = Add(5, Vector3(0, 0, -10));
    unit.SetCapsule(math::Capsule(Vector3(0, -1, 0), Vector3(0, 1, 0), 0.5f));
    const Vector3 top = math::Vector3Project(Vector3(0, 1, -10), viewport, camera.GetProjection(),
                                             camera.GetViewMatrix(), math::Matrix4());
    const Vector3 bottom = math::Vector3Project(Vector3(0, -1, -10), viewport, camera.GetProjection(),
                                                camera.GetViewMatrix(), math::Matrix4());
    ASSERT_NEAR(top.y, 270.0f, 1e-3f);
    ASSERT_NEAR(bottom.y, 330.0f, 1e-3f);
    const float radius = 0.5f * math::DistBetweenVecs(top, bottom) / 2.0f;
    const float right = top.x + radius, left = top.x - radius, above = top.y - radius, below = bottom.y + radius;
    EXPECT_NEAR(right, 315.0f, 1e-3f);

    const std::vector<int> selected{5}, none{};
    // Touching at each edge, then one step beyond it.
    EXPECT_EQ(Select(right, 0, 600, 600), selected);
    EXPECT_EQ(Select(std::nextafter(right, 1e9f), 0, 600, 600), none);
    EXPECT_EQ(Select(0, 0, left, 600), selected);
    EXPECT_EQ(Select(0, 0, std::nextafter(left, -1e9f), 600), none);
    EXPECT_EQ(Select(0, below, 600, 600), selected);
    EXPECT_EQ(Select(0, std::nextafter(below, 1e9f), 600, 600), none);
    EXPECT_EQ(Select(0, 0, 600, above), selected);
    EXPECT_EQ(Select(0, 0, 600, std::nextafter(above, -1e9f)), none);
    EXPECT_EQ(Select(290, 290, 310, 310), selected);
}

TEST_F(SelectTest, ASphereIsSelectedOnlyWhenWhollyInsideTheRectanglesVolume)
{
    // A sphere of radius 1 at distance 10 covers about 30 pixels around its centre.
    tessel::Node& ball = Add(8, Vector3(0, 0, -10));
    ball.bounds.Set(math::Sphere(Vector3(0, 0, 0), 1.0f));
    const std::vector<int> selected{8}, none{};
    EXPECT_EQ(Select(200, 200, 400, 400), selected);
    EXPECT_EQ(Select(295, 200, 400, 400), none);  // across the left edge
    EXPECT_EQ(Select(200, 200, 305, 400), none);  // across the right edge
    EXPECT_EQ(Select(200, 305, 400, 400), none);  // across the top
    EXPECT_EQ(Select(200, 200, 400, 295), none);  // across the bottom
    EXPECT_EQ(Select(400, 400, 500, 500), none);  // elsewhere
    // Moved right by 3 it shows at x = 390: partly outside a rectangle ending at 400, wholly inside one at 450.
    ball.SetPosition(Vector3(3, 0, -10));
    EXPECT_EQ(Select(200, 200, 400, 400), none);
    EXPECT_EQ(Select(200, 200, 450, 400), selected);
    // The radius grows with the x scale.
    ball.GetTransform().SetScale(Vector3(2, 1, 1));
    EXPECT_EQ(Select(200, 200, 450, 400), none);
}

TEST_F(SelectTest, OnlyPickableCapsulesAndSpheresAreSelectedInListOrder)
{
    for (int id = 1; id <= 5; ++id) {
        tessel::Node& node = Add(id, Vector3(static_cast<float>(id - 3), 0, -10));
        if (id == 2)
            node.bounds.Set(math::OrientedRect(Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0), 1, 1, 1));
        else if (id == 4)
            node.bounds.Set(math::Sphere(Vector3(), 0.3f));
        else if (id != 3)
            node.SetCapsule(math::Capsule(Vector3(), Vector3(0, 1, 0), 0.3f));
    }
    EXPECT_EQ(Select(0, 0, 600, 600), (std::vector<int>{1, 4, 5}));
    nodes[0]->pickable = false;
    EXPECT_EQ(Select(0, 0, 600, 600), (std::vector<int>{4, 5}));
    EXPECT_TRUE(scene.SelectInRect(Vector3(0, 0, 1), Vector3(600, 600, 1), nullptr, viewport).empty());
}

}  // namespace
