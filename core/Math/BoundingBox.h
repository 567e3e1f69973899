#pragma once

#include "Vector3.h"

// An axis-aligned box given by its min and max corners. It is valid when min <= max on every axis;
// nothing checks that, so callers build it that way.
namespace math {

class BoundingBox {
public:
    Vector3 min;
    Vector3 max;

    BoundingBox() = default;
    BoundingBox(const Vector3& min_, const Vector3& max_) : min(min_), max(max_) {}
};

} // namespace math
