/*
 * Tests rays, segments, spheres, capsules, rectangles, triangles and boxes for contact. The
 * capsule tests first find the nearest point of the axis through ClosestPoints, then work with the
 * distance to it or with a sphere around it. The dependence runs both ways, as ClosestPoints calls
 * IntersectSegmentPlane and PointInTriangle from here. Where a test yields a normal and a depth,
 * both stay unwritten on a miss.
 */
#include "Intersection.h"

#include "ClosestPoints.h"

#include <algorithm>
#include <cmath>

namespace math {

namespace {
// How far along a ray the capsule test looks for the nearest axis point.
constexpr float kRayCapsuleReach = 1000.0f;

// origin + t direction for the t where the line meets the plane; false when parallel or t is not finite.
bool LinePlaneParameter(const Vector3& origin, const Vector3& direction, const Plane& plane, float& t)
{
    // Solves normal . (origin + t direction) = distance for t. Only an exact zero counts as
    // parallel here; a nearly parallel line whose quotient overflows is caught by the isfinite
    // test.
    const float denominator = Vector3DotProduct(direction, plane.normal);
    if (denominator == 0.0f)
        return false;
    t = (plane.distance - Vector3DotProduct(origin, plane.normal)) / denominator;
    return std::isfinite(t);
}
} // namespace

bool IntersectRayPlane(const Vector3& origin, const Vector3& direction, const Plane& plane, Vector3& hit)
{
    float t;
    if (!LinePlaneParameter(origin, direction, plane, t) || t < 0.0f)
        return false;
    hit = origin + direction * t;
    return true;
}

bool IntersectSegmentPlane(const Vector3& p, const Vector3& q, const Plane& plane, Vector3& hit)
{
    float t;
    const Vector3 direction = q - p;
    // The direction is the whole of q - p, not a unit vector, so t from 0 to 1 spans exactly the
    // segment.
    if (!LinePlaneParameter(p, direction, plane, t) || t < 0.0f || t > 1.0f)
        return false;
    hit = p + direction * t;
    return true;
}

bool SameSide(const Vector3& p1, const Vector3& p2, const Vector3& a, const Vector3& b)
{
    const Vector3 edge = b - a;
    // Both cross products stand perpendicular to the common plane and point the same way when the
    // points share a side. A point on the line gives a zero vector, which passes.
    return Vector3DotProduct(Vector3Cross(edge, p1 - a), Vector3Cross(edge, p2 - a)) >= 0.0f;
}

bool PointInTriangle(const Vector3& p, const Triangle& triangle)
{
    const Vector3 &a = triangle.a, &b = triangle.b, &c = triangle.c;
    // Each edge is checked against the corner opposite to it. If the corners lie on one line, all
    // cross products with an edge's third corner vanish and every point passes, so callers have to
    // exclude such triangles first.
    return SameSide(p, b, a, c) && SameSide(p, c, a, b) && SameSide(p, a, b, c);
}

bool IntersectRayTriangle(const Vector3& origin, const Vector3& direction, const Triangle& triangle, Vector3& hit)
{
    const Vector3 normal = triangle.Normal();
    return IntersectRayPlane(origin, direction, Plane(normal, Vector3DotProduct(normal, triangle.a)), hit) &&
           PointInTriangle(hit, triangle);
}

bool IntersectRaySphere(const Vector3& origin, const Vector3& direction, const Sphere& sphere, Vector3& point)
{
    // Set before any test, so it is written on a miss as well. It depends on the direction and the
    // sphere alone, not on where the ray enters.
    point = sphere.center - direction * sphere.radius;
    const Vector3 m = origin - sphere.center;
    const float c = Vector3DotProduct(m, m) - sphere.radius * sphere.radius;
    // The origin lies in or on the sphere, which is a hit whatever the direction.
    if (c <= 0.0f)
        return true;
    const float b = Vector3DotProduct(m, direction);
    // The origin is outside and the ray leads away from the centre.
    if (b > 0.0f)
        return false;
    // Discriminant of t * t + 2bt + c = 0, valid for a unit direction. From (0,0,-5) along +z to a
    // unit sphere at the origin, b = -5 and c = 24, so 25 - 24 = 1 is a hit. A zero direction
    // gives b = 0 and -c, a miss.
    return b * b - c >= 0.0f;
}

bool IntersectRayCapsule(const Vector3& origin, const Vector3& direction, const Capsule& capsule, Vector3& point)
{
    float s, t;
    Vector3 onRay, onAxis;
    // The ray becomes a long segment so that the segment query can choose the axis point; only the
    // sphere around that point is tested afterwards.
    ClosestPointsSegmentSegment(origin, origin + direction * kRayCapsuleReach, capsule.p0, capsule.p1, s, t, onRay,
                                onAxis);
    return IntersectRaySphere(origin, direction, Sphere(onAxis, capsule.radius), point);
}

bool IntersectSphereCapsule(const Capsule& capsule, const Sphere& sphere, Vector3& normal, float& depth)
{
    float t;
    Vector3 onAxis;
    const float squared = ClosestPointOnSegment(sphere.center, capsule.p0, capsule.p1, t, onAxis);
    const float reach = sphere.radius + capsule.radius;
    // Comparing squares saves a root; shapes exactly reach apart still count as touching.
    if (squared > reach * reach)
        return false;
    const Vector3 toAxis = onAxis - sphere.center;
    if (Vector3Length(toAxis) == 0.0f)
        return false;
    normal = Vector3Normalize(toAxis);
    const Vector3 surface = sphere.center + normal * sphere.radius;
    depth = capsule.radius - Vector3Length(surface - onAxis);
    return true;
}

bool IntersectCapsuleCapsule(const Capsule& a, const Capsule& b, Vector3& normal, float& depth)
{
    float s, t;
    Vector3 onA, onB;
    const float squared = ClosestPointsSegmentSegment(a.p0, a.p1, b.p0, b.p1, s, t, onA, onB);
    const float reach = a.radius + b.radius;
    if (squared > reach * reach)
        return false;
    const Vector3 bToA = onA - onB;
    if (Vector3Length(bToA) != 0.0f) {
        normal = Vector3Normalize(bToA);
        depth = a.radius - Vector3Length(onB + normal * b.radius - onA);
    } else {
        normal = Vector3(1, 0, 0);
        depth = 1.0f;
    }
    return true;
}

bool IntersectSphereRect(const OrientedRect& rect, const Sphere& sphere, Vector3& normal, float& depth,
                         Vector3& contact)
{
    const Vector3 nearest = ClosestPointOnRect(sphere.center, rect);
    const Vector3 toRect = nearest - sphere.center;
    const float reach = sphere.radius + rect.radius;
    if (Vector3LengthSquared(toRect) > reach * reach)
        return false;
    if (Vector3Length(toRect) != 0.0f) {
        normal = Vector3Normalize(toRect);
        contact = sphere.center + normal * sphere.radius;
        depth = rect.radius - Vector3Length(contact - nearest);
    } else {
        // The centre lies on the rectangle, so there is no offset to normalise and the face
        // direction takes its place. It has unit length only if u and v are unit vectors at right
        // angles.
        normal = Vector3Cross(rect.u, rect.v);
        depth = rect.radius;
    }
    return true;
}

bool IntersectSphereTriangle(const Sphere& sphere, const Triangle& triangle, Vector3& contact)
{
    if (triangle.IsDegenerate())
        return false; // no plane: the edge and face tests below would all pass
    const Vector3 &a = triangle.a, &b = triangle.b, &c = triangle.c, &o = sphere.center;
    const float r = sphere.radius;
    const Vector3 n = triangle.Normal();
    // The three vectors lie in the triangle's plane and point out of it across their edges,
    // provided n follows the winding a, b, c. The AC product has its operands swapped because c -
    // a runs against that winding.
    const Vector3 outAB = Vector3Normalize(Vector3Cross(b - a, n));
    const Vector3 outAC = Vector3Normalize(Vector3Cross(n, c - a));
    const Vector3 outBC = Vector3Normalize(Vector3Cross(c - b, n));
    if (Vector3DotProduct(outAB, o - a) - r >= 0.0f || Vector3DotProduct(outAC, o - a) - r >= 0.0f ||
        Vector3DotProduct(outBC, o - b) - r >= 0.0f)
        return false;
    const float height = Vector3DotProduct(n, o - a);
    if (height - r >= 0.0f)
        return false;
    contact = o - n * height;
    return true;
}

bool IntersectCapsuleTriangle(const Capsule& capsule, const Triangle& triangle, Vector3& normal, float& depth,
                              Vector3& contact)
{
    Vector3 onAxis, onTriangle;
    bool faceContact;
    const float squared =
        ClosestPointsSegmentTriangle(capsule.p0, capsule.p1, triangle, onAxis, onTriangle, faceContact);
    if (squared > capsule.radius * capsule.radius)
        return false;
    contact = onTriangle;
    if (faceContact) {
        normal = -triangle.Normal();
        const float fromP0 = Vector3DotProduct(normal, capsule.p0 - onTriangle);
        const float fromP1 = Vector3DotProduct(normal, capsule.p1 - onTriangle);
        // The end lying deepest against the normal decides. With radius 1 and ends at 3 and -0.5
        // the depth is 1.5: moving the capsule that far along the normal brings the deep end to 1,
        // just touching.
        depth = capsule.radius - std::min(fromP0, fromP1);
        return true;
    }
    const float length = Vector3Length(onAxis - onTriangle);
    // The axis meets an edge, which leaves no direction to normalise; contact has already been
    // written by then.
    if (length == 0.0f)
        return false;
    normal = (onAxis - onTriangle) / length;
    depth = capsule.radius - length;
    return true;
}

bool BoxesOverlap(const Vector3& aMin, const Vector3& aMax, const Vector3& bMin, const Vector3& bMax)
{
    // The boxes overlap only if their intervals overlap on all three axes; a gap on one is enough
    // to separate them.
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
           bMin.z <= aMax.z;
}

} // namespace math
