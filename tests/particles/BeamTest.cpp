// Lightning beams: the band's geometry, the flicker and life of a beam, and the pool and list of the manager.
#include "core/Math/Random.h"
#include "core/Renderer/LightningBeam.h"
#include "core/Renderer/QuadManager.h"

#include <gtest/gtest.h>

#include <cmath>

using math::Vector3;
using tessel::BeamQuad;
using tessel::LightningBeam;
using tessel::QuadManager;

namespace {

bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class BeamTest : public testing::Test {
protected:
    void SetUp() override
    {
        math::SeedRand(5);
        LightningBeam::SetFlickerSeed(LightningBeam::kFirstFlickerSeed);
    }
};

TEST_F(BeamTest, TheBandHasOneQuadPerSegmentAndEndsAtItsTarget)
{
    struct Case {
        int segments;
        size_t quads;
    };
    const Case cases[] = {{20, 20}, {2, 2}, {1, 1}, {0, 1}, {-3, 1}};
    const Vector3 from(0, 75, 0), to(0, 0, 0), camera(30, 10, 0);
    for (const Case& c : cases) {
        LightningBeam beam;
        beam.Build(from, to, camera, 1.5f, 1.25f, c.segments);
        ASSERT_EQ(beam.quads.size(), c.quads) << c.segments;
        // The first quad starts around `from`, the last ends around `to`: the mid-point of each end edge.
        const BeamQuad& first = beam.quads.front();
        const BeamQuad& last = beam.quads.back();
        EXPECT_EQ((first.c0 + first.c1) * 0.5f, from) << c.segments;
        const Vector3 end = (last.c2 + last.c3) * 0.5f;
        EXPECT_NEAR(math::DistBetweenVecs(end, to), 0.0f, 1e-5f) << c.segments;
        for (size_t i = 1; i < beam.quads.size(); ++i)
            EXPECT_EQ(beam.quads[i].c0, beam.quads[i - 1].c3) << "the band is continuous";
        EXPECT_TRUE(beam.alive);
        EXPECT_EQ(beam.age, 0.0f);
        EXPECT_EQ(beam.colour, tessel::ColorRGBA(1, 1, 1, 1));
    }
}

TEST_F(BeamTest, WithoutJitterTheBandIsStraightAndFacesTheCamera)
{
    LightningBeam beam;
    beam.Build(Vector3(0, 0, 0), Vector3(0, 10, 0), Vector3(0, 4, 20), 0.0f, 2.0f, 5);
    ASSERT_EQ(beam.quads.size(), 5u);
    for (const BeamQuad& q : beam.quads) {
        EXPECT_NEAR(q.c0.z, 0.0f, 1e-5f);  // the band lies across the view
        EXPECT_NEAR(q.c1.z, 0.0f, 1e-5f);
        EXPECT_LT(q.c0.x, 0.0f);  // the two sides of the band at the start of the quad
        EXPECT_GT(q.c1.x, 0.0f);
    }
    // Where the camera looks straight at the band it is twice the width across; elsewhere narrower.
    EXPECT_NEAR(beam.quads[2].c1.x - beam.quads[2].c0.x, 4.0f, 1e-5f);
    EXPECT_LT(beam.quads[0].c1.x - beam.quads[0].c0.x, 4.0f);
}

TEST_F(BeamTest, ASegmentPointingAtTheCameraHasNoWidthAndAZeroLengthBeamNoNaN)
{
    LightningBeam towards;
    towards.Build(Vector3(0, 0, 0), Vector3(0, 0, 10), Vector3(0, 0, 50), 0.0f, 1.0f, 1);
    EXPECT_EQ(towards.quads[0].c0, towards.quads[0].c1);
    LightningBeam point;
    point.Build(Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(0, 0, 0), 1.5f, 1.25f, 20);
    for (const BeamQuad& q : point.quads) {
        EXPECT_TRUE(Finite(q.c0) && Finite(q.c1) && Finite(q.c2) && Finite(q.c3));
    }
}

TEST_F(BeamTest, ABeamFlickersAndLivesOneSecond)
{
    LightningBeam beam;
    beam.Build(Vector3(), Vector3(0, 10, 0), Vector3(10, 0, 0), 1.5f, 1.25f, 4);
    // A fresh beam fades at 2 a second: its alpha first reaches 0.01 or less after about half a second.
    float seconds = 0.0f;
    while (beam.colour.a > 0.01f) {
        beam.Update(0.01f);
        seconds += 0.01f;
    }
    EXPECT_NEAR(seconds, 0.5f, 0.02f);
    // Each time it has faded it lights up again at a fade speed from the shared generator.
    std::vector<float> speeds;
    for (int i = 0; i < 8; ++i) {
        beam.colour.a = 0.0f;
        beam.age = 0.0f;
        beam.Update(0.0f);
        EXPECT_EQ(beam.colour.a, 1.0f);
        speeds.push_back(beam.fadeSpeed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{6, 10, 2, 4, 6, 10, 2, 4}));

    LightningBeam life;
    life.Build(Vector3(), Vector3(0, 1, 0), Vector3(5, 0, 0), 0.0f, 1.0f, 1);
    life.Update(0.5f);
    life.Update(0.5f);
    EXPECT_TRUE(life.alive);  // an age of exactly 1 s is still alive
    life.Update(0.001f);
    EXPECT_FALSE(life.alive);
}

class QuadManagerTest : public BeamTest {
protected:
    void SetUp() override
    {
        BeamTest::SetUp();
        ASSERT_TRUE(beams.Load("QuadManager"));
    }
    void TearDown() override { beams.Unload(); }

