// Collision resolution over the occupancy grid: the weights rule, shared ids, static geometry, and nodes
// outside the grid.
#include "SceneFixture.h"

#include "core/Math/Intersection.h"
#include "core/Renderer/OccupancyGrid.h"

#include <random>

namespace {

using math::Vector3;

class CollisionTest : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        grid.Init(-1280.0f, -1280.0f, 1280.0f, 1280.0f, 10.0f);
        scene.SetOccupancyGrid(&grid);
    }

    // A collidable unit of the weight given.
    tessel::Node& Mover(int id, const Vector3& position, float weight = 1.0f)
    {
        tessel::Node& node = Unit(id, position);
        node.collidable = true;
        node.SetWeight(weight);
        return node;
    }

    tessel::Node& Solid(int id, const Vector3& position)
    {
        tessel::Node& node = Add(id, position);
        node.collidable = true;
        return node;
    }

    // One frame of the world: refile every node, then resolve.
    void Frame()
    {
        grid.Clear();
        for (auto& node : nodes)
            grid.Insert(node.get());
        scene.ResolveCollisions();
    }

    tessel::OccupancyGrid grid;
};

// Pairs far apart on the ground are passed over before the exact tests; whatever their shape, size and
// scale (a negative one too), a pair meets exactly when their bounding spheres overlap and the capsules
// intersect, as the resolver's exact tests decide.
TEST_F(CollisionTest, CapsulesMeetExactlyWhenTheyTouchWhateverTheirShape)
{
    std::mt19937 random(16);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    int met = 0, apart = 0;
    for (int i = 0; i < 4000; ++i) {
        auto shape = [&] {
            const math::Vector3 p0(uniform(-2, 2), uniform(-1, 1), uniform(-2, 2));
            const math::Vector3 axis(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3));
            return math::Capsule(p0, p0 + axis * (i % 5 == 0 ? 0.0f : 1.0f), uniform(0.05f, 2.0f));
        };
        const math::Capsule shapeA = shape(), shapeB = shape();
        const float scaleA = i % 7 == 0 ? -uniform(0.5f, 2.0f) : uniform(0.5f, 2.0f);
        const float scaleB = uniform(0.5f, 2.0f);
        tessel::Node& a = Mover(1, Vector3(100, 0, 100));
        a.SetCapsule(shapeA);
        a.GetTransform().SetScale(Vector3(scaleA, scaleA, scaleA));
        // The other stands about where the two would just touch, give or take a little.
        const math::Vector3 direction = math::Vector3Normalize(Vector3(uniform(-1, 1), uniform(-0.2f, 0.2f), uniform(-1, 1)));
        const float distance = uniform(0.0f, 1.2f) * (4.0f + std::fabs(scaleA) * 2.0f + scaleB * 2.0f);
        tessel::Node& b = Mover(2, a.GetPosition() + direction * distance);
        b.SetCapsule(shapeB);
        b.GetTransform().SetScale(Vector3(scaleB, scaleB, scaleB));
        auto placed = [](const tessel::Node& node, const math::Capsule& c) {
            return math::Capsule(c.p0 + node.GetPosition(), c.p1 + node.GetPosition(),
                                 c.radius * node.GetTransform().GetScale().x);
        };
        auto spheresOverlap = [](const math::Capsule& p, const math::Capsule& q) {
            const float reach = 0.5f * math::DistBetweenVecs(p.p0, p.p1) + p.radius +
                                0.5f * math::DistBetweenVecs(q.p0, q.p1) + q.radius;
            return math::Vector3DistanceSquared((p.p0 + p.p1) * 0.5f, (q.p0 + q.p1) * 0.5f) <= reach * reach;
        };
        const math::Capsule placedA = placed(a, shapeA), placedB = placed(b, shapeB);
        math::Vector3 normal;
        float depth = 0.0f;
        const bool touching =
            spheresOverlap(placedA, placedB) && math::IntersectCapsuleCapsule(placedA, placedB, normal, depth);
        Frame();
        EXPECT_EQ(a.firstCollider == 2, touching) << "case " << i;
        (touching ? met : apart) += 1;
        RemoveAll();
    }
    // Both kinds of pair were tried, many of each.
    EXPECT_GT(met, 500);
    EXPECT_GT(apart, 500);
}

