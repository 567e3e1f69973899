/*
 * Pins down the vector functions, Clamp and the math constants, including results at the edges:
 * zero vectors, aliased outputs, parallel inputs and inverted bounds. Exact comparison is used
 * where the precise float matters, and Near or EXPECT_FLOAT_EQ where rounding may differ. Angles
 * are in radians, and turns follow the right-hand rule.
 */
#include "MathTestUtil.h"

#include "core/Math/MathConstants.h"
#include "core/Math/Vector3.h"

#include <cmath>

using math::Vector3;
using mathtest::Near;

TEST(Vector3, DefaultIsZeroAndOperatorsWorkComponentwise)
{
    EXPECT_EQ(Vector3(), Vector3(0, 0, 0));
    const Vector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(2, 4, 8) / 2.0f, Vector3(1, 2, 4));
}

TEST(Vector3, DivisionMultipliesByTheReciprocal)
{
    // For 3 / 7 the rounded reciprocal times 3 differs from the true quotient in the last bit.
    volatile float seven = 7.0f;
    // Reading a volatile makes the compiler fetch the divisor at run time instead of folding the
    // divisions into constants.
    const float reciprocal = 1.0f / seven;
    // Guards the premise: if both ways gave the same float, the next check could not tell them
    // apart.
    ASSERT_NE(3.0f / seven, 3.0f * reciprocal);
    EXPECT_EQ((Vector3(3, 3, 3) / seven).x, 3.0f * reciprocal);
}

TEST(Vector3, DotCrossLengthAndDistance)
{
    const Vector3 a(1, 2, 3), b(4, 5, 6);
    EXPECT_FLOAT_EQ(math::Vector3DotProduct(a, b), 32.0f);
    Vector3 out(9, 9, 9);
    // The function returns a reference to its output argument, not to a temporary.
    EXPECT_EQ(&math::Vector3CrossProduct(out, a, b), &out);
    EXPECT_EQ(out, Vector3(-3, 6, -3));
    EXPECT_EQ(math::Vector3Cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1)); // right-handed
    Vector3 aliased = a;
    // The output is also an input here. Storing x before y and z were computed would spoil them,
    // since both need the old x.
    math::Vector3CrossProduct(aliased, aliased, b);
    EXPECT_EQ(aliased, Vector3(-3, 6, -3));
    EXPECT_FLOAT_EQ(math::Vector3Length(Vector3(2, 3, 6)), 7.0f);
    EXPECT_FLOAT_EQ(math::Vector3LengthSquared(Vector3(2, 3, 6)), 49.0f);
    EXPECT_FLOAT_EQ(math::DistBetweenVecs(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7.0f);
    EXPECT_FLOAT_EQ(math::Vector3DistanceSquared(Vector3(1, 1, 1), Vector3(3, 4, 7)), 49.0f);
}

TEST(Vector3, NormalizeKeepsZeroAndNormalizeToLeavesDestination)
{
    // A zero vector has no direction. Normalize hands it back as zero, while NormalizeTo below
    // leaves the old destination untouched.
    EXPECT_EQ(math::Vector3Normalize(Vector3()), Vector3());
    EXPECT_TRUE(Near(math::Vector3Normalize(Vector3(0, 3, 4)), Vector3(0, 0.6f, 0.8f)));
    Vector3 out(7, 8, 9);
    math::Vector3NormalizeTo(Vector3(), out);
    EXPECT_EQ(out, Vector3(7, 8, 9));
    Vector3 same(0, 0, 5);
    math::Vector3NormalizeTo(same, same);
    EXPECT_EQ(same, Vector3(0, 0, 1));
}

// Expected angles are compared exactly, so each must be the very float the function returns.
struct AngleCase {
    Vector3 a, b;
    float expected;
};

TEST(Vector3, AngleBetween)
{
    // Lengths too small to divide by give 0, whatever the direction: the last pair is
    // perpendicular, but 0.001 * 0.001 = 1e-6 falls under the limit.
    const AngleCase cases[] = {
        {Vector3(), Vector3(1, 0, 0), 0.0f},
        {Vector3(1, 0, 0), Vector3(-1, 0, 0), 3.1415925f},
        {Vector3(1, 0, 0), Vector3(2, 0, 0), 0.0f},
        {Vector3(1, 0, 0), Vector3(0, 0, 5), std::acos(0.0f)},
        {Vector3(0.001f, 0, 0), Vector3(0, 0.001f, 0), 0.0f}, // product of lengths below 1e-5
    };
    for (const AngleCase& c : cases)
        EXPECT_EQ(math::Vector3AngleBetween(c.a, c.b), c.expected) << c.a << " " << c.b;
    // Pi here is one float step below the float nearest pi.
    EXPECT_LT(math::Vector3AngleBetween(Vector3(1, 0, 0), Vector3(-1, 0, 0)), static_cast<float>(M_PI));
}

