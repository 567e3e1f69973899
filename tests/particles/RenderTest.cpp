// Particles and beams drawn by the renderer on the null device: the manager the renderer acquires, the batches
// of a frame, the vertices a particle and a beam quad become, the texture each pass draws with, and device loss.
#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/Math/Random.h"
#include "core/Renderer/DirectX/EffectVertices.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/QuadManager.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Effect.h"
#include "tests/renderer/RendererFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using math::Vector3;
using tessel::ParticleSystemManager;
using tessel::QuadManager;

namespace {

namespace gfx = platform::gfx;

// Puts particles and beams through the real renderer and reads the result back from the null
// device's draw log. SetUp has the renderer create the manager; a test then fills the pools with
// Emit or AddBeam, calls Frame to render them, and picks out the draws of one effect by its shader
// program. Frame never updates the manager, so the same particles are drawn again by a second
// Frame. The log keeps growing until it is cleared, so counts cover every frame since the last
// Clear.
class RenderTest : public renderertest::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        // Drops any state an earlier test left in the shared singleton. The bindings must be in
        // place before InitEffects, because effect definitions are Lua scripts that use the
        // engine's classes.
        lua.Close();
        lua.Init();
        tessel::RegisterEngineLuaBindings();
        math::SeedRand(9);
        renderer->InitEffects(&scene);
        particles = renderer->GetParticleSystemManager();
        ASSERT_NE(particles, nullptr);
        // Starts the log empty, so nothing recorded during set-up is counted as a draw of the
        // test.
        Log().Clear();
    }
    void TearDown() override
    {
        // Null when SetUp stopped early. Unloading takes the emitters out of the scene, so it has
        // to happen while the scene exists: as a member of this class it is destroyed before the
        // base fixture's members.
        if (particles != nullptr)
            particles->Unload();
        RendererTest::TearDown();
        tessel::Singleton<tessel::LuaEnv>::Instance().Close();
    }

    // The draws of the log made with the program of an effect's first pass: (start vertex, triangles).
    std::vector<std::pair<uint32_t, uint32_t>> DrawsOf(tessel::ShaderEffect* effect)
    {
        std::vector<std::pair<uint32_t, uint32_t>> draws;
        // Particles and beams share one log; the program pointer tells their draws apart.
        const platform::gfx::ShaderProgram* program = effect->GetEffect()->PassProgram(effect->GetTechnique(), 0);
        for (const gfx::DrawLogEntry& e : Log().Entries())
            if (e.kind == gfx::DrawLogKind::Draw && e.state.program == program)
                draws.emplace_back(e.call.startVertex, e.call.primitiveCount);
        return draws;
    }
    // Returns null when the effect drew nothing. The result points into the log, so use it before
    // the log is cleared or another frame is recorded.
    const gfx::DrawLogEntry* FirstDrawOf(tessel::ShaderEffect* effect)
    {
        const platform::gfx::ShaderProgram* program = effect->GetEffect()->PassProgram(effect->GetTechnique(), 0);
        for (const gfx::DrawLogEntry& e : Log().Entries())
            if (e.kind == gfx::DrawLogKind::Draw && e.state.program == program)
                return &e;
        return nullptr;
    }
    // An emitter of the sparks effect that puts `count` particles out at once, once.
    void Emit(int count, const Vector3& where = Vector3())
    {
        tessel::ParticleEmitter* emitter = particles->SpawnEmitter(0, &where, nullptr, false, false);
        emitter->emitCount = count;
        // With a rate of 0 the timer has already reached the rate, so an update of 0 seconds emits
        // without ageing or moving the particles. Retiring the emitter afterwards keeps a later
        // update from emitting again.
        emitter->emitRate = 0.0f;
        particles->Update(0.0f, false);
        emitter->Retire();
    }
    void Frame()
    {
        ASSERT_EQ(Device().BeginScene(), gfx::Result::Ok);
        particles->Render();
        Device().EndScene();
    }

    tessel::Scene scene;
    ParticleSystemManager* particles = nullptr;
};

