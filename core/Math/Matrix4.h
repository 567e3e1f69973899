#pragma once

#include "Vector3.h"
#include "Vector4.h"

// A 4 x 4 single-precision matrix, row-major (m[r][c] is element 4r + c of the sixteen floats).
// Points are row vectors multiplied on the left (v' = v x M), so a translation sits in m[3][0..2].
// It starts as the identity.
namespace math {

class Matrix4 {
public:
    float m[4][4];

    Matrix4();
    Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
            float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);
    Matrix4(const Matrix4& other) = default;
    Matrix4& operator=(const Matrix4& other) = default;

    static Matrix4 Identity() { return Matrix4(); }
    static Matrix4 Zero();

    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }
    // The sixteen floats in memory order, for handing to the graphics layer unchanged.
    const float* Data() const { return &m[0][0]; }
    float* Data() { return &m[0][0]; }

    bool operator==(const Matrix4& other) const;
    bool operator!=(const Matrix4& other) const { return !(*this == other); }
};

// a x b: with row vectors, a is applied first, then b.
Matrix4 Matrix4Multiply(const Matrix4& a, const Matrix4& b);
// out = transpose(in); in and out may be one object.
void Matrix4Transpose(const Matrix4& in, Matrix4& out);
// out = inverse(in); a singular in gives the identity. in and out may be one object.
void Matrix4Inverse(const Matrix4& in, Matrix4& out);
// Right-handed perspective projection: view space looks down -z, depth maps to 0..1.
void Matrix4PerspectiveRH(Matrix4& out, float fovY, float aspect, float nearZ, float farZ);

// Builders. Every rotation turns right-handed: counter-clockwise seen from the tip of its axis.
Matrix4 Matrix4Translation(float x, float y, float z);
Matrix4 Matrix4Scaling(float x, float y, float z);
Matrix4 Matrix4RotationX(float angle);
Matrix4 Matrix4RotationY(float angle);
Matrix4 Matrix4RotationZ(float angle);
// About an axis through the origin; the axis is normalised first.
Matrix4 Matrix4RotationAxis(const Vector3& axis, float angle);
// The right-handed view matrix of a camera at eye looking at target: view space looks down -z.
Matrix4 Matrix4LookAtRH(const Vector3& eye, const Vector3& target, const Vector3& up);

// (v, 1) x m, divided by the resulting w.
Vector3 Vector3TransformCoord(const Vector3& v, const Matrix4& m);
// (v, 0) x m: a direction, unaffected by translation.
Vector3 Vector3TransformNormal(const Vector3& v, const Matrix4& m);
// v x m.
Vector4 Vector4Transform(const Vector4& v, const Matrix4& m);

} // namespace math
