#pragma once

#include "Vector3.h"

// The plane dot(normal, p) = distance. A point p is on its inner side when dot(normal, p) >= distance.
namespace math {

class Plane {
public:
    Vector3 normal;
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& normal_, float distance_) : normal(normal_), distance(distance_) {}
};

} // namespace math
