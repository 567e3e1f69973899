// Level of detail by distance, visibility, and the draw calls a terrain makes.
#include "support/TerrainFixture.h"

#include "core/Math/Camera.h"

namespace {

using tessel::TerrainChunk;

// UpdateLOD turns a camera position into each chunk's visibility, level and place in the drawing
// order, and Render turns those into draw calls. The tests check the two halves apart by setting
// chunk state by hand, or together by running UpdateLOD before a recorded Render.
class TerrainLODTest : public testsupport::TerrainFixture {
protected:
    // One flat chunk centred on the origin, seen from (0, 0, distance).
    void LookFrom(float distance, const math::Vector3& target = math::Vector3())
    {
        // The far plane at 10000 keeps the farthest case, 9000, in view; a chunk outside the view
        // would keep its old level.
        camera.SetPerspective(1.0f, 1.0f, 1.0f, 10000.0f);
        camera.LookAt(target, math::Vector3(0.0f, 0.0f, distance), math::Vector3(0.0f, 1.0f, 0.0f));
    }

    // The draws of one Render of the terrain.
    std::vector<const platform::gfx::DrawLogEntry*> DrawsOfOneRender(tessel::Terrain& terrain)
    {
        // Logging has to be on before Render, and the draws must fall between BeginScene and
        // EndScene. The returned pointers refer to entries in the device's log, so use them before
        // it changes.
        device->EnableDrawLog(true);
        EXPECT_EQ(device->BeginScene(), platform::gfx::Result::Ok);
        terrain.Render();
        device->EndScene();
        std::vector<const platform::gfx::DrawLogEntry*> draws;
        for (const auto& entry : device->GetDrawLog()->Entries())
            if (entry.kind == platform::gfx::DrawLogKind::Draw)
                draws.push_back(&entry);
        return draws;
    }

