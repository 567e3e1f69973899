#pragma once

#include "Matrix4.h"
#include "Vector3.h"

// A rotation as a unit quaternion (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2). The identity
// by default. q and -q are the same rotation.
namespace math {

class Quaternion {
public:
    float x, y, z, w;

    Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

// The rotation by angle about the (normalised) axis, right-handed.
Quaternion QuaternionRotationAxis(const Vector3& axis, float angle);
// The rotation that applies first's rotation, then second's (like Matrix4Multiply with row vectors).
Quaternion QuaternionMultiply(const Quaternion& first, const Quaternion& second);
float QuaternionDot(const Quaternion& a, const Quaternion& b);
// q / |q|; the zero quaternion stays zero.
Quaternion QuaternionNormalize(const Quaternion& q);
// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc.
Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t);
// The row-vector rotation matrix of a unit quaternion.
Matrix4 Matrix4RotationQuaternion(const Quaternion& q);
// The unit quaternion of a rotation matrix (the upper 3 x 3 of m, rows orthonormal): the inverse of
// Matrix4RotationQuaternion up to the sign of the quaternion.
Quaternion QuaternionRotationMatrix(const Matrix4& m);

} // namespace math
