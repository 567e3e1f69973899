// The index data of the chunks: the layout of the six levels, the winding of interior and skirt triangles,
// and that neighbouring chunks drawn at different levels leave no gap between them.
#include "TerrainTestUtil.h"
#include "support/TerrainFixture.h"

#include "core/Math/Intersection.h"

#include <array>
#include <cmath>

namespace {

using terraintest::IndicesOf;
using terraintest::TrianglesOf;
using tessel::TerrainChunk;

class TerrainIndexTest : public testsupport::TerrainFixture {};

// Bumps of every size, the same on every run.
uint8_t Bumpy(uint32_t gx, uint32_t gz)
{
    uint32_t state = gx * 7919u + gz * 104729u + 17u;
    state = state * 1103515245u + 12345u;
    return uint8_t((state >> 16) & 0xFF);
}

TEST_F(TerrainIndexTest, LevelsFollowEachOtherInOneBufferWithTheirCounts)
{
    const uint32_t first[] = {0, 2304, 2944, 3136, 3200, 3224};
    const uint32_t interior[] = {2048, 512, 128, 32, 8, 2};
    const uint32_t skirts[] = {256, 128, 64, 32, 16, 8};
    for (int lod = 0; lod < 6; ++lod) {
        EXPECT_EQ(TerrainChunk::FirstTriangle(lod), first[lod]);
        EXPECT_EQ(TerrainChunk::InteriorTriangles(lod), interior[lod]);
        EXPECT_EQ(TerrainChunk::SkirtTriangles(lod), skirts[lod]);
    }
    EXPECT_EQ(TerrainChunk::TotalTriangles(), 3234u);
}

TEST_F(TerrainIndexTest, SampleTrianglesOfEachLevelUseTheChunksOwnVertices)
{
    auto terrain = MakeTerrain(64, 64, Bumpy);
    const TerrainChunk& chunk = terrain->GetChunk(1, 1);
    const uint32_t f = chunk.firstVertex;
    ASSERT_EQ(f, 3u * 1221u);
    const uint32_t skirt = f + 1089;  // the skirt vertices of the x = x0 border follow the grid
    struct Sample {
        uint32_t triangle;
        std::array<uint32_t, 3> corners;
    };
    const Sample samples[] = {
        {0, {f, f + 1, f + 33}},
        {1, {f + 34, f + 33, f + 1}},
        {2047, {f + 1088, f + 1087, f + 1055}},
        {2048, {f, skirt, skirt + 1}},            // first skirt pair, border x = x0
        {2049, {skirt + 1, f + 1, f}},
        {2048 + 64, {f + 32 * 33, skirt + 33 + 1, skirt + 33}},  // border x = x0 + 32 winds the other way
        {2304, {f, f + 2, f + 66}},               // level 1
        {2304 + 32, {f + 66, f + 68, f + 132}},   // its second strip
        {3224, {f, f + 32, f + 32 * 33}},         // level 5: one quad
        {3225, {f + 1088, f + 32 * 33, f + 32}},
    };
    const std::vector<uint32_t> indices = IndicesOf(chunk);
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.triangle);
        EXPECT_EQ(indices[3 * s.triangle], s.corners[0]);
        EXPECT_EQ(indices[3 * s.triangle + 1], s.corners[1]);
        EXPECT_EQ(indices[3 * s.triangle + 2], s.corners[2]);
    }
    for (uint32_t index : indices) {
        ASSERT_GE(index, chunk.firstVertex);
        ASSERT_LE(index, chunk.lastVertex);
    }
}

TEST_F(TerrainIndexTest, EveryLevelCoversItsChunkOnceFacingUpWithSkirtsFacingOut)
{
    auto terrain = MakeTerrain(64, 64, Bumpy, 80.0f, 2.0f, 3.0f);
    const TerrainChunk& chunk = terrain->GetChunk(1, 0);
    for (int lod = 0; lod < 6; ++lod) {
        SCOPED_TRACE(lod);
        float area = 0.0f;
        for (const math::Triangle& t : TrianglesOf(*terrain, chunk, lod, false)) {
            const math::Vector3 n = math::Vector3Cross(t.b - t.a, t.c - t.a);
            ASSERT_GT(n.y, 0.0f);
            area += 0.5f * n.y;  // the area seen from above
            for (const math::Vector3* p : {&t.a, &t.b, &t.c}) {
                ASSERT_GE(p->x, chunk.box.min.x);
                ASSERT_LE(p->x, chunk.box.max.x);
            }
        }
        EXPECT_FLOAT_EQ(area, 64.0f * 96.0f);
        for (const math::Triangle& t : TrianglesOf(*terrain, chunk, lod, true)) {
            const math::Vector3 n = math::Vector3Cross(t.b - t.a, t.c - t.a);
            EXPECT_EQ(n.y, 0.0f);
            const math::Vector3 outward = (t.a + t.b + t.c) * (1.0f / 3.0f) - chunk.centre;
            if (math::Vector3Length(n) > 0.0f) {
                EXPECT_GT(n.x * outward.x + n.z * outward.z, 0.0f);
            }
        }
    }
}

