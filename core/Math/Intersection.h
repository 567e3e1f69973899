#pragma once

#include "Capsule.h"
#include "OrientedRect.h"
#include "Plane.h"
#include "Sphere.h"
#include "Triangle.h"
#include "Vector3.h"

// Contact tests behind picking, collision and ground following. Normals are unit vectors; a depth is a
// penetration distance. Zero-length rays and degenerate triangles never report a contact.
namespace math {

// The hit of origin + t direction (t >= 0) with the plane; a ray parallel to the plane misses.
bool IntersectRayPlane(const Vector3& origin, const Vector3& direction, const Plane& plane, Vector3& hit);
// The same for the segment pq, both ends included.
bool IntersectSegmentPlane(const Vector3& p, const Vector3& q, const Plane& plane, Vector3& hit);
// True when p1 and p2 lie on one side of the line ab (or on it), seen within their common plane.
bool SameSide(const Vector3& p1, const Vector3& p2, const Vector3& a, const Vector3& b);
// True when p, assumed in the triangle's plane, lies inside it or on an edge.
bool PointInTriangle(const Vector3& p, const Triangle& triangle);
// Two-sided. hit is written whenever the plane is hit in front of the origin, even when the result is false.
bool IntersectRayTriangle(const Vector3& origin, const Vector3& direction, const Triangle& triangle, Vector3& hit);

// direction of unit length. point is always set to the sphere's surface point facing the ray.
bool IntersectRaySphere(const Vector3& origin, const Vector3& direction, const Sphere& sphere, Vector3& point);
// Tests the sphere around the capsule axis point nearest the first 1000 units of the ray.
bool IntersectRayCapsule(const Vector3& origin, const Vector3& direction, const Capsule& capsule, Vector3& point);
// normal points from the sphere toward the capsule axis. False when the centre lies on the axis (no normal).
bool IntersectSphereCapsule(const Capsule& capsule, const Sphere& sphere, Vector3& normal, float& depth);
// normal points from b toward a; crossing axes give normal (1, 0, 0) and depth 1.
bool IntersectCapsuleCapsule(const Capsule& a, const Capsule& b, Vector3& normal, float& depth);
// contact is not written when the centre lies on the rectangle.
bool IntersectSphereRect(const OrientedRect& rect, const Sphere& sphere, Vector3& normal, float& depth,
                         Vector3& contact);
// One-sided: a sphere wholly in front of the face misses, one behind it within the edges touches. contact is
// the centre projected onto the triangle's plane.
bool IntersectSphereTriangle(const Sphere& sphere, const Triangle& triangle, Vector3& contact);
// normal points from the triangle toward the capsule axis (against the face normal for face contacts).
bool IntersectCapsuleTriangle(const Capsule& capsule, const Triangle& triangle, Vector3& normal, float& depth,
                              Vector3& contact);

// Touching boxes overlap.
bool BoxesOverlap(const Vector3& aMin, const Vector3& aMax, const Vector3& bMin, const Vector3& bMax);

} // namespace math
