/*
 * Checks how Transform turns position, scale and three axes into world and view matrices. Setters,
 * moves and turns mark a cached matrix stale, and the next matrix request rebuilds it and makes
 * the axes orthonormal again. World and view requests share that one cache, so the order of calls
 * decides which form comes back. Table-driven cases cover placements and turns, and hand-worked
 * numbers cover LookAt.
 */
#include "MathTestUtil.h"

#include "core/Math/Transform.h"

#include <cmath>

using math::Matrix4;
using math::Transform;
using math::Vector3;
using mathtest::Near;

namespace {
const float kQuarterTurn = static_cast<float>(M_PI / 2);

// One placement with both matrices expected from it. The view holds no scale: "moved" and "moved
// and scaled" expect the same one.
struct MatrixCase {
    const char* name;
    Vector3 position, scale;
    Matrix4 world, view;
};
} // namespace

TEST(Transform, WorldAndViewMatricesOfSimplePlacements)
{
    const MatrixCase cases[] = {
        {"new", Vector3(0, 0, 0), Vector3(1, 1, 1), Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1), Matrix4()},
        {"moved", Vector3(1, 2, 3), Vector3(1, 1, 1), Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 1, 2, 3, 1),
         Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1)},
        {"moved and scaled", Vector3(1, 2, 3), Vector3(2, 2, 2),
         Matrix4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -2, 0, 1, 2, 3, 1),
         Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1)},
        {"scaled unevenly", Vector3(0, 0, 0), Vector3(2, 3, 4),
         Matrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -4, 0, 0, 0, 0, 1), Matrix4()},
    };
    for (const MatrixCase& c : cases) {
        // Each form needs its own Transform. On a shared one, the second accessor would return the
        // form cached by the first.
        Transform forWorld, forView;
        for (Transform* t : {&forWorld, &forView}) {
            t->SetPosition(c.position);
            t->SetScale(c.scale);
        }
        EXPECT_EQ(forWorld.GetWorldMatrix(), c.world) << c.name;
        EXPECT_EQ(forView.GetViewMatrix(), c.view) << c.name;
    }
}

TEST(Transform, BothAccessorsShareOneCacheUntilTheNextChange)
{
    Transform t;
    t.SetPosition(Vector3(1, 2, 3));
    const Matrix4 view = t.GetViewMatrix();
    EXPECT_FALSE(t.IsDirty());
    EXPECT_EQ(t.GetWorldMatrix(), view); // still the view form
    // A move by zero changes no coordinate but still sets the flag, which forces the rebuild
    // below.
    t.MoveAlongRight(0.0f);              // any change marks the cache stale
    EXPECT_TRUE(t.IsDirty());
    EXPECT_EQ(t.GetWorldMatrix(), Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 1, 2, 3, 1));
    EXPECT_EQ(t.GetViewMatrix().m[2][2], -1.0f); // now the world form serves both
}

TEST(Transform, RebuildMakesTheFrameOrthonormalAroundLook)
{
    Transform t;
    t.SetLook(Vector3(0, 0, 5));
    t.SetRight(Vector3(1, 1, 0));
    // Called only for its side effect: the rebuild writes the corrected axes back, and the getters
    // below read them.
    t.GetWorldMatrix();
    // look kept (normalised); up = n(look x right) = n(-1, 1, 0); right = n(up x look) = n(1, 1, 0).
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(t.GetLook(), Vector3(0, 0, 1)));
    EXPECT_TRUE(Near(t.GetUp(), Vector3(-h, h, 0)));
    EXPECT_TRUE(Near(t.GetRight(), Vector3(h, h, 0)));
}

// A turn, the axes it should leave and the angles it should report. The lambdas capture nothing,
// which lets them convert to a plain function pointer. "rotate y" moves the axes just as "yaw"
// does but leaves the three angles at 0.
struct TurnCase {
    const char* name;
    void (*turn)(Transform&);
    Vector3 right, up, look;
    float pitch, yaw, roll;
};

TEST(Transform, TurnsAboutItsOwnAxesAndTheWorldY)
{
    const TurnCase cases[] = {
        {"yaw", [](Transform& t) { t.Yaw(kQuarterTurn); }, Vector3(0, 0, -1), Vector3(0, 1, 0), Vector3(1, 0, 0), 0,
         kQuarterTurn, 0},
        {"rotate y", [](Transform& t) { t.RotateY(kQuarterTurn); }, Vector3(0, 0, -1), Vector3(0, 1, 0),
         Vector3(1, 0, 0), 0, 0, 0},
        {"pitch", [](Transform& t) { t.Pitch(kQuarterTurn); }, Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, -1, 0),
         kQuarterTurn, 0, 0},
        {"roll", [](Transform& t) { t.Roll(kQuarterTurn); }, Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), 0, 0,
         kQuarterTurn},
        // After the yaw the pitch turns about the new right axis (0,0,-1); a quarter turn about -z takes
        // +y to +x and +x to -y.
        {"yaw then pitch",
         [](Transform& t) {
             t.Yaw(kQuarterTurn);
             t.Pitch(kQuarterTurn);
         },
         Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, -1, 0), kQuarterTurn, kQuarterTurn, 0},
    };
    for (const TurnCase& c : cases) {
        Transform t;
        c.turn(t);
        // Still stale here, so the axes read below come straight from the turn, with no matrix
        // rebuild in between.
        EXPECT_TRUE(t.IsDirty()) << c.name;
        EXPECT_TRUE(Near(t.GetRight(), c.right)) << c.name;
        EXPECT_TRUE(Near(t.GetUp(), c.up)) << c.name;
        EXPECT_TRUE(Near(t.GetLook(), c.look)) << c.name;
        EXPECT_EQ(t.GetPitch(), c.pitch) << c.name;
        EXPECT_EQ(t.GetYaw(), c.yaw) << c.name;
        EXPECT_EQ(t.GetRoll(), c.roll) << c.name;
    }
}

TEST(Transform, MovesAlongItsAxes)
{
    Transform t;
    t.Yaw(kQuarterTurn);
    // After the yaw, look is (1,0,0) and right is (0,0,-1), so 2 * look + 3 * right = (2,0,-3).
    t.MoveAlongLook(2.0f);
    t.MoveAlongRight(3.0f);
    EXPECT_TRUE(Near(t.GetPosition(), Vector3(2, 0, -3)));
}

TEST(Transform, LookAtGivesTheRightHandedViewMatrix)
{
    Transform t;
    // The second argument becomes the position. Look points from the first argument to the
    // position, (0,4,-7) / sqrt 65, since 16 + 49 = 65.
    t.LookAt(Vector3(0, 0, 0), Vector3(0, 4, -7), Vector3(0, 1, 0));
    const float r = std::sqrt(65.0f);
    EXPECT_TRUE(Near(t.GetLook(), Vector3(0, 4 / r, -7 / r)));
    EXPECT_EQ(t.GetPosition(), Vector3(0, 4, -7));
    EXPECT_EQ(t.GetYaw(), 0.0f);
    // Worked out by hand: right (-1,0,0), up (0,7,4)/sqrt65, look (0,4,-7)/sqrt65, row 3 (0, 0, -sqrt65).
    EXPECT_TRUE(Near(t.GetViewMatrix(), Matrix4(-1, 0, 0, 0, 0, 7 / r, 4 / r, 0, 0, 4 / r, -7 / r, 0, 0, 0, -r, 1)));
}
