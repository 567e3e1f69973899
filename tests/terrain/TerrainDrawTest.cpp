// The terrain node drawn by the renderer on the null device: one draw per visible chunk through the terrain
// effect, with the identity as world matrix, in wireframe while the node asks for it.
#include "tests/renderer/RendererFixture.h"

#include "core/Math/Camera.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/TerrainNode.h"
#include "support/CloseLuaAtExit.h"
#include "support/ContentMaterials.h"
#include "support/TerrainFixture.h"

#include <vector>

namespace {

namespace gfx = platform::gfx;

// The variable is there to make the call run during static initialisation, since a global
// environment must be registered before the tests start. GoogleTest takes ownership of the object,
// so nothing here may delete it.
const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(new testsupport::CloseLuaAtExit);

// Each test changes the node or its chunks, renders a whole frame through the scene, then reads
// the recorded draws back. The node borrows the terrain and the effect through raw pointers, so
// the terrain must outlive the frames that use it.
class TerrainDrawTest : public renderertest::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        camera.SetPerspective(1.0f, 4.0f / 3.0f, 1.0f, 2000.0f);
        camera.LookAt(math::Vector3(0, 0, 0), math::Vector3(0, 150, 200), math::Vector3(0, 1, 0));
        renderer->SetCamera(&camera);
        // 64 x 64 pixels make 2 x 2 chunks, so a frame with everything visible has four terrain
        // draws. The sum gx + gz reaches at most 63 + 63 = 126 over the pixels, so the byte does
        // not wrap.
        terrain = testsupport::BuildTerrain(64, 64, [](uint32_t gx, uint32_t gz) { return uint8_t(gx + gz); }, 40.0f,
                                            4.0f, 4.0f);
        // The content's terrain material.
        ASSERT_TRUE(testsupport::LoadContentMaterials());
        effect = Resources().Get<tessel::ShaderEffect>("terrainMaterial", false);
        ASSERT_NE(effect, nullptr);
        ground.terrain = terrain.get();
        ground.effect = effect;
        scene.AddNode(&ground);
        scene.SetTerrain(&ground);
    }

    void TearDown() override
    {
        // The scene lets go of the node before the terrain it points to is destroyed. The explicit
        // reset also matters: left to the destructor, the terrain would outlive the base fixture's
        // teardown.
        scene.SetTerrain(nullptr);
        scene.RemoveNode(&ground);
        terrain.reset();
        RendererTest::TearDown();
    }

    // The draws of the frame that drew from a chunk's index buffer.
    std::vector<const gfx::DrawLogEntry*> TerrainDraws()
    {
        std::vector<const gfx::DrawLogEntry*> draws;
        // All chunks share one vertex buffer, so stream 0 tells terrain draws from others. The
        // pointers refer to entries inside the log and hold only while those entries stay in
        // place.
        for (const gfx::DrawLogEntry& e : Log().Entries())
            if (e.kind == gfx::DrawLogKind::Draw && e.call.kind == gfx::DrawKind::IndexedPrimitive &&
                e.state.streams[0].buffer == terrain->GetVertexBuffer())
                draws.push_back(&e);
        return draws;
    }

    math::Camera camera;
    std::unique_ptr<tessel::Terrain> terrain;
    tessel::ShaderEffect* effect = nullptr;
    tessel::TerrainNode ground;
    tessel::Scene scene;
};

TEST_F(TerrainDrawTest, EachVisibleChunkIsOneDrawThroughTheEffect)
{
    terrain->GetChunk(1, 0).visible = false;
    terrain->GetChunk(0, 1).SetLOD(3);
    renderer->RenderFrame(&scene);
    const auto draws = TerrainDraws();
    ASSERT_EQ(draws.size(), 3u);
    const tessel::TerrainChunk* drawn[] = {&terrain->GetChunk(0, 0), &terrain->GetChunk(0, 1),
                                           &terrain->GetChunk(1, 1)};
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i]->state.indices, drawn[i]->indices.get());
        EXPECT_NE(draws[i]->state.program, nullptr);
        EXPECT_EQ(draws[i]->state.Transform(gfx::TransformState::World), math::Matrix4());
        EXPECT_EQ(draws[i]->state.Get(gfx::RenderState::FillMode), gfx::Fill::Solid);
    }
    // Level 3 begins at triangle 3136, so the draw starts at index 9408.
    EXPECT_EQ(draws[1]->call.startIndex, 3 * tessel::TerrainChunk::FirstTriangle(3));
}

TEST_F(TerrainDrawTest, AWireframeNodeDrawsInWireframeAndPutsTheFillBack)
{
    ground.wireframe = true;
    renderer->RenderFrame(&scene);
    const auto draws = TerrainDraws();
    ASSERT_EQ(draws.size(), 4u);
    for (const gfx::DrawLogEntry* draw : draws)
        EXPECT_EQ(draw->state.Get(gfx::RenderState::FillMode), gfx::Fill::Wireframe);
    // The draws log the state they used; this reads what the device is left with, which later
    // solid draws depend on.
    EXPECT_EQ(Device().GetRenderState(gfx::RenderState::FillMode), gfx::Fill::Solid);
}

TEST_F(TerrainDrawTest, WithoutAnEffectOrATerrainNothingIsDrawn)
{
    ground.effect = nullptr;
    renderer->RenderFrame(&scene);
    EXPECT_TRUE(TerrainDraws().empty());
    ground.effect = effect;
    // Only the node loses its terrain. The fixture still owns it, so TerrainDraws can still
    // compare against its vertex buffer.
    ground.terrain = nullptr;
    renderer->RenderFrame(&scene);
    EXPECT_TRUE(TerrainDraws().empty());
}

}  // namespace
