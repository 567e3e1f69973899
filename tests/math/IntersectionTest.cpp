/*
 * Checks whether rays, segments, spheres, capsules, rectangles, triangles and boxes meet, and what
 * the functions write through their references. What a miss leaves in the hit point differs: the
 * ray and plane test does not touch it, the ray and triangle test can leave the plane's hit there,
 * and the ray and sphere test stores a point regardless. Most contact tests also give a normal and
 * a depth; the normal points from the second shape towards the first, unless a triangle's winding
 * or a fallback decides it. Touching counts for some pairs and not for others.
 */
#include "MathTestUtil.h"

#include "core/Math/Intersection.h"

#include <cmath>

using math::Capsule;
using math::Plane;
using math::Sphere;
using math::Triangle;
using math::Vector3;
using mathtest::Near;

namespace {
const Plane kGround(Vector3(0, 1, 0), 0);
// Counter-clockwise seen from +y (normal +y), and the same corners wound the other way (normal -y).
const Triangle kUpTriangle(Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(2, 0, 0));
const Triangle kDownTriangle(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 0, 2));
const Triangle kCollinear(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0));

// On a miss the plane test ignores point, while the sphere test still compares it.
struct RayCase {
    const char* name;
    Vector3 origin, direction;
    bool hit;
    Vector3 point;
};
} // namespace

TEST(IntersectRayPlane, Cases)
{
    // The direction need not have unit length: (1, -1, 0) from height 2 reaches the plane at
    // parameter 2, so x = 2. A zero direction is a miss just like a parallel one, since neither
    // approaches the plane.
    const RayCase cases[] = {
        {"down onto the plane", Vector3(0, 1, 0), Vector3(0, -1, 0), true, Vector3(0, 0, 0)},
        {"slanted", Vector3(0, 2, 0), Vector3(1, -1, 0), true, Vector3(2, 0, 0)},
        {"plane behind", Vector3(0, 1, 0), Vector3(0, 1, 0), false, Vector3()},
        {"parallel", Vector3(0, 1, 0), Vector3(1, 0, 0), false, Vector3()},
        {"zero direction", Vector3(0, 1, 0), Vector3(0, 0, 0), false, Vector3()},
    };
    for (const RayCase& c : cases) {
        Vector3 hit(7, 7, 7);
        EXPECT_EQ(math::IntersectRayPlane(c.origin, c.direction, kGround, hit), c.hit) << c.name;
        EXPECT_EQ(hit, c.hit ? c.point : Vector3(7, 7, 7)) << c.name; // untouched on a miss
    }
}

TEST(IntersectSegmentPlane, BothEndsIncluded)
{
    Vector3 hit;
    // The hit sits exactly on the second end here and on the first end in the next call,
    // parameters 1 and 0.
    EXPECT_TRUE(math::IntersectSegmentPlane(Vector3(0, 1, 0), Vector3(3, 0, 0), kGround, hit));
    EXPECT_EQ(hit, Vector3(3, 0, 0));
    EXPECT_TRUE(math::IntersectSegmentPlane(Vector3(1, 0, 1), Vector3(1, 5, 1), kGround, hit));
    EXPECT_EQ(hit, Vector3(1, 0, 1));
    EXPECT_FALSE(math::IntersectSegmentPlane(Vector3(0, 1, 0), Vector3(0, 0.5f, 0), kGround, hit));
    EXPECT_FALSE(math::IntersectSegmentPlane(Vector3(0, 0, 0), Vector3(1, 0, 0), kGround, hit)); // lies in it
}

TEST(PointInTriangle, EdgesAndCornersCountAsInside)
{
    const struct {
        Vector3 p;
        bool inside;
    } cases[] = {
        {Vector3(0, 0, 0), true},     {Vector3(2, 0, 0), true},    {Vector3(1, 0, 1), true},
        {Vector3(0, 0, 1), true},     {Vector3(0.5f, 0, 0.5f), true}, {Vector3(1.5f, 0, 1.5f), false},
        {Vector3(-0.1f, 0, 1), false}, {Vector3(1, 0, -0.1f), false},
    };
    // The long edge is x + z = 2: (1, 0, 1) lies on it and counts, while (1.5, 0, 1.5) sums to 3
    // and does not.
    for (const auto& c : cases)
        EXPECT_EQ(math::PointInTriangle(c.p, kUpTriangle), c.inside) << c.p;
    // The dividing line is the x axis: z = 1 and z = 5 share a side, z = -5 is across it.
    EXPECT_TRUE(math::SameSide(Vector3(0, 0, 1), Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(1, 0, 0)));
    EXPECT_FALSE(math::SameSide(Vector3(0, 0, 1), Vector3(0, 0, -5), Vector3(0, 0, 0), Vector3(1, 0, 0)));
}

