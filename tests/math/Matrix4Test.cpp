#include "MathTestUtil.h"

#include "core/Math/Matrix3.h"
#include "core/Math/Matrix4.h"

#include <cmath>

using math::Matrix4;
using math::Vector3;
using mathtest::Near;

namespace {
// v x M with w = 1, then the divide by w, written out here so the tests do not lean on the library.
Vector3 TransformPoint(const Vector3& v, const Matrix4& m)
{
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + m.m[3][c];
    return Vector3(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
}
} // namespace

TEST(Matrix4, DefaultsAndLayout)
{
    const Matrix4 identity;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(identity.m[r][c], r == c ? 1.0f : 0.0f);
    Matrix4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.Data()[i], static_cast<float>(i)); // m[r][c] at index 4r + c
    EXPECT_EQ(m(3, 1), 13.0f);
    m = m; // self-assignment keeps the values
    EXPECT_EQ(m.Data()[15], 15.0f);
    const math::Matrix3 zero3;
    for (const auto& row : zero3.m)
        for (float e : row)
            EXPECT_EQ(e, 0.0f);
}

TEST(Matrix4, MultiplyAppliesTheLeftOperandFirst)
{
    const Matrix4 a(1, 2, 0, 0, 0, 1, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1);
    const Matrix4 b(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1);
    // Hand-multiplied rows of a x b.
    const Matrix4 expected(2, 6, 0, 0, 0, 3, 0, 0, 6, 0, 4, 0, 5, 6, 7, 1);
    EXPECT_EQ(math::Matrix4Multiply(a, b), expected);
    // A scale then a translation: the point is scaled first, then moved.
    const Matrix4 scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    const Matrix4 move(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1);
    EXPECT_TRUE(Near(TransformPoint(Vector3(1, 1, 1), math::Matrix4Multiply(scale, move)), Vector3(12, 22, 32)));
}

TEST(Matrix4, TransposeInPlace)
{
    Matrix4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    math::Matrix4Transpose(m, m);
    EXPECT_EQ(m, Matrix4(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
}

TEST(Matrix4, InverseOfHandComputedMatrices)
{
    // Translation (1,2,3) after scale 2: the inverse scales by 1/2 and moves by (-0.5,-1,-1.5).
    const Matrix4 m(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1);
    Matrix4 inverse;
    math::Matrix4Inverse(m, inverse);
    EXPECT_TRUE(Near(inverse, Matrix4(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, -0.5f, -1, -1.5f, 1)));
    // A shear with determinant 1, inverted by hand.
    const Matrix4 shear(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 3, 0, 0, 0, 1);
    math::Matrix4Inverse(shear, inverse);
    EXPECT_TRUE(Near(inverse, Matrix4(1, -2, 0, 0, 0, 1, 0, 0, 0, 0, 1, -3, 0, 0, 0, 1)));
    // In place, with a general matrix: M x inverse(M) is the identity.
    const Matrix4 general(4, 7, 2, 1, 3, 6, 1, 0, 2, 5, 3, 2, 1, 1, 1, 5);
    Matrix4 work = general;
    math::Matrix4Inverse(work, work);
    EXPECT_TRUE(Near(math::Matrix4Multiply(general, work), Matrix4(), 1e-5f));
}

TEST(Matrix4, SingularInverseIsIdentity)
{
    const Matrix4 singular[] = {
        Matrix4::Zero(),
        Matrix4(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 1, 0), // row 1 = 2 x row 0
        Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),  // flattens z
    };
    for (const Matrix4& m : singular) {
        Matrix4 out(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
        math::Matrix4Inverse(m, out);
        EXPECT_EQ(out, Matrix4()) << m;
    }
}

TEST(Matrix4, PerspectiveRHElementsAndDepthRange)
{
    Matrix4 p(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    const float fov = 1.0471975f, aspect = 4.0f / 3.0f, nearZ = 1.0f, farZ = 10000.0f;
    math::Matrix4PerspectiveRH(p, fov, aspect, nearZ, farZ);
    const float cot = 1.7320508f; // cot(30 degrees) = sqrt 3
    Matrix4 expected = Matrix4::Zero();
    expected.m[0][0] = cot * 0.75f;
    expected.m[1][1] = cot;
    expected.m[2][2] = 10000.0f / -9999.0f;
    expected.m[2][3] = -1.0f;
    expected.m[3][2] = 10000.0f / -9999.0f;
    EXPECT_TRUE(Near(p, expected));
    // The view looks down -z: the near plane maps to depth 0, the far plane to depth 1.
    EXPECT_NEAR(TransformPoint(Vector3(0, 0, -1), p).z, 0.0f, 1e-6f);
    EXPECT_NEAR(TransformPoint(Vector3(0, 0, -10000), p).z, 1.0f, 1e-6f);
    // A point on the top edge of the field of view (y = z tan 30 degrees) maps to y = 1.
    EXPECT_NEAR(TransformPoint(Vector3(0, 10.0f / cot, -10), p).y, 1.0f, 1e-5f);
}
