#pragma once

// A point or direction in the right-handed, y-up world, in single precision.
// Multiplied by a Matrix4 it acts as a row vector on the left.
namespace math {

class Vector3 {
public:
    float x, y, z;

    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator+(const Vector3& b) const { return Vector3(x + b.x, y + b.y, z + b.z); }
    Vector3 operator-(const Vector3& b) const { return Vector3(x - b.x, y - b.y, z - b.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    // One division and three multiplications; a zero divisor gives infinities, as float arithmetic does.
    Vector3 operator/(float s) const { return *this * (1.0f / s); }

    Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    Vector3& operator*=(float s) { return *this = *this * s; }

    bool operator==(const Vector3& b) const { return x == b.x && y == b.y && z == b.z; }
    bool operator!=(const Vector3& b) const { return !(*this == b); }
};

inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

inline float Vector3DotProduct(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// out = a x b; out may be a or b.
Vector3& Vector3CrossProduct(Vector3& out, const Vector3& a, const Vector3& b);
// The cross product by value, for expressions.
Vector3 Vector3Cross(const Vector3& a, const Vector3& b);
inline float Vector3LengthSquared(const Vector3& v) { return Vector3DotProduct(v, v); }
float Vector3Length(const Vector3& v);
float DistBetweenVecs(const Vector3& a, const Vector3& b);
inline float Vector3DistanceSquared(const Vector3& a, const Vector3& b) { return Vector3LengthSquared(b - a); }
// v / |v|; the zero vector stays zero (exact test, no epsilon).
Vector3 Vector3Normalize(const Vector3& v);
// out = in / |in| unless |in| is 0, in which case out keeps its value. in and out may be one object.
void Vector3NormalizeTo(const Vector3& in, Vector3& out);
// Radians in 0..pi; 0 when either vector is (nearly) zero.
float Vector3AngleBetween(const Vector3& a, const Vector3& b);
// Turns v's direction about axis (right-handed) within the plane perpendicular to the axis, keeping v's length.
Vector3 Vector3RotateInPlane(const Vector3& v, const Vector3& axis, float angle);
// Turns a toward b by angle (past b when the angle exceeds the angle between them).
Vector3 Vector3RotateToward(const Vector3& a, const Vector3& b, float angle);
// Linear blend a + (b - a) * t.
inline Vector3 Vector3Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// max when value > max, else min when value < min, else value (the upper bound wins when min > max).
inline float Clamp(float value, float min, float max)
{
    if (value > max)
        return max;
    if (value < min)
        return min;
    return value;
}

} // namespace math
