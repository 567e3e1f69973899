/*
 * Checks the nearest points between points, segments, a rectangle and triangles. The segment
 * functions return the squared distance and write their points through references; where a
 * parameter is written too, it runs from 0 at a segment's first end to 1 at its second.
 * Hand-worked cases cover the special situations, and a random run compares the segment pair
 * function with brute force.
 */
#include "MathTestUtil.h"

#include "core/Math/ClosestPoints.h"

#include <random>

using math::Triangle;
using math::Vector3;
using mathtest::Near;

TEST(ClosestPointOnSegment, ClampsAndSurvivesAZeroLengthSegment)
{
    float t = -1;
    Vector3 q;
    // The projection falls at half the length, one unit away. The next point, x = 3, projects to t
    // = 3, is clamped to 1 and lies 2 away, so 4 squared.
    EXPECT_FLOAT_EQ(math::ClosestPointOnSegment(Vector3(0.5f, 1, 0), Vector3(0, 0, 0), Vector3(1, 0, 0), t, q), 1);
    EXPECT_EQ(t, 0.5f);
    EXPECT_EQ(q, Vector3(0.5f, 0, 0));
    EXPECT_FLOAT_EQ(math::ClosestPointOnSegment(Vector3(3, 0, 0), Vector3(0, 0, 0), Vector3(1, 0, 0), t, q), 4);
    EXPECT_EQ(t, 1.0f);
    // Both ends coincide, so the squared length is 0 and cannot be divided by; t has to come out
    // as 0 and the point as that end.
    EXPECT_FLOAT_EQ(math::ClosestPointOnSegment(Vector3(1, 1, 2), Vector3(1, 1, 1), Vector3(1, 1, 1), t, q), 1);
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(q, Vector3(1, 1, 1));
}

struct SegmentCase {
    const char* name;
    Vector3 p1, q1, p2, q2;
    float s, t, distanceSquared;
    Vector3 c1, c2;
};

TEST(ClosestPointsSegmentSegment, NamedCases)
{
    // Parallel segments can have many nearest pairs, so the table fixes which one is returned. In
    // the second row s = 0 gives t = -0.5 / 1.5, which is clamped to 0; s is then worked out again
    // from that end and becomes 0.5.
    const SegmentCase cases[] = {
        {"parallel: s = 0 and t from it", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), 0, 0,
         1, Vector3(0, 0, 0), Vector3(0, 1, 0)},
        {"parallel, t clamped then s recomputed", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0.5f, 1, 0),
         Vector3(2, 1, 0), 0.5f, 0, 1, Vector3(0.5f, 0, 0), Vector3(0.5f, 1, 0)},
        {"two points", Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(4, 6, 3), Vector3(4, 6, 3), 0, 0, 25,
         Vector3(1, 2, 3), Vector3(4, 6, 3)},
        {"first a point", Vector3(0, 2, 0), Vector3(0, 2, 0), Vector3(-1, 0, 0), Vector3(1, 0, 0), 0, 0.5f, 4,
         Vector3(0, 2, 0), Vector3(0, 0, 0)},
        {"second a point", Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(3, 1, 0), Vector3(3, 1, 0), 1, 0, 5,
         Vector3(1, 0, 0), Vector3(3, 1, 0)},
        {"crossing", Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, -1, 1), Vector3(0, 1, 1), 0.5f, 0.5f, 1,
         Vector3(0, 0, 0), Vector3(0, 0, 1)},
        {"end against end", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 1, 0), Vector3(3, 5, 0), 1, 0, 2,
         Vector3(1, 0, 0), Vector3(2, 1, 0)},
    };
    for (const SegmentCase& c : cases) {
        float s = -1, t = -1;
        Vector3 c1, c2;
        EXPECT_NEAR(math::ClosestPointsSegmentSegment(c.p1, c.q1, c.p2, c.q2, s, t, c1, c2), c.distanceSquared, 1e-5f)
            << c.name;
        EXPECT_NEAR(s, c.s, 1e-6f) << c.name;
        EXPECT_NEAR(t, c.t, 1e-6f) << c.name;
        EXPECT_TRUE(Near(c1, c.c1)) << c.name;
        EXPECT_TRUE(Near(c2, c.c2)) << c.name;
    }
}

