#pragma once

#include "Vector3.h"

// The points within radius of center.
namespace math {

class Sphere {
public:
    Vector3 center;
    float radius = 0.0f;

    Sphere() = default;
    Sphere(const Vector3& center_, float radius_) : center(center_), radius(radius_) {}
};

} // namespace math