// The axis need not have unit length, as "length kept" shows with an axis of length 2: the result
// keeps the length of v.
struct RotateCase {
    const char* name;
    Vector3 v, axis;
    float angle;
    Vector3 expected;
};

TEST(Vector3, RotateInPlane)
{
    const float quarter = static_cast<float>(M_PI / 2);
    // With a zero axis the cross product vanishes and only the cosine part is left to renormalise.
    // cos 0.3 is positive, so (2,0,0) stays; cos 3 is negative, so it flips to (-2,0,0).
    const RotateCase cases[] = {
        {"x about +y", Vector3(1, 0, 0), Vector3(0, 1, 0), quarter, Vector3(0, 0, -1)},
        {"length kept", Vector3(3, 0, 0), Vector3(0, 2, 0), quarter, Vector3(0, 0, -3)},
        {"z about +x", Vector3(0, 0, 1), Vector3(1, 0, 0), quarter, Vector3(0, -1, 0)},
        // (1,1,0)/sqrt2 about +y: k x n = (0,0,-1)/sqrt2, renormalised to -z, then scaled back to |v| = sqrt 2
        {"axis component dropped", Vector3(1, 1, 0), Vector3(0, 1, 0), quarter, Vector3(0, 0, -std::sqrt(2.0f))},
        {"zero axis small angle", Vector3(2, 0, 0), Vector3(), 0.3f, Vector3(2, 0, 0)},
        {"zero axis large angle", Vector3(2, 0, 0), Vector3(), 3.0f, Vector3(-2, 0, 0)},
    };
    for (const RotateCase& c : cases)
        EXPECT_TRUE(Near(math::Vector3RotateInPlane(c.v, c.axis, c.angle), c.expected)) << c.name;
}

TEST(Vector3, RotateToward)
{
    const float quarter = static_cast<float>(M_PI / 2);
    // The argument order sets the sense of the turn: this pair and the next swap the vectors, and
    // each ends on its second one.
    EXPECT_TRUE(Near(math::Vector3RotateToward(Vector3(1, 0, 0), Vector3(0, 0, 1), quarter), Vector3(0, 0, 1)));
    EXPECT_TRUE(Near(math::Vector3RotateToward(Vector3(0, 0, 1), Vector3(1, 0, 0), quarter), Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(math::Vector3RotateToward(Vector3(1, 0, 0), Vector3(0, 1, 0), 0.1f),
                     Vector3(std::cos(0.1f), std::sin(0.1f), 0)));
    // Parallel vectors have no axis: a small angle leaves a as it is.
    EXPECT_TRUE(Near(math::Vector3RotateToward(Vector3(1, 0, 0), Vector3(4, 0, 0), 0.5f), Vector3(1, 0, 0)));
}

TEST(Vector3, ClampTestsTheUpperBoundFirst)
{
    EXPECT_EQ(math::Clamp(5, 0, 1), 1);
    EXPECT_EQ(math::Clamp(-1, 0, 1), 0);
    // The result keeps the value's float type although the bounds are ints; an int result would be
    // 0.
    EXPECT_EQ(math::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(math::Clamp(5, 3, 1), 1);
    // With bounds 3 and 1 the order shows: 2 > 1 gives 1 at once, while testing the lower bound
    // first would give 3.
    EXPECT_EQ(math::Clamp(2, 3, 1), 1);
    EXPECT_EQ(math::Clamp(0, 3, 1), 3);
}

TEST(MathConstants, DeriveFromThreePointOneFourOneFiveNine)
{
    EXPECT_EQ(math::PI, 3.14159f);
    EXPECT_NE(math::PI, static_cast<float>(M_PI));
    // 3.14159 lies about 11 float steps below pi, so even the four steps allowed by
    // EXPECT_FLOAT_EQ would reject a value derived from M_PI.
    EXPECT_FLOAT_EQ(math::TWO_PI, 6.28318f);
    EXPECT_FLOAT_EQ(math::HALF_PI, 1.570795f);
    EXPECT_FLOAT_EQ(math::QUARTER_PI, 0.7853975f);
}
