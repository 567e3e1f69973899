#pragma once

#include "Vector3.h"

// The points within radius of the segment p0..p1 (its axis).
namespace math {

class Capsule {
public:
    Vector3 p0;
    Vector3 p1;
    float radius = 0.0f;

    Capsule() = default;
    Capsule(const Vector3& p0_, const Vector3& p1_, float radius_) : p0(p0_), p1(p1_), radius(radius_) {}
};

} // namespace math
