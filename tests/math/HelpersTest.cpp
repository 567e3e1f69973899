// Matrix builders, point transforms, projection to the screen and quaternions, each against values
// worked out by hand.
#include "MathTestUtil.h"

#include "core/Math/Matrix4.h"
#include "core/Math/Quaternion.h"
#include "core/Math/Viewport.h"

#include <cmath>

using math::Matrix4;
using math::Quaternion;
using math::Vector3;
using mathtest::Near;

namespace {
const float kQuarterTurn = static_cast<float>(M_PI / 2);
const float kRootHalf = std::sqrt(0.5f);

::testing::AssertionResult Near(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f)
{
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance &&
        std::abs(a.w - b.w) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

struct RotationCase {
    const char* name;
    Matrix4 rotation;
    Vector3 in, out;
};
} // namespace

TEST(MatrixBuilders, RotationsAreRightHanded)
{
    const RotationCase cases[] = {
        {"y: x to -z", math::Matrix4RotationY(kQuarterTurn), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {"y: z to x", math::Matrix4RotationY(kQuarterTurn), Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {"x: y to z", math::Matrix4RotationX(kQuarterTurn), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"z: x to y", math::Matrix4RotationZ(kQuarterTurn), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {"axis y (not unit): x to -z", math::Matrix4RotationAxis(Vector3(0, 5, 0), kQuarterTurn), Vector3(1, 0, 0),
         Vector3(0, 0, -1)},
        {"axis -x: y to -z", math::Matrix4RotationAxis(Vector3(-1, 0, 0), kQuarterTurn), Vector3(0, 1, 0),
         Vector3(0, 0, -1)},
        // A third of a turn about the diagonal cycles the axes x -> y -> z -> x.
        {"diagonal: x to y", math::Matrix4RotationAxis(Vector3(1, 1, 1), 2.0943951f), Vector3(1, 0, 0),
         Vector3(0, 1, 0)},
        {"diagonal: z to x", math::Matrix4RotationAxis(Vector3(1, 1, 1), 2.0943951f), Vector3(0, 0, 1),
         Vector3(1, 0, 0)},
    };
    for (const RotationCase& c : cases)
        EXPECT_TRUE(Near(math::Vector3TransformCoord(c.in, c.rotation), c.out)) << c.name;
}

TEST(MatrixBuilders, TranslationAndScaling)
{
    EXPECT_EQ(math::Vector3TransformCoord(Vector3(1, 2, 3), math::Matrix4Translation(10, 20, 30)), Vector3(11, 22, 33));
    EXPECT_EQ(math::Vector3TransformNormal(Vector3(1, 2, 3), math::Matrix4Translation(10, 20, 30)), Vector3(1, 2, 3));
    EXPECT_EQ(math::Vector3TransformCoord(Vector3(1, 2, 3), math::Matrix4Scaling(2, 3, 4)), Vector3(2, 6, 12));
}

TEST(MatrixBuilders, TransformCoordDividesByW)
{
    Matrix4 m = math::Matrix4Translation(2, 4, 6);
    m.m[3][3] = 2.0f; // (1,1,1,1) x m = (3, 5, 7, 2)
    EXPECT_EQ(math::Vector3TransformCoord(Vector3(1, 1, 1), m), Vector3(1.5f, 2.5f, 3.5f));
    const math::Vector4 h = math::Vector4Transform(math::Vector4(1, 1, 1, 1), m);
    EXPECT_EQ(h, math::Vector4(3, 5, 7, 2));
}

TEST(MatrixBuilders, LookAtRightHanded)
{
    // Eye (0,4,-7) looking at the origin: z = (0,4,-7)/sqrt65, x = (-1,0,0), y = (0,7,4)/sqrt65, row 3 = (0,0,-sqrt65).
    const float r = std::sqrt(65.0f);
    const Matrix4 view = math::Matrix4LookAtRH(Vector3(0, 4, -7), Vector3(0, 0, 0), Vector3(0, 1, 0));
    const Matrix4 expected(-1, 0, 0, 0, 0, 7 / r, 4 / r, 0, 0, 4 / r, -7 / r, 0, 0, 0, -r, 1);
    EXPECT_TRUE(Near(view, expected));
    EXPECT_TRUE(Near(math::Vector3TransformCoord(Vector3(0, 0, 0), view), Vector3(0, 0, -r), 1e-5f));
    EXPECT_TRUE(Near(math::Vector3TransformCoord(Vector3(0, 4, -7), view), Vector3(0, 0, 0), 1e-5f));
}

TEST(Viewport, ProjectAndUnprojectAgainstHandValues)
{
    Matrix4 projection;
    math::Matrix4PerspectiveRH(projection, 1.0471975f, 4.0f / 3.0f, 1.0f, 100.0f);
    const math::Viewport viewport(10, 20, 800, 600);
    const Matrix4 identity;
    // On the axis at the near plane: the centre pixel at depth 0.
    EXPECT_TRUE(Near(math::Vector3Project(Vector3(0, 0, -1), viewport, projection, identity, identity),
                     Vector3(410, 320, 0), 1e-3f));
    // On the top edge of the field of view (y = 10 tan 30 degrees at z = -10): pixel row 20, the top.
    EXPECT_TRUE(Near(math::Vector3Project(Vector3(0, 10 / std::sqrt(3.0f), -10), viewport, projection, identity,
                                          identity),
                     Vector3(410, 20, 100.0f / 99.0f * 0.9f), 1e-3f));
    // The centre pixel at depth 1 lies on the far plane; the top-left corner at depth 0 on the near plane.
    EXPECT_TRUE(Near(math::Vector3Unproject(Vector3(410, 320, 1), viewport, projection, identity, identity),
                     Vector3(0, 0, -100), 1e-2f));
    const float halfHeight = 1 / std::sqrt(3.0f), halfWidth = halfHeight * 4 / 3;
    EXPECT_TRUE(Near(math::Vector3Unproject(Vector3(10, 20, 0), viewport, projection, identity, identity),
                     Vector3(-halfWidth, halfHeight, -1), 1e-4f));
    // The view and world matrices come into it: a world moved by -5 on x shows the origin 5 units right of centre.
    EXPECT_TRUE(Near(math::Vector3Unproject(Vector3(410, 320, 0), viewport, projection, identity,
                                            math::Matrix4Translation(-5, 0, 0)),
                     Vector3(5, 0, -1), 1e-4f));
}

TEST(Quaternion, AxisAngleAndMatrix)
{
    const Quaternion yaw = math::QuaternionRotationAxis(Vector3(0, 3, 0), kQuarterTurn);
    EXPECT_TRUE(Near(yaw, Quaternion(0, kRootHalf, 0, kRootHalf)));
    EXPECT_TRUE(Near(math::Vector3TransformCoord(Vector3(1, 0, 0), math::Matrix4RotationQuaternion(yaw)),
                     Vector3(0, 0, -1)));
    EXPECT_EQ(math::Matrix4RotationQuaternion(Quaternion()), Matrix4());
}

// Each branch of the conversion (w, x, y or z largest) gives back the quaternion, up to its sign.
TEST(Quaternion, FromARotationMatrixAndBack)
{
    const struct {
        Vector3 axis;
        float angle;
    } rotations[] = {{Vector3(0, 1, 0), 0.3f}, {Vector3(1, 0, 0), 3.0f}, {Vector3(0, 1, 0), 3.0f},
                     {Vector3(0, 0, 1), 3.0f}, {Vector3(1, 2, 3), 1.9f}, {Vector3(0, 0, 1), 0.0f}};
    for (const auto& r : rotations) {
        const Quaternion q = math::QuaternionRotationAxis(r.axis, r.angle);
        Quaternion back = math::QuaternionRotationMatrix(math::Matrix4RotationQuaternion(q));
        if (math::QuaternionDot(back, q) < 0)
            back = Quaternion(-back.x, -back.y, -back.z, -back.w);
        EXPECT_TRUE(Near(back, q, 1e-5f)) << r.angle;
    }
}

TEST(Quaternion, MultiplyAppliesTheFirstOperandFirst)
{
    const Quaternion aboutY = math::QuaternionRotationAxis(Vector3(0, 1, 0), kQuarterTurn);
    const Quaternion aboutX = math::QuaternionRotationAxis(Vector3(1, 0, 0), kQuarterTurn);
    // Hamilton product x * y by hand: w = 1/2, v = (1/2, 1/2, 1/2): a third of a turn about the diagonal.
    const Quaternion yThenX = math::QuaternionMultiply(aboutY, aboutX);
    EXPECT_TRUE(Near(yThenX, Quaternion(0.5f, 0.5f, 0.5f, 0.5f)));
    // x turns to -z about y, then -z turns to +y about x.
    EXPECT_TRUE(Near(math::Vector3TransformCoord(Vector3(1, 0, 0), math::Matrix4RotationQuaternion(yThenX)),
                     Vector3(0, 1, 0)));
    // The other order: x stays x about x, then turns to -z about y.
    EXPECT_TRUE(Near(math::Vector3TransformCoord(Vector3(1, 0, 0),
                                                 math::Matrix4RotationQuaternion(math::QuaternionMultiply(aboutX, aboutY))),
                     Vector3(0, 0, -1)));
}

TEST(Quaternion, SlerpTakesTheShortArc)
{
    const Quaternion identity;
    const Quaternion quarter(0, kRootHalf, 0, kRootHalf);
    const Quaternion eighth(0, std::sin(static_cast<float>(M_PI / 8)), 0, std::cos(static_cast<float>(M_PI / 8)));
    EXPECT_TRUE(Near(math::QuaternionSlerp(identity, quarter, 0.0f), identity));
    EXPECT_TRUE(Near(math::QuaternionSlerp(identity, quarter, 1.0f), quarter));
    EXPECT_TRUE(Near(math::QuaternionSlerp(identity, quarter, 0.5f), eighth));
    // -quarter is the same rotation; the blend still passes through the eighth turn, not the long way round.
    EXPECT_TRUE(Near(math::QuaternionSlerp(identity, Quaternion(0, -kRootHalf, 0, -kRootHalf), 0.5f), eighth));
    // Nearly equal rotations blend linearly without dividing by a vanishing sine.
    const Quaternion close = math::QuaternionNormalize(Quaternion(0, 1e-4f, 0, 1));
    const Quaternion mid = math::QuaternionSlerp(identity, close, 0.5f);
    EXPECT_TRUE(std::isfinite(mid.w));
    EXPECT_NEAR(mid.y, 0.5e-4f, 1e-7f);
}

TEST(Quaternion, Normalize)
{
    EXPECT_TRUE(Near(math::QuaternionNormalize(Quaternion(0, 0, 3, 4)), Quaternion(0, 0, 0.6f, 0.8f)));
    EXPECT_EQ(math::QuaternionNormalize(Quaternion(0, 0, 0, 0)), Quaternion(0, 0, 0, 0));
}
