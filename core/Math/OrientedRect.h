#pragma once

#include "Vector3.h"

// A rounded rectangle: the points within radius of center + s*u + t*v with |s| <= halfU and |t| <= halfV.
// u and v are perpendicular unit vectors.
namespace math {

class OrientedRect {
public:
    Vector3 center;
    Vector3 u;
    Vector3 v;
    float halfU = 0.0f;
    float halfV = 0.0f;
    float radius = 0.0f;

    OrientedRect() = default;
    OrientedRect(const Vector3& center_, const Vector3& u_, const Vector3& v_, float halfU_, float halfV_,
                 float radius_)
        : center(center_), u(u_), v(v_), halfU(halfU_), halfV(halfV_), radius(radius_)
    {
    }
};

} // namespace math