TEST_F(RenderTest, TheRendererAcquiresTheManagerWithEverythingItDrawsWith)
{
    // This count and the atlas width below come from the effect data the renderer loads, not from
    // text in the test, so a change to that data has to be matched here.
    EXPECT_EQ(particles->DefinitionCount(), 25u);
    EXPECT_EQ(particles->GetScene(), &scene);
    EXPECT_TRUE(particles->HasDeviceObjects());
    ASSERT_NE(particles->GetEffect(), nullptr);
    ASSERT_NE(particles->GetTexture(), nullptr);
    EXPECT_EQ(particles->GetTexture()->GetWidth(), 256);
    ASSERT_NE(particles->GetBeams(), nullptr);
    EXPECT_TRUE(particles->GetBeams()->HasDeviceObjects());
    ASSERT_NE(particles->GetBeams()->GetEffect(), nullptr);
    // Asking again gives the same manager, initialised once.
    renderer->InitEffects(&scene);
    EXPECT_EQ(renderer->GetParticleSystemManager(), particles);
}

TEST_F(RenderTest, LiveParticlesAreDrawnInBatchesOfFiveHundred)
{
    Emit(1200);
    Frame();
    // 1200 particles split into 500, 500 and 200. Each takes six vertices and two triangles, so
    // the batches start at vertex 0, 3000 and 6000, and the last has 400 triangles.
    EXPECT_EQ(DrawsOf(particles->GetEffect()),
              (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1000}, {3000, 1000}, {6000, 400}}));
    // The last batch held only 200 but counts as a whole 500. The next frame therefore starts at
    // particle 1500, which is vertex 9000, and leaves alone what this frame drew.
    EXPECT_EQ(particles->GetWriteOffset(), 1500u);
    Log().Clear();
    Frame();
    EXPECT_EQ(DrawsOf(particles->GetEffect()).front(), (std::pair<uint32_t, uint32_t>{9000, 1000}));
}