TEST(IntersectRayTriangle, TwoSidedAndHitWrittenOnAMiss)
{
    Vector3 hit;
    EXPECT_TRUE(math::IntersectRayTriangle(Vector3(0.5f, 5, 0.5f), Vector3(0, -1, 0), kUpTriangle, hit));
    EXPECT_EQ(hit, Vector3(0.5f, 0, 0.5f));
    // From below, travelling along the normal instead of against it, the ray still hits.
    EXPECT_TRUE(math::IntersectRayTriangle(Vector3(0.5f, -5, 0.5f), Vector3(0, 1, 0), kUpTriangle, hit));
    EXPECT_FALSE(math::IntersectRayTriangle(Vector3(5, 5, 5), Vector3(0, -1, 0), kUpTriangle, hit));
    EXPECT_EQ(hit, Vector3(5, 0, 5)); // the plane's hit, outside the triangle
    EXPECT_FALSE(math::IntersectRayTriangle(Vector3(0.5f, 1, 0.5f), Vector3(1, 0, 0), kUpTriangle, hit));
    EXPECT_FALSE(math::IntersectRayTriangle(Vector3(0.5f, 1, 0.5f), Vector3(0, 0, 0), kUpTriangle, hit));
    // Corners on one line give no normal and so no plane to hit, even though this ray crosses the
    // line itself.
    EXPECT_FALSE(math::IntersectRayTriangle(Vector3(0.5f, 1, 0), Vector3(0, -1, 0), kCollinear, hit));
}

TEST(IntersectRaySphere, Cases)
{
    // The expected point is centre - direction * radius, for example 10 - 2 = 8, and not where the
    // ray enters or leaves. The grazing ray touches at (10, 2, 0) yet reports (8, 0, 0), and from
    // inside the point can lie behind the origin. With a zero direction it collapses to the
    // centre.
    const Sphere sphere(Vector3(10, 0, 0), 2);
    const RayCase cases[] = {
        {"from inside, away", Vector3(10.5f, 0, 0), Vector3(1, 0, 0), true, Vector3(8, 0, 0)},
        {"from inside, back", Vector3(10.5f, 0, 0), Vector3(-1, 0, 0), true, Vector3(12, 0, 0)},
        {"toward it", Vector3(0, 0, 0), Vector3(1, 0, 0), true, Vector3(8, 0, 0)},
        {"grazing", Vector3(0, 2, 0), Vector3(1, 0, 0), true, Vector3(8, 0, 0)},
        {"passing above", Vector3(0, 2.1f, 0), Vector3(1, 0, 0), false, Vector3(8, 0, 0)},
        {"pointing away", Vector3(0, 0, 0), Vector3(-1, 0, 0), false, Vector3(12, 0, 0)},
        {"zero direction outside", Vector3(0, 0, 0), Vector3(0, 0, 0), false, Vector3(10, 0, 0)},
    };
    for (const RayCase& c : cases) {
        Vector3 point;
        EXPECT_EQ(math::IntersectRaySphere(c.origin, c.direction, sphere, point), c.hit) << c.name;
        EXPECT_EQ(point, c.point) << c.name; // the facing surface point, written always
    }
}

TEST(IntersectRayCapsule, UsesTheAxisPointNearestTheRay)
{
    // The axis point nearest the first ray is (0, 5, 0); a sphere of radius 1 there has the facing
    // point (1, 5, 0). The last ray runs 3 to the side, beyond the radius.
    const Capsule pole(Vector3(0, 0, 0), Vector3(0, 10, 0), 1);
    Vector3 point;
    EXPECT_TRUE(math::IntersectRayCapsule(Vector3(5, 5, 0), Vector3(-1, 0, 0), pole, point));
    EXPECT_TRUE(Near(point, Vector3(1, 5, 0)));
    EXPECT_FALSE(math::IntersectRayCapsule(Vector3(5, 5, 0), Vector3(1, 0, 0), pole, point));
    EXPECT_FALSE(math::IntersectRayCapsule(Vector3(5, 5, 3), Vector3(-1, 0, 0), pole, point));
}

struct ContactCase {
    const char* name;
    bool hit;
    Vector3 normal;
    float depth;
};

// Runs test(normal, depth) and compares its result, and on a hit its normal and depth, with the case.
template <typename Test>
void ExpectContact(const ContactCase& expected, Test test)
{
    Vector3 normal;
    float depth = 0;
    EXPECT_EQ(test(normal, depth), expected.hit) << expected.name;
    if (expected.hit) {
        EXPECT_TRUE(Near(normal, expected.normal)) << expected.name;
        EXPECT_NEAR(depth, expected.depth, 1e-6f) << expected.name;
    }
}