TEST(ClosestPointsSegmentSegment, NeverWorseThanBruteForceSampling)
{
    // The fixed seed lets a reported trial number be reproduced with the same standard library.
    std::mt19937 generator(20261221);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    auto point = [&] { return Vector3(coordinate(generator), coordinate(generator), coordinate(generator)); };
    const int steps = 100;
    for (int trial = 0; trial < 300; ++trial) {
        const Vector3 p1 = point(), q1 = point(), p2 = point();
        // Every fourth pair is parallel, the case with no unique answer.
        const Vector3 q2 = trial % 4 == 0 ? p2 + (q1 - p1) * 0.5f : point();
        float s, t;
        Vector3 c1, c2;
        const float result = math::ClosestPointsSegmentSegment(p1, q1, p2, q2, s, t, c1, c2);
        ASSERT_GE(s, 0.0f);
        ASSERT_LE(s, 1.0f);
        ASSERT_GE(t, 0.0f);
        ASSERT_LE(t, 1.0f);
        EXPECT_TRUE(Near(c1, p1 + (q1 - p1) * s, 1e-4f));
        EXPECT_TRUE(Near(c2, p2 + (q2 - p2) * t, 1e-4f));
        float sampled = 1e30f;
        for (int i = 0; i <= steps; ++i)
            for (int j = 0; j <= steps; ++j) {
                const Vector3 a = p1 + (q1 - p1) * (static_cast<float>(i) / steps);
                const Vector3 b = p2 + (q2 - p2) * (static_cast<float>(j) / steps);
                sampled = std::min(sampled, math::Vector3DistanceSquared(a, b));
            }
        // Sampled pairs lie on the segments, so apart from rounding their minimum is never below
        // the true one, and the result must not exceed it. The slack grows with the distance: at a
        // sampled value of 99 it is 0.1.
        EXPECT_LE(result, sampled + 1e-3f * (1.0f + sampled)) << "trial " << trial;
    }
}

TEST(ClosestPointOnRect, ClampsToTheHalfExtents)
{
    // Centre (1, 0, 1), half extents 2 along x and 1 along z. The point (6, 3, 1.5) is offset by 5
    // and 0.5; the 5 is clamped to 2, giving x = 3, and the height drops out. The last argument
    // does not move the result.
    const math::OrientedRect rect(Vector3(1, 0, 1), Vector3(1, 0, 0), Vector3(0, 0, 1), 2, 1, 5);
    EXPECT_EQ(math::ClosestPointOnRect(Vector3(6, 3, 1.5f), rect), Vector3(3, 0, 1.5f));
    EXPECT_EQ(math::ClosestPointOnRect(Vector3(0, -2, -4), rect), Vector3(0, 0, 0));
}

// faceContact is true when the nearest point comes from the face, false when it comes from an
// edge.
struct SegmentTriangleCase {
    const char* name;
    Vector3 p, q;
    Triangle triangle;
    float distanceSquared;
    Vector3 onSegment, onTriangle;
    bool faceContact;
};

TEST(ClosestPointsSegmentTriangle, FaceEdgeAndDegenerateCases)
{
    // Counter-clockwise seen from +y, so the normal is +y.
    const Triangle floor(Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(2, 0, 0));
    // Corners on one line give a zero cross product, so there is no normal.
    const Triangle collinear(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0));
    const SegmentTriangleCase cases[] = {
        {"pierces the face", Vector3(0.5f, 1, 0.5f), Vector3(0.5f, -1, 0.5f), floor, 0, Vector3(0.5f, 0, 0.5f),
         Vector3(0.5f, 0, 0.5f), true},
        {"lower end over the face", Vector3(0.5f, 3, 0.5f), Vector3(0.5f, 1, 0.5f), floor, 1, Vector3(0.5f, 1, 0.5f),
         Vector3(0.5f, 0, 0.5f), true},
        {"beside an edge", Vector3(-1, 0, 1), Vector3(-1, 2, 1), floor, 1, Vector3(-1, 0, 1), Vector3(0, 0, 1), false},
        // Without a plane every point would count as over the face, at distance 0.
        {"degenerate triangle uses its edges", Vector3(0.5f, 1, 0), Vector3(0.5f, 3, 0), collinear, 1,
         Vector3(0.5f, 1, 0), Vector3(0.5f, 0, 0), false},
    };
    for (const SegmentTriangleCase& c : cases) {
        Vector3 onSegment, onTriangle;
        // Starts as the opposite of the expected flag, so a call that fails to write it is caught.
        bool face = !c.faceContact;
        EXPECT_NEAR(math::ClosestPointsSegmentTriangle(c.p, c.q, c.triangle, onSegment, onTriangle, face),
                    c.distanceSquared, 1e-5f)
            << c.name;
        EXPECT_TRUE(Near(onSegment, c.onSegment)) << c.name;
        EXPECT_TRUE(Near(onTriangle, c.onTriangle)) << c.name;
        EXPECT_EQ(face, c.faceContact) << c.name;
    }
}
