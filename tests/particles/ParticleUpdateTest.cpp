// One particle's life: start values from its definition, changes with their delays, motion, and death.
#include "ParticleFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using math::Vector3;
using particletest::ParticleTest;
using tessel::Particle;
using tessel::ParticleSystem;

namespace {

// Follows one particle on the test's own stack through InitParticle and then UpdateParticle, with
// no emitter and no manager update in between. Load turns a few changed script lines into a loaded
// definition, and the tests call that definition directly. Steps are mostly binary fractions such
// as 0.25 and 0.5, so ages add up exactly and a delay or life time can be hit on the dot.
class ParticleUpdateTest : public ParticleTest {
protected:
    // The changes are appended to the plain definition, so a later assignment wins over the plain
    // one. The reference is to the manager's own definition 0, so use it only until the manager is
    // unloaded or started again.
    const ParticleSystem& Load(const std::string& changes)
    {
        Start({Definition(changes)});
        return *manager.GetDefinition(0);
    }
};

TEST_F(ParticleUpdateTest, AParticleStartsFromItsDefinition)
{
    const ParticleSystem& d = Load(R"(PS_texRow, PS_texCol = 0, 1  PS_rotateSpeedMin, PS_rotateSpeedMax = 2, 3
        PS_lifeTimeMin, PS_lifeTImeMax = 4, 5  PS_widthMin, PS_widthMax = 0.5, 0.6  PS_speedMin, PS_speedMax = 7, 8
        PS_colorMin, PS_colorMax = ColorRGBA(0, 0.5, 1, 0), ColorRGBA(0.5, 0.5, 1, 1)
        PS_velocityMin, PS_velocityMax = Vector3(-1, 2, 0), Vector3(1, 2, 0))");
    Particle p;
    d.InitParticle(p, Vector3(1, 2, 3));
    EXPECT_TRUE(p.alive);
    EXPECT_EQ(p.definition, &d);
    EXPECT_EQ(p.position, Vector3(1, 2, 3));
    EXPECT_EQ(p.previousPosition, Vector3(1, 2, 3));
    EXPECT_EQ(p.rotation, 0.0f);
    EXPECT_GE(p.rotationSpeed, 2.0f);
    EXPECT_LE(p.rotationSpeed, 3.0f);
    EXPECT_GE(p.lifeTime, 4.0f);
    EXPECT_LE(p.lifeTime, 5.0f);
    EXPECT_GE(p.width, 0.5f);
    EXPECT_LE(p.width, 0.6f);
    EXPECT_GE(p.speed, 7.0f);
    // Green, blue and the y velocity have equal minimum and maximum, so their draws are fixed and
    // can be compared with one value.
    EXPECT_FLOAT_EQ(p.colour.g, 0.5f);
    EXPECT_FLOAT_EQ(p.colour.b, 1.0f);
    EXPECT_EQ(p.velocity.y, 2.0f);
    // The atlas cell of row 0, column 1.
    EXPECT_FLOAT_EQ(p.corners[0].u, 0.5f);
    // A cell is a quarter of the atlas on each side, so column 1 spans u 0.25 to 0.5. Corner 0 is
    // on its right edge, corner 1 on its left.
    EXPECT_FLOAT_EQ(p.corners[1].u, 0.25f);
    EXPECT_FLOAT_EQ(p.corners[2].v, 0.25f);
}

TEST_F(ParticleUpdateTest, AParticleAtExactlyItsLifeTimeUpdatesOnceMore)
{
    const ParticleSystem& d = Load("PS_velocityMin, PS_velocityMax = Vector3(1, 0, 0), Vector3(1, 0, 0)");
    Particle p;
    d.InitParticle(p, Vector3());
    d.UpdateParticle(p, 0.5f);
    d.UpdateParticle(p, 0.5f);  // age 1.0 = life time: still alive, still moves
    EXPECT_TRUE(p.alive);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    // Age 1.25 is past the life time of 1. Had the particle still moved, x would be 1.25.
    d.UpdateParticle(p, 0.25f);
    EXPECT_FALSE(p.alive);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);  // nothing else happens in the update it dies in
}

