/*
 * Builds, combines and inverts 4 x 4 matrices and applies them to vectors. Vectors are rows
 * multiplied from the left, so translation sits in row 3 and Matrix4Multiply(a, b) applies a
 * first, then b. The rotation, projection and look-at builders follow that layout, and swapping
 * factors or transposing one of them changes the result. Angles are in radians.
 */
#include "Matrix4.h"

#include <cmath>

namespace math {

Matrix4::Matrix4()
    : Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
{
}

Matrix4::Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                 float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
{
}

Matrix4 Matrix4::Zero() { return Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

bool Matrix4::operator==(const Matrix4& other) const
{
    // Exact comparison without tolerance; a matrix holding NaN is unequal even to itself.
    for (int i = 0; i < 16; ++i)
        if (Data()[i] != other.Data()[i])
            return false;
    return true;
}

Matrix4 Matrix4Multiply(const Matrix4& a, const Matrix4& b)
{
    // Row by row into plain floats (the rows of b are read once each per row of a), so the compiler keeps it in
    // vector registers; skeletal animation multiplies thousands of these per frame.
    float product[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            product[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] +
                            a.m[r][3] * b.m[3][c];
    return Matrix4(product[0][0], product[0][1], product[0][2], product[0][3], product[1][0], product[1][1],
                   product[1][2], product[1][3], product[2][0], product[2][1], product[2][2], product[2][3],
                   product[3][0], product[3][1], product[3][2], product[3][3]);
}

void Matrix4Transpose(const Matrix4& in, Matrix4& out)
{
    // Filled separately so that in and out may be the same matrix.
    Matrix4 transposed;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            transposed.m[c][r] = in.m[r][c];
    out = transposed;
}

namespace {

// Determinant of the 3 x 3 minor of in that leaves out the given row and column.
float Minor(const Matrix4& in, int skipRow, int skipColumn)
{
    float e[3][3];
    // i and j count only the kept rows and columns, which packs them together: with skipRow 1,
    // rows 0, 2 and 3 of the matrix land in rows 0, 1 and 2 of e.
    for (int r = 0, i = 0; r < 4; ++r) {
        if (r == skipRow)
            continue;
        for (int c = 0, j = 0; c < 4; ++c) {
            if (c == skipColumn)
                continue;
            e[i][j++] = in.m[r][c];
        }
        ++i;
    }
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

} // namespace

void Matrix4Inverse(const Matrix4& in, Matrix4& out)
{
    // Cofactor expansion: inverse = adjugate / determinant. Small, exact for integer matrices, and the
    // singular case (determinant 0, or too small to divide by) falls back to the identity.
    Matrix4 cofactors;
    // Signs alternate like a chessboard, starting with plus at (0, 0).
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            cofactors.m[r][c] = ((r + c) % 2 == 0 ? 1.0f : -1.0f) * Minor(in, r, c);
    float determinant = 0.0f;
    // Expansion along row 0 reuses the cofactors already computed.
    for (int c = 0; c < 4; ++c)
        determinant += in.m[0][c] * cofactors.m[0][c];
    // A determinant of NaN also gives a reciprocal that is not finite, and so ends in the
    // identity.
    const float reciprocal = 1.0f / determinant;
    if (determinant == 0.0f || !std::isfinite(reciprocal)) {
        out = Matrix4::Identity();
        return;
    }
    Matrix4 inverse;
    // The swapped indices transpose the cofactors into the adjugate; without the swap the result
    // would be the inverse's transpose, up to scale.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            inverse.m[r][c] = cofactors.m[c][r] * reciprocal;
    out = inverse;
}

void Matrix4PerspectiveRH(Matrix4& out, float fovY, float aspect, float nearZ, float farZ)
{
    // fovY is the full vertical angle. A right angle gives yScale 1, and with aspect 2 the x scale
    // is then 0.5.
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    out = Matrix4::Zero();
    out.m[0][0] = yScale / aspect;
    out.m[1][1] = yScale;
    // Together with the two entries below, this maps view z = -nearZ to depth 0 and z = -farZ to
    // depth 1 after the division by w, which is -z. nearZ and farZ must differ.
    out.m[2][2] = farZ / (nearZ - farZ);
    out.m[2][3] = -1.0f;
    out.m[3][2] = nearZ * farZ / (nearZ - farZ);
}

} // namespace math

namespace math {

Matrix4 Matrix4Translation(float x, float y, float z)
{
    Matrix4 m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Matrix4 Matrix4Scaling(float x, float y, float z)
{
    Matrix4 m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

Matrix4 Matrix4RotationX(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // For row vectors the sine goes above the diagonal here: a quarter turn takes +y to +z.
    return Matrix4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

Matrix4 Matrix4RotationY(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // The signs are mirrored compared with X and Z, so that a quarter turn takes +z to +x.
    return Matrix4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

Matrix4 Matrix4RotationZ(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return Matrix4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

Matrix4 Matrix4RotationAxis(const Vector3& axis, float angle)
{
    const Vector3 n = Vector3Normalize(axis);
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    // Rotation about an arbitrary unit axis. For n = (0, 0, 1) the rows reduce to (c, s, 0), (-s,
    // c, 0) and (0, 0, 1), the same as Matrix4RotationZ.
    return Matrix4(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0,
                   t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0,
                   t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0,
                   0, 0, 0, 1);
}

Matrix4 Matrix4LookAtRH(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    // Points from the target back to the eye, so the view looks along -z. The eye must differ from
    // the target, and up must not be parallel to this axis, or the cross product below vanishes.
    const Vector3 zAxis = Vector3Normalize(eye - target);
    const Vector3 xAxis = Vector3Normalize(Vector3Cross(up, zAxis));
    const Vector3 yAxis = Vector3Cross(zAxis, xAxis);
    // The axes fill the columns, which turns world directions into view ones, and the last row
    // moves the eye to the origin. An eye at (0,0,5) looking at the origin with up +y gets (0, 0,
    // -5, 1) there, so the target ends at z = -5.
    return Matrix4(xAxis.x, yAxis.x, zAxis.x, 0,
                   xAxis.y, yAxis.y, zAxis.y, 0,
                   xAxis.z, yAxis.z, zAxis.z, 0,
                   -Vector3DotProduct(xAxis, eye), -Vector3DotProduct(yAxis, eye), -Vector3DotProduct(zAxis, eye), 1);
}

Vector4 Vector4Transform(const Vector4& v, const Matrix4& m)
{
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + v.w * m.m[3][c];
    return Vector4(out[0], out[1], out[2], out[3]);
}

Vector3 Vector3TransformCoord(const Vector3& v, const Matrix4& m)
{
    const Vector4 h = Vector4Transform(Vector4(v.x, v.y, v.z, 1.0f), m);
    // The division matters for projections; affine matrices leave w at 1. A point with w = 0 has
    // no finite image.
    return Vector3(h.x / h.w, h.y / h.w, h.z / h.w);
}

Vector3 Vector3TransformNormal(const Vector3& v, const Matrix4& m)
{
    // With w = 0 the translation row drops out. The result is not normalised, so scaling changes
    // its length.
    const Vector4 h = Vector4Transform(Vector4(v.x, v.y, v.z, 0.0f), m);
    return Vector3(h.x, h.y, h.z);
}

} // namespace math