// The height of the surface under (x, z), from the first triangle whose shadow on the ground holds the point
// (points on a shared edge included, with room for rounding).
bool HeightUnder(const std::vector<math::Triangle>& triangles, float x, float z, float& height)
{
    for (const math::Triangle& t : triangles) {
        const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
        const float wa = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
        const float wb = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
        const float wc = 1.0f - wa - wb;
        if (wa >= -1e-5f && wb >= -1e-5f && wc >= -1e-5f) {
            height = wa * t.a.y + wb * t.b.y + wc * t.c.y;
            return true;
        }
    }
    return false;
}

bool OnAnySkirt(const std::vector<math::Triangle>& skirts, const math::Vector3& p)
{
    for (const math::Triangle& t : skirts)
        if (!t.IsDegenerate() && math::PointInTriangle(p, t))
            return true;
    return false;
}

// Walks the shared border of two chunks and checks that wherever their surfaces part, the skirts of one or
// the other fill the space between. Returns the widest step found, so a test can see there was one.
float CheckBorder(const tessel::Terrain& terrain, const TerrainChunk& a, int lodA, const TerrainChunk& b, int lodB,
                  bool alongZ, float border)
{
    const auto topA = TrianglesOf(terrain, a, lodA, false), topB = TrianglesOf(terrain, b, lodB, false);
    auto skirts = TrianglesOf(terrain, a, lodA, true);
    const auto skirtsB = TrianglesOf(terrain, b, lodB, true);
    skirts.insert(skirts.end(), skirtsB.begin(), skirtsB.end());
    float widest = 0.0f;
    for (int k = 0; k < 32; ++k) {
        const float along = (alongZ ? a.box.min.z : a.box.min.x) + (static_cast<float>(k) + 0.37f) *
                                                                      (alongZ ? a.box.max.z - a.box.min.z
                                                                              : a.box.max.x - a.box.min.x) / 32.0f;
        const float x = alongZ ? border : along, z = alongZ ? along : border;
        float hA = 0.0f, hB = 0.0f;
        EXPECT_TRUE(HeightUnder(topA, x, z, hA) && HeightUnder(topB, x, z, hB)) << "no surface at " << along;
        const float low = std::min(hA, hB), high = std::max(hA, hB);
        widest = std::max(widest, high - low);
        for (float f : {0.02f, 0.5f, 0.98f}) {
            const math::Vector3 p(x, low + (high - low) * f, z);
            if (high - low > 1e-3f) {
                EXPECT_TRUE(OnAnySkirt(skirts, p)) << "gap at " << along << ", height " << p.y << " between "
                                                   << low << " and " << high;
            }
        }
    }
    return widest;
}

TEST_F(TerrainIndexTest, NeighboursAtDifferentLevelsLeaveNoGap)
{
    // 64 x 64: W = H = 65, so the borders between chunk 0 and chunk 1 lie at x = 0 and z = 0.
    auto terrain = MakeTerrain(64, 64, Bumpy, 100.0f);
    const TerrainChunk& origin = terrain->GetChunk(0, 0);
    const TerrainChunk& east = terrain->GetChunk(1, 0);
    const TerrainChunk& north = terrain->GetChunk(0, 1);
    float widest = 0.0f;
    for (int lodA = 0; lodA < 6; ++lodA) {
        for (int lodB = 0; lodB < 6; ++lodB) {
            SCOPED_TRACE(std::to_string(lodA) + " against " + std::to_string(lodB));
            widest = std::max(widest, CheckBorder(*terrain, origin, lodA, east, lodB, true, 0.0f));
            widest = std::max(widest, CheckBorder(*terrain, origin, lodA, north, lodB, false, 0.0f));
        }
    }
    // The levels really do part along the borders; the skirts are what closes them.
    EXPECT_GT(widest, 10.0f);
}

}  // namespace