TEST_F(RenderTest, ParticlesAndBeamsDrawWithTheAtlasTheyWereGiven)
{
    Emit(3);
    const Vector3 from(0, 0, 0), to(0, 20, 0);
    particles->AddBeam(&from, &to, 20, 1.5f, 1.25f);
    Frame();
    const gfx::Texture* atlas = particles->GetTexture()->GetTexture();
    const gfx::DrawLogEntry* dots = FirstDrawOf(particles->GetEffect());
    const gfx::DrawLogEntry* beam = FirstDrawOf(particles->GetBeams()->GetEffect());
    ASSERT_NE(dots, nullptr);
    ASSERT_NE(beam, nullptr);
    // Both pointers are into the same log, so the lower one was drawn first.
    EXPECT_LT(dots, beam);  // beams come right after the particles
    // Each pass binds its texture parameter: the atlas, never an empty unit.
    EXPECT_EQ(dots->state.textures[0], atlas);
    EXPECT_EQ(beam->state.textures[0], atlas);
    EXPECT_EQ(dots->state.streams[0].stride, ParticleSystemManager::kVertexBytes);
    EXPECT_EQ(beam->state.streams[0].stride, QuadManager::kVertexBytes);
    EXPECT_EQ(beam->call.primitiveCount, 40u);  // 20 segments, two triangles each
    // Beams add light; neither writes depth.
    EXPECT_EQ(beam->state.Get(gfx::RenderState::SrcBlend), gfx::Blend::SrcAlpha);
    // The source is scaled by its alpha and added to the full destination, so overlapping beams
    // only get brighter.
    EXPECT_EQ(beam->state.Get(gfx::RenderState::DestBlend), gfx::Blend::One);
    EXPECT_EQ(beam->state.Get(gfx::RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(dots->state.Get(gfx::RenderState::ZWriteEnable), 0u);
    // The states the passes set are put back afterwards.
    EXPECT_EQ(Device().GetRenderState(gfx::RenderState::ZWriteEnable), 1u);
}

TEST_F(RenderTest, AParticleBecomesSixCornersOfOneQuad)
{
    tessel::Particle p;
    p.position = Vector3(1, 2, 3);
    p.colour = tessel::ColorRGBA(1, 0.5f, 0, 1);
    p.width = 2;
    p.height = 3;
    p.rotation = 0.25f;
    p.corners[0] = {0.5f, 0.25f};
    p.corners[1] = {0.25f, 0.25f};
    p.corners[2] = {0.25f, 0.5f};
    p.corners[3] = {0.5f, 0.5f};
    tessel::ParticleVertex v[6];
    ParticleSystemManager::WriteParticleQuad(reinterpret_cast<uint8_t*>(v), p);
    // The quad is triangles 0, 1, 2 and 0, 2, 3, so corners 0 and 2 appear twice. All six vertices
    // hold the particle's centre; the corner signs, size and rotation travel with them, and the
    // quad is not yet spread out in the buffer.
    const float offsets[6][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, 1}, {-1, -1}, {1, -1}};
    const float uvs[6][2] = {{0.5f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.5f},
                             {0.5f, 0.25f}, {0.25f, 0.5f},  {0.5f, 0.5f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Vector3(v[i].x, v[i].y, v[i].z), p.position) << i;
        EXPECT_EQ(v[i].cornerX, offsets[i][0]) << i;
        EXPECT_EQ(v[i].cornerY, offsets[i][1]) << i;
        EXPECT_EQ(v[i].u, uvs[i][0]) << i;
        EXPECT_EQ(v[i].v, uvs[i][1]) << i;
        // Alpha 1, red 1, green 0.5 rounded to 128 (0x80) and blue 0.
        EXPECT_EQ(v[i].colour, 0xFFFF8000u) << i;
        EXPECT_EQ(v[i].width, 2.0f);
        EXPECT_EQ(v[i].height, 3.0f);
        EXPECT_EQ(v[i].rotation, 0.25f);
    }
}

TEST_F(RenderTest, ABeamQuadSpansTheLightningCellOfTheAtlas)
{
    const tessel::BeamQuad quad{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
    tessel::QuadVertex v[6];
    QuadManager::WriteQuad(reinterpret_cast<uint8_t*>(v), quad, tessel::ColorRGBA(1, 1, 1, 0.5f));
    // Unlike a particle's, these vertices hold the real corner positions, in the same 0, 1, 2 and
    // 0, 2, 3 order.
    const Vector3 corners[6] = {quad.c0, quad.c1, quad.c2, quad.c0, quad.c2, quad.c3};
    // The lightning cell is row 0, column 1: u from 0.25 to 0.5 and v from 0 to 0.25, with corner
    // 0 on the right.
    const float uvs[6][2] = {{0.5f, 0}, {0.25f, 0}, {0.25f, 0.25f}, {0.5f, 0}, {0.25f, 0.25f}, {0.5f, 0.25f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Vector3(v[i].x, v[i].y, v[i].z), corners[i]) << i;
        EXPECT_EQ(v[i].u, uvs[i][0]) << i;
        EXPECT_EQ(v[i].v, uvs[i][1]) << i;
        EXPECT_EQ(v[i].colour, 0x80FFFFFFu) << i;
    }
}

TEST_F(RenderTest, AFrameWithoutBeamsStillMovesTheBeamBufferOn)
{
    QuadManager& beams = *particles->GetBeams();
    const uint32_t before = beams.GetWriteOffset();
    Frame();
    // An empty pass still uses up one batch, and the remainder takes the offset back to 0 when
    // that batch was the last in the buffer.
    EXPECT_EQ(beams.GetWriteOffset(), (before + QuadManager::kBatchSize) % QuadManager::kQuadCapacity);
    EXPECT_TRUE(DrawsOf(beams.GetEffect()).empty());
}

TEST_F(RenderTest, ADeviceLossKeepsThePoolsAndDrawsAgainAfterTheReset)
{
    Emit(10);
    Resources().OnLostDevice();
    EXPECT_FALSE(particles->HasDeviceObjects());
    EXPECT_FALSE(particles->GetBeams()->HasDeviceObjects());
    // Only the device objects go with the device; live particles are kept on the manager's side
    // and need no new emission after the reset.
    EXPECT_EQ(particles->LiveParticles().LiveCount(), 10);
    Frame();
    EXPECT_TRUE(DrawsOf(particles->GetEffect()).empty());
    Resources().OnResetDevice();
    EXPECT_TRUE(particles->HasDeviceObjects());
    EXPECT_TRUE(particles->GetBeams()->HasDeviceObjects());
    Frame();
    // Ten particles fit in one batch. The log was not cleared, so a single draw also shows that
    // the frame on the lost device added none.
    EXPECT_EQ(DrawsOf(particles->GetEffect()).size(), 1u);
}

}  // namespace