TEST_F(ParticleUpdateTest, ChangesWaitForTheirDelays)
{
    const ParticleSystem& d = Load(R"(PS_lifeTimeMin, PS_lifeTImeMax = 5, 5
        PS_colorMin, PS_colorMax = ColorRGBA(1, 1, 1, 1), ColorRGBA(1, 1, 1, 1)
        PS_colorDT, PS_colorDTTime = ColorRGBA(0, -0.5, 0, -0.25), 1.0
        PS_widthDT, PS_widthDTTime, PS_heightDT, PS_heightDTTime = 1, 0.5, -0.5, 2
        PS_rotateSpeedMin, PS_rotateSpeedMax = 2, 2)");
    Particle p;
    d.InitParticle(p, Vector3());
    // The age grows before the delays are compared, so these updates run at ages 0.25, 0.5, 0.75
    // and 1.0.
    for (int i = 0; i < 4; ++i)
        d.UpdateParticle(p, 0.25f);
    // One second old: the colour has not changed yet (the change starts once the age is past the delay).
    EXPECT_EQ(p.colour, tessel::ColorRGBA(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(p.width, 1.0f + 0.5f);  // grew for the updates at 0.75 and 1.0
    EXPECT_FLOAT_EQ(p.height, 1.0f);
    EXPECT_FLOAT_EQ(p.rotation, 2.0f);
    d.UpdateParticle(p, 0.25f);
    EXPECT_FLOAT_EQ(p.colour.g, 1.0f - 0.125f);
    EXPECT_FLOAT_EQ(p.colour.a, 1.0f - 0.0625f);
    // Ends at age 4.25, inside the life time of 5. Colour has then changed 13 times: green would
    // be 1 - 13 x 0.125 = -0.625 and is held at 0, alpha is 0.1875.
    for (int i = 0; i < 12; ++i)
        d.UpdateParticle(p, 0.25f);
    EXPECT_EQ(p.colour.g, 0.0f);  // held within 0..1
    EXPECT_GT(p.colour.a, 0.0f);
}

TEST_F(ParticleUpdateTest, ForceAcceleratesAndSpeedScalesTheMotion)
{
    const ParticleSystem& d = Load(R"(PS_force = Vector3(0, -4, 0)  PS_speedMin, PS_speedMax = 2, 2
        PS_accelMin, PS_accelMax = Vector3(1, 0, 0), Vector3(1, 0, 0)
        PS_lifeTimeMin, PS_lifeTImeMax = 10, 10)");
    Particle p;
    d.InitParticle(p, Vector3());
    d.UpdateParticle(p, 0.5f);
    // Force x dt is added to the acceleration first, and the new acceleration then feeds the
    // velocity in the same update. Speed scales only the movement: y goes -1 x 2 x 0.5 = -1.
    EXPECT_EQ(p.acceleration, Vector3(1, -2, 0));
    EXPECT_EQ(p.velocity, Vector3(0.5f, -1, 0));
    EXPECT_EQ(p.position, Vector3(0.5f, -1, 0));  // velocity x speed x dt
    EXPECT_EQ(p.previousPosition, Vector3());
}

TEST_F(ParticleUpdateTest, AParticleOrientedToItsVelocityTakesItsShapeFromIt)
{
    const ParticleSystem& d = Load(R"(PS_isOrientedToVelocity = true  PS_widthDT, PS_rotateSpeedMin = 5, 3
        PS_velocityMin, PS_velocityMax = Vector3(0, 4, 0), Vector3(0, 4, 0))");
    Particle p;
    d.InitParticle(p, Vector3());
    d.UpdateParticle(p, 0.1f);
    EXPECT_FLOAT_EQ(p.rotation, -std::atan2(4.0f, 0.0f));
    // A width change of 5 a second would have given 1.5 here, so orientation overrides it.
    EXPECT_FLOAT_EQ(p.width, 1.0f);
    EXPECT_FLOAT_EQ(p.height, 0.4f);
}

}  // namespace
