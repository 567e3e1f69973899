/*
 * Tests the tree in two stages: queries on a small hand-built tree whose visited nodes can be read
 * off the results, then trees built from random triangles. A query walks down from a node, skips
 * the subtree of a node whose sphere fails the test, and appends the triangles of those that pass.
 * The builder must keep every triangle inside the spheres of its leaf and its ancestors, or that
 * pruning would lose hits. The last test compares query candidates with exact intersection tests
 * on the whole input.
 */
#include "MathTestUtil.h"

#include "core/Math/Intersection.h"
#include "core/Math/TriangleTree.h"
#include "core/Math/TriangleTreeBuilder.h"

#include <algorithm>
#include <random>

using math::Capsule;
using math::Ray;
using math::Sphere;
using math::Triangle;
using math::TriangleTree;
using math::TriangleTreeNode;
using math::Vector3;

namespace {
// A triangle that names itself by its first corner's x, so results can be read as a list of ids.
Triangle Tagged(float id) { return Triangle(Vector3(id, 0, 0), Vector3(id, 1, 0), Vector3(id, 0, 1)); }

// Keeps the order of the results, so a comparison with a list of ids also checks the order of the
// visit.
std::vector<float> Ids(const std::vector<Triangle>& triangles)
{
    std::vector<float> ids;
    for (const Triangle& t : triangles)
        ids.push_back(t.a.x);
    return ids;
}

// Puts one tagged triangle in each node, inner nodes too, so the ids in a result show which nodes
// passed. The triangle need not lie inside the sphere, because these queries test the node bounds
// only.
std::unique_ptr<TriangleTreeNode> Node(Vector3 center, float radius, float id)
{
    auto node = std::make_unique<TriangleTreeNode>();
    node->bounds = Sphere(center, radius);
    node->triangles.push_back(Tagged(id));
    return node;
}

// root (r 100) -> left (-10, r 5) -> {left-left (-12, r 4), left-right (-8, r 1)}; root -> right (10, r 5).
// Left-left reaches past its parent at x < -15.
class HandBuiltTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Node(Vector3(0, 0, 0), 100, 0);
        root->left = Node(Vector3(-10, 0, 0), 5, 1);
        root->left->left = Node(Vector3(-12, 0, 0), 4, 2);
        root->left->right = Node(Vector3(-8, 0, 0), 1, 3);
        root->right = Node(Vector3(10, 0, 0), 5, 4);
    }

    // Clears first because Query appends to earlier results.
    std::vector<float> Query(int mode)
    {
        tree.ClearResults();
        tree.Query(root.get(), mode);
        return Ids(tree.GetResults());
    }

    // The fixture owns the nodes, and the tree is handed a raw pointer for each query.
    std::unique_ptr<TriangleTreeNode> root;
    TriangleTree tree;
};
} // namespace

TEST_F(HandBuiltTree, AllModeReturnsEveryTriangleInPreOrder)
{
    EXPECT_EQ(Query(TriangleTree::QUERY_ALL), (std::vector<float>{0, 1, 2, 3, 4}));
}

TEST_F(HandBuiltTree, SphereModeFollowsTheContainingPathAndPrunes)
{
    // A sphere of radius 0 acts as a point. It is 2 from left's centre (r 5) and 0 from
    // left-left's, but 4 from left-right's (r 1) and 22 from right's (r 5).
    tree.SetSphere(Sphere(Vector3(-12, 0, 0), 0));
    EXPECT_EQ(Query(TriangleTree::QUERY_SPHERE), (std::vector<float>{0, 1, 2}));
    // Inside left-left's sphere but outside its parent's: the failing parent hides it.
    tree.SetSphere(Sphere(Vector3(-15.5f, 0, 0), 0));
    // The point is 3.5 from left-left's centre, within 4, but 5.5 from left's, beyond 5.
    EXPECT_EQ(Query(TriangleTree::QUERY_SPHERE), (std::vector<float>{0}));
    tree.SetSphere(Sphere(Vector3(0, 0, 0), 6)); // reaches both children of the root (10 <= 11), no grandchild
    EXPECT_EQ(Query(TriangleTree::QUERY_SPHERE), (std::vector<float>{0, 1, 4}));
    // Touching counts as a hit. Left-left stays out, since its distance of 12 exceeds 4 + 7 = 11.
    tree.SetSphere(Sphere(Vector3(0, 0, 0), 7)); // now also left-right (8 <= 8)
    EXPECT_EQ(Query(TriangleTree::QUERY_SPHERE), (std::vector<float>{0, 1, 3, 4}));
}

