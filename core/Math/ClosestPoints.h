#pragma once

#include "OrientedRect.h"
#include "Triangle.h"
#include "Vector3.h"

// Nearest points between points, segments, rectangles and triangles. Each returns a squared distance.
namespace math {

// q = a + t (b - a), the point of segment ab nearest p, t in 0..1. A segment of zero length gives t = 0, q = a.
float ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b, float& t, Vector3& q);
// c1 = p1 + s (q1 - p1) and c2 = p2 + t (q2 - p2), the nearest points of two segments, s and t in 0..1.
float ClosestPointsSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2,
                                  float& s, float& t, Vector3& c1, Vector3& c2);
// The point of the rectangle (radius ignored) nearest p.
Vector3 ClosestPointOnRect(const Vector3& p, const OrientedRect& rect);
// Nearest points of segment pq and a triangle. faceContact is true when they come from the face (the segment
// pierces it or an end lies over it), false when they lie on an edge. A degenerate triangle is its edges.
float ClosestPointsSegmentTriangle(const Vector3& p, const Vector3& q, const Triangle& triangle, Vector3& onSegment,
                                   Vector3& onTriangle, bool& faceContact);

} // namespace math
