// The random draws effects are made of and the shapes particles start in, on the engine generator.
#include "core/Math/Random.h"
#include "core/Renderer/EmissionShape.h"
#include "core/Renderer/ParticleRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using math::Vector3;
using tessel::EmissionShape;

namespace {

// Samples the random helpers and emission shapes many times from fixed seeds, so a run repeats
// exactly, and checks each draw against its range or a geometric test. The shape tests share one
// box and a table that pairs each type with a predicate. Since a predicate alone could pass on
// draws that never vary, separate checks ask that both ends are reached, that offsets spread out
// and that edges are chosen in the expected shares.
TEST(ParticleRandomTest, DrawsStayWithinTheirRangesAndReachBothEnds)
{
    math::SeedRand(7);
    bool lowSeen = false, highSeen = false;
    for (int i = 0; i < 100000; ++i) {
        const float f = tessel::RandFloat(-1.5f, 1.5f);
        ASSERT_GE(f, -1.5f);
        // Scaling a draw to the range may round slightly past the top, so only this bound has
        // slack.
        ASSERT_LE(f, 1.5f + 1e-5f);
        const int n = tessel::RandInt(3, 5);
        ASSERT_GE(n, 3);
        ASSERT_LE(n, 5);
        lowSeen = lowSeen || n == 3;
        highSeen = highSeen || n == 5;
    }
    EXPECT_TRUE(lowSeen);
    EXPECT_TRUE(highSeen);
}

TEST(ParticleRandomTest, AnEmptyOrHugeIntegerRangeIsSafe)
{
    EXPECT_EQ(tessel::RandInt(5, 4), 5);  // would be a division by zero
    EXPECT_EQ(tessel::RandInt(5, 1), 5);
    // This range holds 2^32 values, a count that does not fit in an int. The comparison below
    // holds for any int, so the call itself is what is exercised.
    const int wide = tessel::RandInt(INT_MIN, INT_MAX);
    EXPECT_GE(wide, INT_MIN);
}

TEST(ParticleRandomTest, ColoursPackAsArgbBytes)
{
    struct Case {
        float r, g, b, a;
        uint32_t packed;
    };
    // Channels are clamped to 0..1, scaled by 255 and rounded to the nearest: 0.998 gives 254.49
    // and so 0xFE, 0.002 gives 0.51 and so 1. NaN packs as 0.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 1.0f, 0xFFFF0000u},
        {0.5f, 0.25f, 2.0f, -1.0f, 0x00804000u | 0xFFu},  // 0.5 -> 128, 0.25 -> 64, above 1 -> 255, below 0 -> 0
        {1.0f / 255.0f, 0.998f, 0.002f, 0.5f, 0x8001FE01u},
        {NAN, 0.0f, 0.0f, NAN, 0x00000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tessel::ColorToD3D(c.r, c.g, c.b, c.a), c.packed) << c.r << " " << c.g << " " << c.b << " " << c.a;
}

struct ShapeCase {
    int type;
    const char* name;
    // True when the offset lies where the shape puts particles.
    bool (*inside)(const Vector3& offset);
};

// The three half sizes differ, so a shape that mixed up two axes would leave the box.
const Vector3 kMin(-1, -2, -3), kMax(1, 2, 3);
constexpr float kRadius = 2.0f;
constexpr float kSlack = 1e-3f;

bool Near(float a, float b)
{
    return std::fabs(a - b) <= kSlack;
}
bool InBox(const Vector3& p)
{
    return p.x >= kMin.x - kSlack && p.x <= kMax.x + kSlack && p.y >= kMin.y - kSlack && p.y <= kMax.y + kSlack &&
           p.z >= kMin.z - kSlack && p.z <= kMax.z + kSlack;
}
// Counts the axes on which the point is at either end of the box: 1 on a face, 2 on an edge, 3 at
// a corner. (1, 0.5, -3) gives 2. It does not look at the other axes' range, so pair it with
// InBox.
int FacesTouched(const Vector3& p)
{
    return (Near(p.x, kMin.x) || Near(p.x, kMax.x)) + (Near(p.y, kMin.y) || Near(p.y, kMax.y)) +
           (Near(p.z, kMin.z) || Near(p.z, kMax.z));
}

const ShapeCase kShapes[] = {
    {0, "none", [](const Vector3& p) { return p == Vector3(); }},
    {7, "unknown", [](const Vector3& p) { return p == Vector3(); }},
    {1, "circle", [](const Vector3& p) { return p.y == 0 && Near(math::Vector3Length(p), kRadius); }},
    {2, "disc", [](const Vector3& p) { return p.y == 0 && math::Vector3Length(p) <= kRadius + kSlack; }},
    {3, "box edges", [](const Vector3& p) { return InBox(p) && FacesTouched(p) >= 2; }},
    {4, "box", [](const Vector3& p) { return InBox(p); }},
    {5, "sphere surface", [](const Vector3& p) { return Near(math::Vector3Length(p), kRadius); }},
    {6, "sphere volume", [](const Vector3& p) { return math::Vector3Length(p) <= kRadius + kSlack; }},
};

TEST(EmissionShapeTest, EveryTypePutsItsParticlesInItsShape)
{
    math::SeedRand(3);
    for (const ShapeCase& shape : kShapes) {
        const EmissionShape emission(shape.type, kMin, kMax, kRadius);
        float spread = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            const Vector3 offset = emission.RandomOffset();
            ASSERT_TRUE(shape.inside(offset)) << shape.name << " (" << offset.x << ", " << offset.y << ", "
                                              << offset.z << ")";
            spread = std::max(spread, math::Vector3Length(offset));
        }
        // An offset stuck at zero would pass the disc, box and sphere volume predicates, which all
        // contain the origin. Types 0 and 7 are left out because zero is their right answer.
        if (shape.type >= 1 && shape.type <= 6)
            EXPECT_GT(spread, 1.0f) << shape.name;  // the draws really spread out
    }
}

TEST(EmissionShapeTest, BoxEdgesCoverUprightAndLevelEdges)
{
    math::SeedRand(11);
    const EmissionShape edges(EmissionShape::kBoxEdges, kMin, kMax, 0.0f);
    int upright = 0, alongZ = 0, alongX = 0;
    for (int i = 0; i < 3000; ++i) {
        const Vector3 p = edges.RandomOffset();
        const bool xOnFace = Near(p.x, kMin.x) || Near(p.x, kMax.x);
        const bool yOnFace = Near(p.y, kMin.y) || Near(p.y, kMax.y);
        const bool zOnFace = Near(p.z, kMin.z) || Near(p.z, kMax.z);
        // An edge runs along the one axis that is not on a face. A draw within kSlack of a corner
        // counts for none of the three.
        upright += xOnFace && zOnFace && !yOnFace;
        alongZ += xOnFace && yOnFace && !zOnFace;
        alongX += yOnFace && zOnFace && !xOnFace;
    }
    // About a half, a quarter and a quarter.
    EXPECT_NEAR(upright, 1500, 150);
    // One standard deviation is about 27 draws for the upright edges and 24 for these, so the
    // margins are about five deviations wide.
    EXPECT_NEAR(alongZ, 750, 120);
    EXPECT_NEAR(alongX, 750, 120);
}

}  // namespace
