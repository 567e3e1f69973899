#pragma once

#include "Vector3.h"

// A half line: the points origin + t * direction for t >= 0. Pick rays carry a unit direction.
namespace math {

class Ray {
public:
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_) {}
};

} // namespace math