TEST(IntersectSphereCapsule, Cases)
{
    const Capsule pole(Vector3(0, 0, 0), Vector3(0, 10, 0), 1);
    // The second sphere is nearest to the axis end (0, 10, 0), at a distance of sqrt(2 * 2 + 1.5 *
    // 1.5) = 2.5, more than both radii together. A centre right on the axis overlaps deeply, yet
    // with no direction for a normal the answer is a miss.
    const struct {
        Sphere sphere;
        ContactCase expected;
    } cases[] = {
        // k = (0,5,0); surface point (0.5,5,0) lies 0.5 from the axis: depth 1 - 0.5.
        {Sphere(Vector3(1.5f, 5, 0), 1), {"overlapping", true, Vector3(-1, 0, 0), 0.5f}},
        {Sphere(Vector3(0, 12, 1.5f), 1), {"beyond the top end", false, Vector3(), 0}},
        {Sphere(Vector3(3, 5, 0), 1), {"apart", false, Vector3(), 0}},
        {Sphere(Vector3(0, 5, 0), 1), {"centre on the axis has no normal", false, Vector3(), 0}},
    };
    for (const auto& c : cases)
        ExpectContact(c.expected, [&](Vector3& normal, float& depth) {
            return math::IntersectSphereCapsule(pole, c.sphere, normal, depth);
        });
}

TEST(IntersectCapsuleCapsule, Cases)
{
    const Capsule alongX(Vector3(-1, 0, 0), Vector3(1, 0, 0), 1);
    // Unlike a sphere centred on the axis, axes that cross still count as a hit: the nearest
    // points coincide and give no direction, so the fixed normal +x is expected, with depth 1.
    const struct {
        Capsule other;
        ContactCase expected;
    } cases[] = {
        {Capsule(Vector3(0, 0, -1), Vector3(0, 0, 1), 1), {"crossing axes", true, Vector3(1, 0, 0), 1}},
        // Nearest points (0,0,0) and (0,1.5,0): normal from b to a is -y; depth 1 - |(0,0.5,0)|.
        {Capsule(Vector3(0, 1.5f, -1), Vector3(0, 1.5f, 1), 1), {"overlapping", true, Vector3(0, -1, 0), 0.5f}},
        {Capsule(Vector3(0, 3, -1), Vector3(0, 3, 1), 1), {"apart", false, Vector3(), 0}},
    };
    for (const auto& c : cases)
        ExpectContact(c.expected, [&](Vector3& normal, float& depth) {
            return math::IntersectCapsuleCapsule(alongX, c.other, normal, depth);
        });
}

TEST(IntersectSphereRect, Cases)
{
    // The last argument gives the rectangle reach around its flat: a sphere of radius 1 at
    // distance 1 would only touch it, but 1 + 0.5 - 1 leaves a depth of 0.5. At distance 2 the
    // sphere is out of reach.
    const math::OrientedRect rect(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1), 2, 1, 0.5f);
    Vector3 normal, contact(7, 7, 7);
    float depth = 0;
    EXPECT_TRUE(math::IntersectSphereRect(rect, Sphere(Vector3(0, 1, 0), 1), normal, depth, contact));
    EXPECT_EQ(normal, Vector3(0, -1, 0));
    EXPECT_EQ(contact, Vector3(0, 0, 0));
    EXPECT_EQ(depth, 0.5f);
    // Reset because the next call must leave contact alone: with the sphere's centre on the
    // rectangle there is no direction to the nearest point, and the normal comes from the axes.
    contact = Vector3(7, 7, 7);
    EXPECT_TRUE(math::IntersectSphereRect(rect, Sphere(Vector3(1, 0, 0.5f), 1), normal, depth, contact));
    EXPECT_EQ(normal, Vector3(0, -1, 0)); // u x v
    EXPECT_EQ(depth, 0.5f);
    EXPECT_EQ(contact, Vector3(7, 7, 7));
    EXPECT_FALSE(math::IntersectSphereRect(rect, Sphere(Vector3(0, 2, 0), 1), normal, depth, contact));
}

TEST(IntersectSphereTriangle, OneSidedWithEdgeSlabs)
{
    // The distance to the plane is signed, and a hit needs it to be less than the radius. At
    // exactly 1 the sphere misses, while 50 units behind the face it hits because it is within the
    // edges. The contact is the centre projected onto the plane, so both hits share (0.5, 0, 0.5).
    const struct {
        const char* name;
        Sphere sphere;
        Triangle triangle;
        bool hit;
    } cases[] = {
        {"overlapping the face", Sphere(Vector3(0.5f, 0.5f, 0.5f), 1), kUpTriangle, true},
        {"in front, beyond the radius", Sphere(Vector3(0.5f, 1.5f, 0.5f), 1), kUpTriangle, false},
        {"in front, just touching", Sphere(Vector3(0.5f, 1, 0.5f), 1), kUpTriangle, false},
        {"far behind, within the edges", Sphere(Vector3(0.5f, -50, 0.5f), 1), kUpTriangle, true},
        {"beside the long edge", Sphere(Vector3(3, 0, 3), 1), kUpTriangle, false},
        {"beside a short edge", Sphere(Vector3(-1.5f, 0, 1), 1), kUpTriangle, false},
        {"degenerate triangle", Sphere(Vector3(0.5f, 0, 0), 1), kCollinear, false},
    };
    for (const auto& c : cases) {
        Vector3 contact(7, 7, 7);
        EXPECT_EQ(math::IntersectSphereTriangle(c.sphere, c.triangle, contact), c.hit) << c.name;
        if (c.hit) {
            EXPECT_TRUE(Near(contact, Vector3(0.5f, 0, 0.5f))) << c.name;
        }
    }
}

