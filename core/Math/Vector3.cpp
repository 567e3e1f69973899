/*
 * Implements the vector operations that need a square root or trigonometry, plus the cross product
 * they build on. Lengths feed the normalising functions, and these feed the in-plane rotations.
 * Zero-length input is caught before each division.
 */
#include "Vector3.h"

#include <cmath>

namespace math {

namespace {
// Pi as the angle functions report it: the float just below the float nearest pi.
constexpr float kAnglePi = 3.1415925f;
// Below this product of lengths the angle between two vectors is taken as 0.
constexpr float kAngleLengthEpsilon = 0.00001f;
} // namespace

Vector3 Vector3Cross(const Vector3& a, const Vector3& b)
{
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector3& Vector3CrossProduct(Vector3& out, const Vector3& a, const Vector3& b)
{
    // The product is complete before out is written, so out may be a or b.
    out = Vector3Cross(a, b);
    return out;
}

float Vector3Length(const Vector3& v) { return std::sqrt(Vector3LengthSquared(v)); }

float DistBetweenVecs(const Vector3& a, const Vector3& b) { return Vector3Length(b - a); }

Vector3 Vector3Normalize(const Vector3& v)
{
    const float length = Vector3Length(v);
    if (length == 0.0f)
        return v;
    return v / length;
}

void Vector3NormalizeTo(const Vector3& in, Vector3& out)
{
    // Unlike Vector3Normalize, a zero input leaves out as it was. The length is taken first, so in
    // and out may be one object.
    const float length = Vector3Length(in);
    if (length != 0.0f)
        out = in / length;
}

float Vector3AngleBetween(const Vector3& a, const Vector3& b)
{
    const float lengths = Vector3Length(a) * Vector3Length(b);
    if (lengths <= kAngleLengthEpsilon)
        return 0.0f;
    // Rounding can carry the cosine of parallel vectors just past 1 or -1, where acos would return
    // NaN, so both ends are answered directly.
    const float cosine = Vector3DotProduct(a, b) / lengths;
    if (cosine <= -1.0f)
        return kAnglePi;
    if (cosine >= 1.0f)
        return 0.0f;
    return std::acos(cosine);
}

Vector3 Vector3RotateInPlane(const Vector3& v, const Vector3& axis, float angle)
{
    const Vector3 direction = Vector3Normalize(v);
    const Vector3 k = Vector3Normalize(axis);
    // This is the rotation formula without its term along the axis, so it is exact for v
    // perpendicular to axis. For v = (2,0,0), axis = (0,0,3) and 90 degrees, the unit result
    // (0,1,0) is scaled back to (0,2,0).
    Vector3 rotated = direction * std::cos(angle) + Vector3Cross(k, direction) * std::sin(angle);
    Vector3NormalizeTo(rotated, rotated);
    return rotated * Vector3Length(v);
}

Vector3 Vector3RotateToward(const Vector3& a, const Vector3& b, float angle)
{
    // A positive turn about a x b carries a toward b. The angle is not capped at the one between
    // them, so a large one goes past b.
    const Vector3 axis = Vector3Cross(a, b);
    const Vector3 t = Vector3Cross(a, axis);
    if (Vector3DotProduct(t, b) > 0.0f)
        angle = -angle;
    return Vector3RotateInPlane(a, axis, angle);
}

} // namespace math
