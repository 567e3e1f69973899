// Building the ground from a height map: sizes, heights, positions, normals, and what device loss keeps.
#include "TerrainTestUtil.h"
#include "support/TerrainFixture.h"

#include "core/Math/Camera.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/Node.h"

#include <cmath>

namespace {

using terraintest::VertexAt;
using tessel::TerrainChunk;

class TerrainBuildTest : public testsupport::TerrainFixture {};

uint8_t Flat(uint32_t, uint32_t) { return 0; }

struct SizeCase {
    uint32_t width, height;
    uint32_t chunksX, chunksZ;
};

TEST_F(TerrainBuildTest, ChunksCoverTheWholeSquaresOfThirtyTwoThatFit)
{
    const SizeCase cases[] = {{64, 64, 2, 2}, {255, 32, 7, 1}, {300, 40, 9, 1}, {32, 96, 1, 3}, {256, 256, 8, 8}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto terrain = MakeTerrain(c.width, c.height, Flat, 50.0f, 2.0f, 3.0f);
        const uint32_t chunks = c.chunksX * c.chunksZ;
        EXPECT_EQ(terrain->GetChunksX(), c.chunksX);
        EXPECT_EQ(terrain->GetChunksZ(), c.chunksZ);
        EXPECT_EQ(terrain->GetGridWidth(), c.width + 1);
        EXPECT_EQ(terrain->GetVertexCount(), chunks * 1221u);
        EXPECT_EQ(terrain->GetVertexBuffer()->Size(), chunks * 1221u * 32u);
        EXPECT_EQ(terrain->GetCollisionTriangles().size(), chunks * 2048u);
        EXPECT_FLOAT_EQ(terrain->GetWorldWidth(), static_cast<float>(c.width + 1) * 2.0f);
        EXPECT_FLOAT_EQ(terrain->GetWorldLength(), static_cast<float>(c.height + 1) * 3.0f);
        EXPECT_EQ(terrain->GetChunk(0, 0).indices->Size(), 38808u);
    }
}

TEST_F(TerrainBuildTest, GridVerticesSitAtTheirWorldPositionsAndTheLastChunkEndsAtColumnOfItsEdge)
{
    // 300 pixels: W = 301, W >> 1 = 150; the ninth chunk ends at grid column 288.
    auto terrain = MakeTerrain(300, 32, [](uint32_t gx, uint32_t gz) { return uint8_t(gx == 288 ? 255 : 0); }, 50.0f,
                               2.0f, 3.0f);
    const TerrainChunk& first = terrain->GetChunk(0, 0);
    EXPECT_EQ(VertexAt(*terrain, first.firstVertex).position, math::Vector3(-300.0f, 0.0f, -48.0f));
    // One step along the buffer is one row along z, 33 steps one column along x.
    EXPECT_EQ(VertexAt(*terrain, first.firstVertex + 1).position, math::Vector3(-300.0f, 0.0f, -45.0f));
    EXPECT_EQ(VertexAt(*terrain, first.firstVertex + 33).position, math::Vector3(-298.0f, 0.0f, -48.0f));
    const TerrainChunk& last = terrain->GetChunk(8, 0);
    const auto corner = VertexAt(*terrain, last.firstVertex + 32 * 33);
    EXPECT_EQ(corner.position, math::Vector3((288.0f - 150.0f) * 2.0f, 50.0f, -48.0f));
    EXPECT_FLOAT_EQ(corner.u, 288.0f / 301.0f);
    EXPECT_EQ(last.box.max.x, (288.0f - 150.0f) * 2.0f);
    EXPECT_EQ(last.box.max.y, 50.0f);
}

TEST_F(TerrainBuildTest, AFullByteTimesTheHeightScaleIsTheHeight)
{
    auto terrain = MakeTerrain(32, 32, [](uint32_t, uint32_t) { return uint8_t(255); }, 50.0f);
    EXPECT_EQ(VertexAt(*terrain, 0).position.y, 50.0f);
    EXPECT_EQ(terrain->GetCollisionTriangles()[0].a.y, 50.0f);
    EXPECT_EQ(terrain->GetCell(3, 4).position.y, 50.0f);
}

TEST_F(TerrainBuildTest, SkirtsHangToTheLowestHeightOfTheirEdge)
{
    // Heights rise with z, so the low-z border is lowest at its 0 and the high-x border at z = 0 too.
    auto terrain = MakeTerrain(32, 32, [](uint32_t gx, uint32_t gz) { return uint8_t(gz * 4 + gx); }, 255.0f);
    const TerrainChunk& chunk = terrain->GetChunk(0, 0);
    const uint32_t skirts = chunk.firstVertex + TerrainChunk::kGridVertices;
    // Edge x = 0: heights gz * 4, lowest 0; edge x = 32 repeats column 31: 31 + gz * 4, lowest 31.
    EXPECT_EQ(VertexAt(*terrain, skirts + 5).position.y, 0.0f);
    EXPECT_EQ(VertexAt(*terrain, skirts + 33 + 5).position.y, 31.0f);
    // Edge z = 32: heights 128 + gx (the byte row repeats row 31 there: 124 + gx), lowest 124.
    EXPECT_EQ(VertexAt(*terrain, skirts + 99 + 7).position.y, 124.0f);
    EXPECT_EQ(VertexAt(*terrain, skirts + 99 + 7).position.x, VertexAt(*terrain, chunk.firstVertex + 7 * 33 + 32).position.x);
    EXPECT_EQ(chunk.lastVertex, chunk.firstVertex + 1220);
}

// A ground flat up to column 16 and rising by 8 per column beyond it.
uint8_t Kink(uint32_t gx, uint32_t) { return uint8_t(gx <= 16 ? 0 : (gx - 16) * 8); }

TEST_F(TerrainBuildTest, EachCellAveragesTheFacesThatMeetAtItsOwnVertex)
{
    // Odd and even grid widths: the cell of a vertex must be its own on both.
    for (uint32_t width : {63u, 64u}) {
        SCOPED_TRACE(width);
        auto terrain = MakeTerrain(width, 32, Kink, 255.0f, 2.0f, 2.0f);
        const math::Vector3 up(0.0f, 1.0f, 0.0f);
        // Rising 8 height units per 2 units of x (a hair more for the collision triangles' slack).
        const math::Vector3 slope = math::Vector3Normalize(math::Vector3(-8.0f, 2.00002f, 0.0f));
        for (uint32_t gz : {0u, 10u, 32u}) {
            EXPECT_TRUE(std::abs(terrain->GetCell(15, gz).normal.x) < 1e-6f) << "gz " << gz;
            EXPECT_NEAR(terrain->GetCell(15, gz).normal.y, up.y, 1e-6f);
            EXPECT_NEAR(terrain->GetCell(18, gz).normal.x, slope.x, 1e-5f);
            EXPECT_NEAR(terrain->GetCell(18, gz).normal.y, slope.y, 1e-5f);
            // On the kink the vertex meets flat and rising faces.
            const math::Vector3 mixed = terrain->GetCell(16, gz).normal;
            EXPECT_LT(mixed.x, -1e-3f);
            EXPECT_GT(mixed.x, slope.x + 1e-3f);
            EXPECT_NEAR(math::Vector3Length(mixed), 1.0f, 1e-5f);
        }
        // The vertex buffer carries the cell normals.
        EXPECT_EQ(VertexAt(*terrain, 15 * 33 + 10).normal, terrain->GetCell(15, 10).normal);
        EXPECT_EQ(VertexAt(*terrain, 16 * 33 + 10).normal, terrain->GetCell(16, 10).normal);
    }
}

TEST_F(TerrainBuildTest, CellPositionsAreTheVertexPositions)
{
    for (uint32_t width : {63u, 64u}) {
        auto terrain = MakeTerrain(width, 33, Kink, 100.0f, 2.0f, 3.0f);
        for (uint32_t gx : {0u, 17u, 32u})
            for (uint32_t gz : {0u, 5u, 32u})
                EXPECT_EQ(terrain->GetCell(gx, gz).position, VertexAt(*terrain, gx * 33 + gz).position)
                    << width << ": " << gx << ", " << gz;
    }
}

TEST_F(TerrainBuildTest, CellsNoChunkCoversPointUp)
{
    auto terrain = MakeTerrain(40, 32, Kink);
    EXPECT_EQ(terrain->GetCell(38, 3).normal, math::Vector3(0.0f, 1.0f, 0.0f));
}

TEST_F(TerrainBuildTest, DeviceLossDropsTheGroundAndResetBuildsTheSameAgain)
{
    const std::string map = WriteHeightMap("ground.dds", 64, 64, Kink);
    tessel::Terrain terrain;
    ASSERT_TRUE(terrain.Build(map, 50.0f, 1.0f, 1.0f)) << terrain.GetLastError();
    terrain.SetTree(math::TriangleTreeBuilder(16).Build(terrain.GetCollisionTriangles()));
    const size_t triangles = terrain.GetCollisionTriangles().size();
    const auto before = VertexAt(terrain, 700);

    device->SimulateLoss();
    terrain.OnLostDevice();
    EXPECT_EQ(device->LiveDefaultPoolCount(), 0u);
    EXPECT_FALSE(terrain.IsBuilt());
    // The session keeps updating the level of detail while the device is lost; the tree still clamps.
    math::Camera camera;
    camera.SetPerspective(1.0f, 1.0f, 1.0f, 5000.0f);
    terrain.UpdateLOD(camera);
    terrain.Render();
    tessel::Node node;
    node.SetCapsule(math::Capsule(math::Vector3(), math::Vector3(0, 2, 0), 0.5f));
    EXPECT_TRUE(terrain.ClampNode(node));

    device->TestCooperativeLevel();
    ASSERT_EQ(device->Reset(device->GetPresentParams()), platform::gfx::Result::Ok);
    terrain.OnResetDevice();
    ASSERT_TRUE(terrain.IsBuilt());
    EXPECT_EQ(terrain.GetCollisionTriangles().size(), triangles);
    EXPECT_EQ(VertexAt(terrain, 700).position, before.position);
    EXPECT_EQ(VertexAt(terrain, 700).normal, before.normal);
}

TEST_F(TerrainBuildTest, HeightMapsOfTheWrongSizeOrFormatAreRefusedByName)
{
    struct Case {
        const char* what;
        uint32_t width, height;
        platform::gfx::Format format;
        const char* says;
    };
    const Case cases[] = {
        {"narrow", 31, 64, platform::gfx::Format::L8, "31 x 64 pixels"},
        {"short", 64, 16, platform::gfx::Format::L8, "64 x 16 pixels"},
        {"huge", 4096, 32, platform::gfx::Format::L8, "4096 x 32 pixels"},
        {"colour", 64, 64, platform::gfx::Format::A8R8G8B8, "not an 8-bit single-channel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteHeightMap(std::string(c.what) + ".dds", c.width, c.height, Flat, c.format);
        tessel::Terrain terrain;
        EXPECT_FALSE(terrain.Build(path, 1.0f, 1.0f, 1.0f));
        EXPECT_NE(terrain.GetLastError().find(path), std::string::npos) << terrain.GetLastError();
        EXPECT_NE(terrain.GetLastError().find(c.says), std::string::npos) << terrain.GetLastError();
        EXPECT_FALSE(terrain.IsBuilt());
        EXPECT_EQ(device->LiveResourceCount(), 0u);
    }
    tessel::Terrain missing;
    EXPECT_FALSE(missing.Build(PathOf("nowhere.dds"), 1.0f, 1.0f, 1.0f));
    EXPECT_NE(missing.GetLastError().find("nowhere.dds"), std::string::npos);
}

}  // namespace