TEST(IntersectCapsuleTriangle, FaceAndEdgeContacts)
{
    Vector3 normal, contact;
    float depth = 0;
    // Face contact on a triangle whose normal points down: normal = +y, depth = r - min(0.5, 3).
    EXPECT_TRUE(math::IntersectCapsuleTriangle(Capsule(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.5f, 3, 0.5f), 1),
                                               kDownTriangle, normal, depth, contact));
    // The normal is the triangle's own reversed, which here pushes the capsule up off the face.
    EXPECT_TRUE(Near(normal, Vector3(0, 1, 0)));
    EXPECT_NEAR(depth, 0.5f, 1e-6f);
    EXPECT_TRUE(Near(contact, Vector3(0.5f, 0, 0.5f)));
    // The same capsule over the other winding: the distances turn negative, depth = 1 - min(-0.5, -3) = 4.
    EXPECT_TRUE(math::IntersectCapsuleTriangle(Capsule(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.5f, 3, 0.5f), 1),
                                               kUpTriangle, normal, depth, contact));
    EXPECT_TRUE(Near(normal, Vector3(0, -1, 0)));
    // Moving down by 4 takes the upper end from y = 3 to -1, so with radius 1 the whole capsule
    // ends up just below the plane.
    EXPECT_NEAR(depth, 4.0f, 1e-6f);
    // Edge contact beside the edge x = 0: from (0,0,1) toward (-0.5,0.5,1).
    EXPECT_TRUE(math::IntersectCapsuleTriangle(Capsule(Vector3(-0.5f, 0.5f, 1), Vector3(-0.5f, 3, 1), 1),
                                               kUpTriangle, normal, depth, contact));
    // The nearest axis point (-0.5, 0.5, 1) is sqrt(0.5) = 0.707 from the edge. The normal is that
    // offset made unit length, and the depth is 1 - 0.707 = 0.293.
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(normal, Vector3(-h, h, 0)));
    EXPECT_NEAR(depth, 1 - h, 1e-6f);
    EXPECT_TRUE(Near(contact, Vector3(0, 0, 1)));
    // At x = -2 the distance grows to sqrt(4.25), about 2.06, past the radius.
    EXPECT_FALSE(math::IntersectCapsuleTriangle(Capsule(Vector3(-2, 0.5f, 1), Vector3(-2, 3, 1), 1), kUpTriangle,
                                                normal, depth, contact));
    // A capsule near a triangle without area, touching none of its edges: no contact.
    EXPECT_FALSE(math::IntersectCapsuleTriangle(Capsule(Vector3(0.5f, 1.5f, 0), Vector3(0.5f, 3, 0), 1), kCollinear,
                                                normal, depth, contact));
    // An axis running through such a triangle's edge has no direction to push along.
    EXPECT_FALSE(math::IntersectCapsuleTriangle(Capsule(Vector3(0.5f, -1, 0), Vector3(0.5f, 1, 0), 1), kCollinear,
                                                normal, depth, contact));
    // The nearest points coincide here, and dividing by that zero distance could leave NaN or
    // infinity behind.
    EXPECT_TRUE(std::isfinite(depth));
}

TEST(BoxesOverlap, TouchingCounts)
{
    // The ranges are closed on all three axes, and a box inside the other overlaps too. A gap on
    // one axis alone separates them: 0.01 on x, then 0.5 on z.
    const Vector3 min(0, 0, 0), max(1, 1, 1);
    EXPECT_TRUE(math::BoxesOverlap(min, max, Vector3(1, 0, 0), Vector3(2, 1, 1)));     // shared face
    EXPECT_TRUE(math::BoxesOverlap(min, max, Vector3(0.2f, 0.2f, 0.2f), Vector3(0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(math::BoxesOverlap(min, max, Vector3(1.01f, 0, 0), Vector3(2, 1, 1)));
    EXPECT_FALSE(math::BoxesOverlap(min, max, Vector3(0, 0, -2), Vector3(1, 1, -0.5f)));
}
