/*
 * Reads clip planes off a combined matrix and tells whether a shape lies wholly behind one of
 * them. ExtractFrustumPlanes scales each normal to unit length, which the sphere and capsule tests
 * need because they add a radius to the signed distance.
 */
#include "FrustumPlanes.h"

namespace math {

namespace {

Plane NormalisedPlane(float a, float b, float c, float d)
{
    const Vector3 raw(a, b, c);
    const float length = Vector3Length(raw);
    // The clip condition is ax + by + cz + d >= 0, while a Plane holds normal . p = distance,
    // hence the minus. (0, 0, 2, -6) gives normal (0, 0, 1) and distance 3.
    return Plane(Vector3Normalize(raw), -d / length);
}

// Signed distance of p past the plane toward its normal (for a unit normal).
float SignedDistance(const Vector3& p, const Plane& plane)
{
    const Vector3 onPlane = plane.normal * plane.distance;
    return Vector3DotProduct(p - onPlane, plane.normal);
}

} // namespace

void ExtractFrustumPlanes(const Matrix4& m, Plane planes[6])
{
    auto column = [&m](int k, int row) { return m.m[row][k]; };
    auto combine = [&](int k, float sign) {
        return NormalisedPlane(column(3, 0) + sign * column(k, 0), column(3, 1) + sign * column(k, 1),
                               column(3, 2) + sign * column(k, 2), column(3, 3) + sign * column(k, 3));
    };
    // Clip depth runs from 0 to w, so near is column 2 alone; the other planes compare x, y or z
    // with w and combine with column 3.
    planes[FRUSTUM_NEAR] = NormalisedPlane(column(2, 0), column(2, 1), column(2, 2), column(2, 3));
    planes[FRUSTUM_LEFT] = combine(0, 1.0f);
    planes[FRUSTUM_RIGHT] = combine(0, -1.0f);
    planes[FRUSTUM_FAR] = combine(2, -1.0f);
    planes[FRUSTUM_TOP] = combine(1, -1.0f);
    planes[FRUSTUM_BOTTOM] = combine(1, 1.0f);
}

bool BoxOutsidePlane(const BoundingBox& box, const Plane& plane)
{
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                        (corner & 4) ? box.max.z : box.min.z);
        if (SignedDistance(p, plane) >= 0.0f)
            return false;
    }
    return true;
}

bool SphereOutsidePlane(const Sphere& sphere, const Plane& plane)
{
    return SignedDistance(sphere.center, plane) + sphere.radius < 0.0f;
}

bool CapsuleOutsidePlane(const Capsule& capsule, const Plane& plane)
{
    // Distance changes linearly along the axis, so testing both ends covers the points between
    // them.
    return SignedDistance(capsule.p0, plane) + capsule.radius < 0.0f &&
           SignedDistance(capsule.p1, plane) + capsule.radius < 0.0f;
}

} // namespace math
