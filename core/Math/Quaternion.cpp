/*
 * Converts rotations between axis-angle, quaternion and row-vector matrix form, and chains or
 * blends them as quaternions. The functions keep no state, so they can be called in any order.
 * Multiplying, blending and converting to a matrix take unit inputs for granted and do not check
 * them. Rounding therefore adds up over a long chain of products, and QuaternionNormalize brings
 * the length back to 1.
 */
#include "Quaternion.h"

#include <cmath>

namespace math {

namespace {
// Above this cosine the arc is so short that a linear blend is as good and avoids dividing by ~0.
constexpr float kSlerpLinearThreshold = 0.9999f;
} // namespace

// The half angle is what makes the matrix conversion come out at the full angle: 90 degrees about
// y gives (0, 0.7071, 0, 0.7071). The axis may have any length except zero, which has no direction
// to keep.
Quaternion QuaternionRotationAxis(const Vector3& axis, float angle)
{
    const Vector3 n = Vector3Normalize(axis);
    const float s = std::sin(angle / 2.0f);
    return Quaternion(n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f));
}

Quaternion QuaternionMultiply(const Quaternion& first, const Quaternion& second)
{
    // The Hamilton product second * first: rotating by it equals rotating by first, then by second.
    const Quaternion& a = second;
    const Quaternion& b = first;
    // The order matters: 90 degrees about x as first and 90 degrees about y as second give (0.5,
    // 0.5, -0.5, 0.5), while swapping them turns z into +0.5.
    return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

float QuaternionDot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quaternion QuaternionNormalize(const Quaternion& q)
{
    const float length = std::sqrt(QuaternionDot(q, q));
    if (length == 0.0f)
        return q;
    const float inverse = 1.0f / length;
    return Quaternion(q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse);
}

Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t)
{
    float cosine = QuaternionDot(a, b);
    float sign = 1.0f;
    if (cosine < 0.0f) { // -b is the same rotation and lies on the shorter arc
        cosine = -cosine;
        sign = -1.0f;
    }
    float weightA = 1.0f - t, weightB = t;
    // The branch also keeps acos in its domain, since rounding can push the cosine of two equal
    // quaternions slightly above 1. Example: cosine 0 and t = 0.5 give an angle of pi/2 and both
    // weights 0.7071. The linear weights would be 0.5 each and leave a result of length 0.7071.
    if (cosine < kSlerpLinearThreshold) {
        const float angle = std::acos(cosine);
        const float inverseSine = 1.0f / std::sin(angle);
        weightA = std::sin((1.0f - t) * angle) * inverseSine;
        weightB = std::sin(t * angle) * inverseSine;
    }
    weightB *= sign;
    return Quaternion(a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB);
}

Matrix4 Matrix4RotationQuaternion(const Quaternion& q)
{
    // Each product is doubled below, which holds for a unit q only; another length would add scale
    // or skew. For 90 degrees about z, zz and wz are both 0.5, so the first row becomes (0, 1, 0)
    // and the x axis turns into y.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return Matrix4(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy), 0,
                   2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx), 0,
                   2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy), 0,
                   0, 0, 0, 1);
}

Quaternion QuaternionRotationMatrix(const Matrix4& m)
{
    // Built from the largest of w, x, y, z so the division is never by a small number.
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    Quaternion q;
    // For a rotation matrix trace + 1 equals 4w², so s is 4|w| and a positive trace keeps it above
    // 2. The differences of mirrored elements are 4wx, 4wy and 4wz, and dividing them by s leaves
    // x, y and z.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quaternion((m.m[1][2] - m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s, (m.m[0][1] - m.m[1][0]) / s,
                       0.25f * s);
    } else if (m.m[0][0] > m.m[1][1] && m.m[0][0] > m.m[2][2]) {
        // Here the diagonal sum is 4x², so s is 4|x|. A half turn about x has the diagonal (1, -1,
        // -1): the trace is -1, s is 4 and the result is (1, 0, 0, 0). The two branches below do
        // the same for y and z.
        const float s = std::sqrt(1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]) * 2.0f;
        q = Quaternion(0.25f * s, (m.m[0][1] + m.m[1][0]) / s, (m.m[2][0] + m.m[0][2]) / s,
                       (m.m[1][2] - m.m[2][1]) / s);
    } else if (m.m[1][1] > m.m[2][2]) {
        const float s = std::sqrt(1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]) * 2.0f;
        q = Quaternion((m.m[0][1] + m.m[1][0]) / s, 0.25f * s, (m.m[1][2] + m.m[2][1]) / s,
                       (m.m[2][0] - m.m[0][2]) / s);
    } else {
        const float s = std::sqrt(1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]) * 2.0f;
        q = Quaternion((m.m[2][0] + m.m[0][2]) / s, (m.m[1][2] + m.m[2][1]) / s, 0.25f * s,
                       (m.m[0][1] - m.m[1][0]) / s);
    }
    // Takes out the small length error left when the rows of m are not exactly orthonormal.
    return QuaternionNormalize(q);
}

} // namespace math