TEST_F(HandBuiltTree, RayModeTestsEachSphere)
{
    // The ray runs down the line x = -12, passing 2 from left's centre and 4 from left-right's,
    // which has radius 1.
    tree.SetRay(Ray(Vector3(-12, 10, 0), Vector3(0, -1, 0)));
    EXPECT_EQ(Query(TriangleTree::QUERY_RAY), (std::vector<float>{0, 1, 2}));
    tree.SetRay(Ray(Vector3(-12, 10, 0), Vector3(0, 1, 0))); // away from all but the root, which holds the origin
    EXPECT_EQ(Query(TriangleTree::QUERY_RAY), (std::vector<float>{0}));
}

TEST_F(HandBuiltTree, CapsuleModeKeepsANodeCentredOnTheAxis)
{
    // The capsule axis runs through left-left's centre, where the sphere-capsule test finds no normal.
    const Capsule capsule(Vector3(-12, 10, 0), Vector3(-12, -10, 0), 0.5f);
    Vector3 normal;
    float depth;
    // Establishes the premise: the exact test reports a miss here, so a query that relied on it
    // would drop node 2.
    ASSERT_FALSE(math::IntersectSphereCapsule(capsule, root->left->left->bounds, normal, depth));
    tree.SetCapsule(capsule);
    EXPECT_EQ(Query(TriangleTree::QUERY_CAPSULE), (std::vector<float>{0, 1, 2}));
}

TEST_F(HandBuiltTree, UnknownModesAndMissingNodesAddNothingAndResultsAccumulate)
{
    EXPECT_TRUE(Query(-1).empty());
    EXPECT_TRUE(Query(4).empty());
    tree.Query(nullptr, TriangleTree::QUERY_ALL);
    EXPECT_TRUE(tree.GetResults().empty());
    // Calls the tree directly, because the fixture's Query would clear the first result. Any node
    // can serve as the root of a query.
    tree.Query(root->right.get(), TriangleTree::QUERY_ALL);
    tree.Query(root->right.get(), TriangleTree::QUERY_ALL);
    EXPECT_EQ(Ids(tree.GetResults()), (std::vector<float>{4, 4}));
}

namespace {
// Scatters small triangles through a flat slab: centres within 100 in x and z and within 10 in y,
// corners up to 2 further on each axis. The distribution's output may differ between standard
// libraries, so the tests should rely on these ranges and not on particular triangles.
std::vector<Triangle> RandomSoup(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> place(-100.0f, 100.0f), offset(-2.0f, 2.0f);
    std::vector<Triangle> soup;
    for (int i = 0; i < count; ++i) {
        const Vector3 c(place(generator), place(generator) * 0.1f, place(generator));
        auto corner = [&] { return c + Vector3(offset(generator), offset(generator), offset(generator)); };
        soup.emplace_back(corner(), corner(), corner());
    }
    return soup;
}

// Every corner below node lies in node's sphere; leaves hold at most maxPerLeaf, inner nodes none.
void CheckNode(const TriangleTreeNode& node, std::size_t maxPerLeaf, std::vector<const TriangleTreeNode*>& path,
               std::size_t& total)
{
    // Having no children and holding triangles must go together.
    const bool leaf = !node.left && !node.right;
    EXPECT_EQ(leaf, !node.triangles.empty());
    EXPECT_LE(node.triangles.size(), maxPerLeaf);
    total += node.triangles.size();
    // The path holds this node and its ancestors, so each corner is checked against every sphere
    // up to the root. ASSERT_LE needs a void function, which is why the count comes back by
    // reference.
    path.push_back(&node);
    for (const Triangle& t : node.triangles)
        for (const TriangleTreeNode* ancestor : path)
            for (const Vector3& corner : {t.a, t.b, t.c})
                ASSERT_LE(math::DistBetweenVecs(ancestor->bounds.center, corner), ancestor->bounds.radius);
    for (const auto* child : {node.left.get(), node.right.get()})
        if (child)
            CheckNode(*child, maxPerLeaf, path, total);
    path.pop_back();
}

// Compares exactly, with corners in the same order, since the tree should hand back the input
// values unchanged.
bool SameTriangle(const Triangle& x, const Triangle& y) { return x.a == y.a && x.b == y.b && x.c == y.c; }
} // namespace