    math::Camera camera;
};

uint8_t Flat(uint32_t, uint32_t) { return 0; }

TEST_F(TerrainLODTest, DistanceToTheChunkCentreChoosesTheLevel)
{
    auto terrain = MakeTerrain(32, 32, Flat);
    TerrainChunk& chunk = terrain->GetChunk(0, 0);
    ASSERT_EQ(chunk.centre, math::Vector3(0.0f, 0.0f, 0.0f));
    const struct {
        float distance;
        // Each threshold belongs to the coarser level: 639 gives 0 and 640 gives 1. The steps are
        // not even, as level 3 runs from 1920 up to 3200, which the case at 2600 pins down.
        // Distance alone goes no coarser than 4 here.
        int lod;
    } cases[] = {{10, 0},   {639, 0},   {640, 1},   {1279, 1},  {1280, 2},  {1919, 2},
                 {1920, 3}, {2559, 3},  {2600, 3},  {3199, 3},  {3200, 4},  {9000, 4}};
    for (const auto& c : cases) {
        LookFrom(c.distance);
        // No case expects 5, so a level left over from before the update cannot pass.
        chunk.SetLOD(5);
        terrain->UpdateLOD(camera);
        EXPECT_TRUE(chunk.visible);
        EXPECT_EQ(chunk.GetLOD(), c.lod) << "at " << c.distance;
    }
}

TEST_F(TerrainLODTest, AChunkOutOfViewKeepsItsLevel)
{
    auto terrain = MakeTerrain(32, 32, Flat);
    TerrainChunk& chunk = terrain->GetChunk(0, 0);
    LookFrom(700.0f);
    terrain->UpdateLOD(camera);
    ASSERT_EQ(chunk.GetLOD(), 1);
    // At distance 100 a visible chunk would get level 0, so finding level 1 afterwards shows that
    // the update skipped it.
    LookFrom(100.0f, math::Vector3(0.0f, 0.0f, 500.0f));  // looking away from it
    terrain->UpdateLOD(camera);
    EXPECT_FALSE(chunk.visible);
    EXPECT_EQ(chunk.GetLOD(), 1);
}

TEST_F(TerrainLODTest, LevelsOutsideTheSixSelectTheCoarsest)
{
    TerrainChunk chunk(0, 0);
    EXPECT_EQ(chunk.GetLOD(), 0);
    // Negative values count as outside too, so -1 gives the coarsest level rather than the finest.
    for (int lod : {7, -1, 6, 1000}) {
        chunk.SetLOD(lod);
        EXPECT_EQ(chunk.GetLOD(), 5) << lod;
    }
    chunk.SetLOD(2);
    EXPECT_EQ(chunk.GetLOD(), 2);
}

TEST_F(TerrainLODTest, RenderDrawsEachVisibleChunkAtItsLevelWithOneCall)
{
    auto terrain = MakeTerrain(64, 64, Flat);
    // UpdateLOD is not called in this test, as it would overwrite the levels and visibility set
    // here.
    terrain->GetChunk(0, 0).SetLOD(0);
    terrain->GetChunk(0, 1).visible = false;
    terrain->GetChunk(1, 0).SetLOD(3);
    terrain->GetChunk(1, 1).SetLOD(5);
    const std::vector<const platform::gfx::DrawLogEntry*> draws = DrawsOfOneRender(*terrain);
    ASSERT_EQ(draws.size(), 3u);
    const TerrainChunk* drawn[] = {&terrain->GetChunk(0, 0), &terrain->GetChunk(1, 0), &terrain->GetChunk(1, 1)};
    for (size_t i = 0; i < 3; ++i) {
        const platform::gfx::DrawCall& call = draws[i]->call;
        const int lod = drawn[i]->GetLOD();
        EXPECT_EQ(draws[i]->state.indices, drawn[i]->indices.get());
        EXPECT_EQ(draws[i]->state.streams[0].buffer, terrain->GetVertexBuffer());
        EXPECT_EQ(draws[i]->state.streams[0].stride, 32u);
        EXPECT_EQ(call.primitive, platform::gfx::PrimitiveType::TriangleList);
        EXPECT_EQ(call.baseVertex, 0);
        // Indices count from the start of the shared vertex buffer, hence a base vertex of 0 and a
        // minimum index equal to the chunk's first vertex. The range is the full 33 * 33 + 4 * 33
        // = 1221 vertices at every level. Level 5, for example, starts at index 3 * 3224 = 9672
        // and draws 2 + 8 = 10 triangles.
        EXPECT_EQ(call.minIndex, drawn[i]->firstVertex);
        EXPECT_EQ(call.numVertices, 1221u);
        EXPECT_EQ(call.startIndex, 3 * TerrainChunk::FirstTriangle(lod));
        EXPECT_EQ(call.primitiveCount, TerrainChunk::TrianglesOf(lod));
    }
}

TEST_F(TerrainLODTest, AfterUpdateLODTheNearestChunksAreDrawnFirst)
{
    // Four chunks seen from high above a point nearest the chunk (1, 1), then (1, 0), then (0, 1): the depth
    // test then turns away the farther ground that nearer ground hides before it is shaded.
    auto terrain = MakeTerrain(64, 64, Flat);
    const math::Vector3 spacing = terrain->GetChunk(1, 1).centre - terrain->GetChunk(0, 0).centre;
    // With equal spacing s on both axes, the squared horizontal distances are about 0.02 s² to (1,
    // 1), 0.77 s² to (1, 0), 0.89 s² to (0, 1) and 1.64 s² to (0, 0). The ground is flat, so the
    // height adds the same to each and leaves the order alone.
    const math::Vector3 eye =
        terrain->GetChunk(1, 1).centre + math::Vector3(-spacing.x / 16.0f, 2000.0f, -spacing.z / 8.0f);
    camera.SetPerspective(1.5f, 1.0f, 1.0f, 10000.0f);
    // The target is moved one unit along z because looking straight down would be parallel to the
    // up vector and leave the view without a defined sideways axis.
    camera.LookAt(math::Vector3(eye.x, 0.0f, eye.z + 1.0f), eye, math::Vector3(0.0f, 1.0f, 0.0f));
    terrain->UpdateLOD(camera);
    std::vector<const platform::gfx::IndexBuffer*> drawn;
    for (const platform::gfx::DrawLogEntry* draw : DrawsOfOneRender(*terrain))
        drawn.push_back(draw->state.indices);
    // Every chunk has its own index buffer, so the buffer's address identifies the chunk drawn.
    const std::vector<const platform::gfx::IndexBuffer*> nearestFirst{
        terrain->GetChunk(1, 1).indices.get(), terrain->GetChunk(1, 0).indices.get(),
        terrain->GetChunk(0, 1).indices.get(), terrain->GetChunk(0, 0).indices.get()};
    EXPECT_EQ(drawn, nearestFirst);
}

}  // namespace
