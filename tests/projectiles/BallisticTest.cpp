// Lobbed shots: the elevation that carries a shot through its target point, and the EMP pulse, thrown with it
// under the content's GRAVITY, coming down on its target point on flat and on sloped ground.
#include "ProjectileFixture.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "gravelmarch/Game/ProjectileBallistics.h"
#include "gravelmarch/Game/ProjectileSpellEMP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using math::Vector3;

namespace {

constexpr float kTick = 1.0f / 60.0f;

// The height of the arc at horizontal distance x, thrown at the elevation with the speed.
double ArcHeight(double x, double elevation, double speed, double gravity)
{
    const double c = std::cos(elevation);
    return x * std::tan(elevation) + gravity * x * x / (2.0 * speed * speed * c * c);
}

struct ReachCase {
    const char* name;
    Vector3 from, to;
    float speed, gravity;
};

const ReachCase kReachCases[] = {
    {"level, 20 away at 20", Vector3(0, 0, 0), Vector3(20, 0, 0), 20, -9.8f},
    {"5 up, 30 away at 30", Vector3(0, 0, 0), Vector3(30, 5, 0), 30, -9.8f},
    {"8 down, diagonal", Vector3(10, 8, -4), Vector3(-14, 0, 20), 25, -20},
    {"near the farthest throw", Vector3(0, 0, 0), Vector3(0, 0, 44), 30, -20},
    {"steeply up", Vector3(0, 0, 0), Vector3(3, 18, 4), 30, -20},
};

TEST(BallisticAngleTest, TheSteeperArcPassesThroughTheTargetPoint)
{
    for (const ReachCase& c : kReachCases) {
        SCOPED_TRACE(c.name);
        const float elevation = GetBallisticAngle(c.from, c.to, c.speed, c.gravity);
        const Vector3 d = c.to - c.from;
        const double x = std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_NEAR(ArcHeight(x, elevation, c.speed, c.gravity), d.y, 1e-3 * (1.0 + x));
        // The other arc through the point is the flatter one.
        EXPECT_GT(elevation, std::atan2(d.y, x));
    }
}

TEST(BallisticAngleTest, KnownElevations)
{
    // Level ground 20 away at 20 with g = -9.8: the two arcs rise 14.7 and 75.3 degrees; the steeper is taken.
    EXPECT_NEAR(GetBallisticAngle(Vector3(), Vector3(20, 0, 0), 20, -9.8f) * 180.0 / M_PI, 75.33, 0.01);
    EXPECT_FLOAT_EQ(GetBallisticAngle(Vector3(), Vector3(20, 0, 0), 0, -9.8f), 0.7853981f);
    EXPECT_FLOAT_EQ(GetBallisticAngle(Vector3(), Vector3(20, 0, 0), -3, -9.8f), 0.7853981f);
    EXPECT_FLOAT_EQ(GetBallisticAngle(Vector3(), Vector3(500, 0, 0), 20, -9.8f), 0.7853975f) << "out of reach";
    EXPECT_FLOAT_EQ(GetBallisticAngle(Vector3(), Vector3(0, 500, 0), 20, -9.8f), 1.5707964f) << "straight up";
    EXPECT_FLOAT_EQ(GetBallisticAngle(Vector3(0, 9, 0), Vector3(0, 2, 0), 20, -9.8f), -1.5707964f) << "straight down";
}

TEST(BallisticAngleTest, TheVelocityRisesFromTheHorizontalTowardTheTarget)
{
    const Vector3 from(1, 2, 3), to(13, 7, -13);
    const Vector3 v = GetBallisticVelocity(from, to, 30, -20);
    EXPECT_NEAR(math::Vector3Length(v), 30.0f, 1e-4f);
    const float elevation = GetBallisticAngle(from, to, 30, -20);
    EXPECT_NEAR(std::asin(v.y / 30.0f), elevation, 1e-5f);
    const Vector3 across = math::Vector3Normalize(Vector3(to.x - from.x, 0, to.z - from.z));
    EXPECT_NEAR(math::Vector3DotProduct(math::Vector3Normalize(Vector3(v.x, 0, v.z)), across), 1.0f, 1e-6f);
}

struct LandingCase {
    const char* name;
    bool sloped;
    Vector3 from;  // x, z and the height above the ground
    float toX, toZ;
};

const LandingCase kLandingCases[] = {
    {"flat, 20 ahead", false, Vector3(0, 4, 0), 20, 0},
    {"flat, 38 diagonal", false, Vector3(-10, 4, 5), 17, 31},
    {"flat, close by", false, Vector3(30, 4, 30), 34, 27},
    {"slope, thrown uphill", true, Vector3(-20, 4, 0), 10, 5},
    {"slope, thrown downhill", true, Vector3(30, 4, -10), -5, 10},
    {"slope, thrown across", true, Vector3(0, 4, -15), 3, 20},
};

class BallisticLandingTest : public ProjectileFixture {};

TEST_F(BallisticLandingTest, AnEmpPulseComesDownOnItsTargetPoint)
{
    ASSERT_LT(tessel::GetLuaFloat("GRAVITY"), 0.0f) << "the content's gravity pulls down";
    for (const LandingCase& c : kLandingCases) {
        SCOPED_TRACE(c.name);
        if (c.sloped)  // 3 / 255 of 50 units up per 8-unit cell in x: a slope of about 1 in 14
            LayGround([](uint32_t gx, uint32_t) { return static_cast<uint8_t>(gx * 3); });
        else
            LayFlatGround();
        const Vector3 start(c.from.x, GroundHeight(c.from.x, c.from.z) + c.from.y, c.from.z);
        const Vector3 target(c.toX, GroundHeight(c.toX, c.toZ), c.toZ);
        ASSERT_FALSE(std::isnan(start.y));
        ASSERT_FALSE(std::isnan(target.y));
        auto pulse = std::make_unique<ProjectileSpellEMP>(start, target, -1);
        ASSERT_NE(pulse->GetEmitter(), nullptr);
        int ticks = 0;
        for (; ticks < 60 * 10 && !pulse->GetEmitter()->HasHit(); ++ticks) {
            pulse->Update(kTick);
            ServerTick(kTick);
        }
        ASSERT_TRUE(pulse->GetEmitter()->HasHit()) << "it came down";
        EXPECT_EQ(pulse->GetEmitter()->GetHitId(), -1);
        const Vector3 landed = pulse->GetPosition();
        EXPECT_LT(math::DistBetweenVecs(landed, target), 0.75f)
            << "landed at (" << landed.x << ", " << landed.y << ", " << landed.z << ") after " << ticks << " ticks";
        EXPECT_TRUE(pulse->IsAlive()) << "it rests until its spell ends it";
        pulse->Update(kTick);
        EXPECT_TRUE(pulse->GetEmitter()->HasHit()) << "its hit stays recorded for the spell";
        pulse.reset();
    }
}

}  // namespace
