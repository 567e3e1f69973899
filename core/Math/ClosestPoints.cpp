/*
 * Finds nearest points by minimising squared distance over segment parameters and clamping those
 * to the shape. The segment-triangle query builds on the segment-segment one: it tries the plane
 * crossing first, then each end of the segment projected onto the face, then the three edges, and
 * keeps the smallest squared distance. The points themselves come back through the reference
 * parameters.
 */
#include "ClosestPoints.h"

#include "Intersection.h"
#include "Plane.h"

#include <limits>

namespace math {

namespace {
// Below this squared length a segment counts as a point.
constexpr float kPointEpsilon = 0.000001f;

// Projects p onto the triangle's plane; true when the projection lies inside the triangle.
bool ProjectOntoFace(const Vector3& p, const Triangle& triangle, const Vector3& normal, float& squaredDistance,
                     Vector3& projected)
{
    // Needs a unit normal: only then is the dot product a distance and the step back along the
    // normal exact.
    const float distance = Vector3DotProduct(normal, p - triangle.a);
    projected = p - normal * distance;
    squaredDistance = distance * distance;
    return PointInTriangle(projected, triangle);
}
} // namespace

float ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b, float& t, Vector3& q)
{
    const Vector3 ab = b - a;
    const float lengthSquared = Vector3DotProduct(ab, ab);
    // The zero test avoids 0 / 0. For a = (0,0,0), b = (4,0,0) and p = (6,3,0) the quotient is 24
    // / 16 = 1.5, which clamps to 1, so q is b and the result is 4 + 9 = 13.
    t = lengthSquared == 0.0f ? 0.0f : Clamp(Vector3DotProduct(p - a, ab) / lengthSquared, 0.0f, 1.0f);
    q = a + ab * t;
    return Vector3LengthSquared(p - q);
}

float ClosestPointsSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2,
                                  float& s, float& t, Vector3& c1, Vector3& c2)
{
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Vector3DotProduct(d1, d1), e = Vector3DotProduct(d2, d2), f = Vector3DotProduct(d2, r);
    if (a <= kPointEpsilon && e <= kPointEpsilon) {
        s = t = 0.0f;
    } else if (a <= kPointEpsilon) {
        s = 0.0f;
        t = Clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3DotProduct(d1, r);
        if (e <= kPointEpsilon) {
            t = 0.0f;
            s = Clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3DotProduct(d1, d2);
            // Zero for parallel segments. No single s is best on the infinite lines then, so s
            // starts at 0 and t is solved for that point.
            const float denominator = a * e - b * b;
            s = denominator != 0.0f ? Clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The best t lies past an end of the second segment, so it is pinned there and s is
            // solved again for that end. With p1 (0,0,0), q1 (4,0,0), p2 (6,1,0), q2 (6,3,0), s
            // clamps to 1 and t is -0.5; t becomes 0, s stays 1 and the squared distance is 5.
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return Vector3LengthSquared(c1 - c2);
}

Vector3 ClosestPointOnRect(const Vector3& p, const OrientedRect& rect)
{
    const Vector3 offset = p - rect.center;
    // The dot product is a coordinate along u only if u is a unit vector; the same goes for v
    // below.
    const float s = Clamp(Vector3DotProduct(offset, rect.u), -rect.halfU, rect.halfU);
    const float t = Clamp(Vector3DotProduct(offset, rect.v), -rect.halfV, rect.halfV);
    return rect.center + rect.u * s + rect.v * t;
}

float ClosestPointsSegmentTriangle(const Vector3& p, const Vector3& q, const Triangle& triangle, Vector3& onSegment,
                                   Vector3& onTriangle, bool& faceContact)
{
    faceContact = true;
    float best = std::numeric_limits<float>::max();
    // A triangle without area has no face: every point would pass the inside test, so only its edges count.
    if (!triangle.IsDegenerate()) {
        const Vector3 normal = triangle.Normal();
        Vector3 hit;
        if (IntersectSegmentPlane(p, q, Plane(normal, Vector3DotProduct(normal, triangle.b)), hit) &&
            PointInTriangle(hit, triangle)) {
            onSegment = onTriangle = hit;
            return 0.0f;
        }
        float squared;
        Vector3 projected;
        if (ProjectOntoFace(p, triangle, normal, squared, projected)) {
            best = squared;
            onSegment = p;
            onTriangle = projected;
        }
        if (ProjectOntoFace(q, triangle, normal, squared, projected) && squared < best) {
            best = squared;
            onSegment = q;
            onTriangle = projected;
        }
    }
    const Vector3* edges[3][2] = {{&triangle.a, &triangle.b}, {&triangle.b, &triangle.c}, {&triangle.c, &triangle.a}};
    // The strict comparison keeps the face result on a tie, so faceContact turns false only for an
    // edge that is nearer than both projected ends.
    for (const auto& edge : edges) {
        float s, t;
        Vector3 c1, c2;
        const float squared = ClosestPointsSegmentSegment(p, q, *edge[0], *edge[1], s, t, c1, c2);
        if (squared < best) {
            best = squared;
            onSegment = c1;
            onTriangle = c2;
            faceContact = false;
        }
    }
    return best;
}

} // namespace math
