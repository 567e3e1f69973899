#pragma once

#include "Vector3.h"

// Three corners. Seen from the side its normal normalise((b - a) x (c - a)) points to, a, b, c run
// counter-clockwise. A triangle whose corners are collinear has no normal (the zero vector).
namespace math {

class Triangle {
public:
    Vector3 a;
    Vector3 b;
    Vector3 c;

    Triangle() = default;
    Triangle(const Vector3& a_, const Vector3& b_, const Vector3& c_) : a(a_), b(b_), c(c_) {}

    Vector3 Normal() const { return Vector3Normalize(Vector3Cross(b - a, c - a)); }
    // True when the corners span no area, so the triangle has no plane.
    bool IsDegenerate() const { return Vector3Length(Vector3Cross(b - a, c - a)) == 0.0f; }
};

} // namespace math