TEST(TriangleTreeBuilder, BoundsEveryCornerAndKeepsEveryTriangle)
{
    // Empty input gives a null root, which Query accepts.
    EXPECT_EQ(math::TriangleTreeBuilder().Build({}), nullptr);
    const std::vector<Triangle> soup = RandomSoup(1000, 7);
    const auto root = math::TriangleTreeBuilder(8).Build(soup);
    ASSERT_NE(root, nullptr);
    std::vector<const TriangleTreeNode*> path;
    std::size_t total = 0;
    CheckNode(*root, 8, path, total);
    // A triangle dropped or stored twice would shift this total.
    EXPECT_EQ(total, soup.size());
}

TEST(TriangleTreeBuilder, QueriesFindEveryExactHit)
{
    const std::vector<Triangle> soup = RandomSoup(2000, 11);
    const auto root = math::TriangleTreeBuilder(4).Build(soup);
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> place(-100.0f, 100.0f);
    TriangleTree tree;
    int exactHits = 0;
    for (int trial = 0; trial < 50; ++trial) {
        // Starts above the slab, whose top is at most y = 12, and the direction points downward.
        // The capsule's axis runs from y = 50 to y = -10, so it reaches into the slab.
        const Vector3 origin(place(generator), 50, place(generator));
        const Vector3 direction = math::Vector3Normalize(Vector3(place(generator), -100, place(generator)));
        const Capsule capsule(origin, origin + Vector3(0, -60, 0), 3);
        tree.ClearResults();
        tree.SetRay(Ray(origin, direction));
        tree.Query(root.get(), TriangleTree::QUERY_RAY);
        // Must be a copy, because the tree's results are cleared for the capsule query.
        const std::vector<Triangle> rayCandidates = tree.GetResults();
        tree.ClearResults();
        tree.SetCapsule(capsule);
        tree.Query(root.get(), TriangleTree::QUERY_CAPSULE);
        const std::vector<Triangle> capsuleCandidates = tree.GetResults();
        auto among = [](const std::vector<Triangle>& list, const Triangle& t) {
            return std::any_of(list.begin(), list.end(), [&](const Triangle& x) { return SameTriangle(x, t); });
        };
        for (const Triangle& t : soup) {
            Vector3 hit, normal, contact;
            float depth;
            // The check runs one way: an exact hit must be among the candidates, while a candidate
            // that misses is allowed.
            if (math::IntersectRayTriangle(origin, direction, t, hit)) {
                EXPECT_TRUE(among(rayCandidates, t)) << "ray trial " << trial;
                ++exactHits;
            }
            if (math::IntersectCapsuleTriangle(capsule, t, normal, depth, contact)) {
                EXPECT_TRUE(among(capsuleCandidates, t)) << "capsule trial " << trial;
                ++exactHits;
            }
        }
        EXPECT_LT(capsuleCandidates.size(), soup.size() / 4); // the tree prunes
    }
    EXPECT_GT(exactHits, 20); // the shapes do meet the soup, so the check above means something
}