// A capsule may stand far from its node's position; such a node is still met where its capsule is, in its
// turn among a node's neighbours: here before a third node, so that it is the first one met.
TEST_F(CollisionTest, ACapsuleFarFromItsNodesPositionIsMetInItsTurn)
{
    tessel::Node& a = Mover(1, Vector3(100, 0, 100));
    tessel::Node& b = Mover(2, Vector3(100, 0, 118.5f));
    b.SetCapsule(math::Capsule(Vector3(0, 0, -17), Vector3(0, 2, -17), 1.0f));  // its capsule stands at z 101.5
    tessel::Node& c = Mover(3, Vector3(101.8f, 0, 100));
    for (int i = 0; i < 30; ++i)
        Mover(10 + i, Vector3(60.0f + 3.0f * i, 0, 60));  // others on the grid, none near
    Frame();
    EXPECT_EQ(a.firstCollider, 2);
    EXPECT_EQ(b.firstCollider, 1);
    EXPECT_EQ(c.firstCollider, 1);
}

TEST_F(CollisionTest, EqualWeightsShareTheDepth)
{
    // Radii 1 and 1 with axes 1.8 apart overlap by 0.2.
    tessel::Node& a = Mover(1, Vector3(0, 0, 0));
    tessel::Node& b = Mover(2, Vector3(1.8f, 0, 0));
    Frame();
    EXPECT_NEAR(a.GetPosition().x, -0.1f, 1e-5f);
    EXPECT_NEAR(b.GetPosition().x, 1.9f, 1e-5f);
    EXPECT_EQ(a.GetPosition().y, 0.0f);
    EXPECT_EQ(a.firstCollider, 2);
    EXPECT_EQ(b.firstCollider, 1);
    EXPECT_TRUE(a.GetTransform().IsDirty());
}

TEST_F(CollisionTest, TheLighterNodeYieldsTheWholeDepth)
{
    const struct {
        float weightA, weightB;
        float expectA, expectB;
    } cases[] = {{1.0f, 5.0f, -0.2f, 1.8f}, {5.0f, 1.0f, 0.0f, 2.0f}, {0.0f, 0.5f, -0.2f, 1.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.weightA) + " against " + std::to_string(c.weightB));
        tessel::Node& a = Mover(1, Vector3(0, 0, 0), c.weightA);
        tessel::Node& b = Mover(2, Vector3(1.8f, 0, 0), c.weightB);
        Frame();
        EXPECT_NEAR(a.GetPosition().x, c.expectA, 1e-5f);
        EXPECT_NEAR(b.GetPosition().x, c.expectB, 1e-5f);
        RemoveAll();
    }
}

TEST_F(CollisionTest, CoincidentAxesPushAlongXFromBothSides)
{
    // The first test moves them 0.5 each along (1, 0, 0); the same pair met from the other side, now 1 apart
    // with radii 2 in all, moves them 0.5 each again.
    tessel::Node& a = Mover(1, Vector3(0, 0, 0));
    tessel::Node& b = Mover(2, Vector3(0, 0, 0));
    Frame();
    EXPECT_NEAR(a.GetPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.GetPosition().x, -1.0f, 1e-5f);
}