    std::vector<uint16_t> Listed() const
    {
        std::vector<uint16_t> order;
        for (uint16_t i = beams.FirstListed(); i != tessel::PoolIndexList::kNone; i = beams.NextListed(i))
            order.push_back(i);
        return order;
    }
    void Add() { beams.AddBeam(Vector3(), Vector3(0, 75, 0), 20, 1.5f, 1.25f); }

    QuadManager beams;
};

TEST_F(QuadManagerTest, BeamsAreListedInRequestOrderAndThe101stIsDropped)
{
    for (int i = 0; i < 101; ++i)
        Add();
    EXPECT_EQ(beams.ListedCount(), 100);
    EXPECT_EQ(Listed().front(), 0);
    EXPECT_EQ(Listed().back(), 99);
    EXPECT_EQ(beams.GetBeam(0)->quads.size(), 20u);
}

TEST_F(QuadManagerTest, ADeadBeamIsReusedLowestFirstOnlyOnceItHasLeftTheList)
{
    for (int i = 0; i < 100; ++i)
        Add();
    beams.GetBeam(7)->alive = false;
    beams.GetBeam(3)->alive = false;
    Add();  // both are dead but still listed: reusing one now would list it twice
    EXPECT_EQ(beams.ListedCount(), 100);
    beams.Update(0.01f);  // the dead ones leave the list
    EXPECT_EQ(beams.ListedCount(), 98);
    Add();
    EXPECT_EQ(Listed().back(), 3);
    EXPECT_TRUE(beams.GetBeam(3)->alive);
    Add();
    EXPECT_EQ(Listed().back(), 7);
}

TEST_F(QuadManagerTest, BeamsEndAfterASecondAndLeaveTheListAtTheNextUpdate)
{
    Add();
    for (int i = 0; i < 8; ++i)
        beams.Update(0.125f);
    EXPECT_TRUE(beams.GetBeam(0)->alive);
    beams.Update(0.125f);
    EXPECT_FALSE(beams.GetBeam(0)->alive);
    EXPECT_EQ(beams.ListedCount(), 1);  // drawn once more in the frame it dies
    beams.Update(0.1f);
    EXPECT_EQ(beams.ListedCount(), 0);
}

TEST_F(QuadManagerTest, UnloadingKeepsTheManagerSafeToAsk)
{
    Add();
    beams.Unload();
    EXPECT_EQ(beams.ListedCount(), 0);
    Add();
    beams.Update(0.1f);
    EXPECT_TRUE(beams.Load("QuadManager"));
}

}  // namespace