TEST_F(CollisionTest, NodesSharingAnIdNeverPushEachOther)
{
    tessel::Node& body = Mover(4, Vector3(0, 0, 0));
    tessel::Node& weapon = Mover(4, Vector3(0.5f, 0, 0));
    Frame();
    EXPECT_EQ(body.GetPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(weapon.GetPosition(), Vector3(0.5f, 0, 0));
    EXPECT_FALSE(body.collided);
}

TEST_F(CollisionTest, NodesThatAreNotCollidableAreLeftAlone)
{
    tessel::Node& a = Mover(1, Vector3(0, 0, 0));
    tessel::Node& ghost = Mover(2, Vector3(1.0f, 0, 0));
    ghost.collidable = false;
    Frame();
    EXPECT_EQ(a.GetPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(ghost.GetPosition(), Vector3(1.0f, 0, 0));
}

TEST_F(CollisionTest, ANodeOutsideTheGridDoesNotStopTheOthers)
{
    tessel::Node& far = Mover(9, Vector3(5000.0f, 0, 0));
    tessel::Node& a = Mover(1, Vector3(0, 0, 0));
    tessel::Node& b = Mover(2, Vector3(1.8f, 0, 0));
    Frame();
    EXPECT_EQ(far.GetPosition(), Vector3(5000.0f, 0, 0));
    EXPECT_NEAR(a.GetPosition().x, -0.1f, 1e-5f);
    EXPECT_NEAR(b.GetPosition().x, 1.9f, 1e-5f);
}

TEST_F(CollisionTest, ACapsuleAndASphereSplitByWeight)
{
    tessel::Node& unit = Mover(1, Vector3(0, 0, 0));
    tessel::Node& ball = Solid(2, Vector3(1.5f, 0, 0));
    ball.bounds.Set(math::Sphere(Vector3(0, 1, 0), 1.0f));
    ball.SetWeight(1.0f);
    Frame();
    // Overlap 0.5: half each; the sphere itself tests nothing.
    EXPECT_NEAR(unit.GetPosition().x, -0.25f, 1e-5f);
    EXPECT_NEAR(ball.GetPosition().x, 1.75f, 1e-5f);
    EXPECT_EQ(ball.firstCollider, 1);
}

TEST_F(CollisionTest, ANodeWalkingIntoAWallNeverPassesIt)
{
    // A wall at x = 5 facing +x; it keeps nodes on the side its face looks away from. Its corners are in the
    // node's own frame, which (looking along -z) mirrors z into the world.
    tessel::Node& wall = Solid(50, Vector3(0, 0, 0));
    wall.bounds.Set(math::Triangle(Vector3(5, -10, 10), Vector3(5, 10, 10), Vector3(5, -10, -10)));
    wall.SetWeight(1000.0f);
    tessel::Node& walker = Mover(1, Vector3(0, 0, -2));
    for (int frame = 0; frame < 100; ++frame) {
        walker.SetPosition(walker.GetPosition() + Vector3(0.3f, 0, 0));
        Frame();
        ASSERT_LE(walker.GetPosition().x, 4.0f + 1e-4f) << "frame " << frame;
    }
    EXPECT_NEAR(walker.GetPosition().x, 4.0f, 1e-4f);
    EXPECT_EQ(wall.GetPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(walker.firstCollider, 50);
}

TEST_F(CollisionTest, ARectangleYieldsToASphere)
{
    tessel::Node& plate = Solid(1, Vector3(0, 0, 0));
    plate.bounds.Set(math::OrientedRect(Vector3(), Vector3(1, 0, 0), Vector3(0, 0, 1), 2.0f, 2.0f, 0.5f));
    tessel::Node& ball = Solid(2, Vector3(1.0f, 1.2f, 0));
    ball.bounds.Set(math::Sphere(Vector3(), 1.0f));
    Frame();
    // The sphere reaches 0.2 above the plate's surface, which its radius 0.5 puts 0.3 deep.
    EXPECT_NEAR(plate.GetPosition().y, -0.3f, 1e-5f);
    EXPECT_EQ(ball.GetPosition(), Vector3(1.0f, 1.2f, 0));
}

TEST_F(CollisionTest, WithoutAGridNothingMoves)
{
    scene.SetOccupancyGrid(nullptr);
    tessel::Node& a = Mover(1, Vector3(0, 0, 0));
    Mover(2, Vector3(1.0f, 0, 0));
    scene.ResolveCollisions();
    EXPECT_EQ(a.GetPosition(), Vector3(0, 0, 0));
}

}  // namespace
