// Particles, a beam and a blob shadow drawn by the renderer on OpenGL, each frame through RenderFrame as the
// programs draw it, with the content's effects, atlas and shadow texture. The definitions are the test's own
// (a scratch effects folder beside links to the run tree's shaders), so what is drawn is known; each test
// probes a few pixels.
#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/Math/Camera.h"
#include "core/Math/TriangleTreeBuilder.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/Terrain.h"
#include "core/Renderer/TerrainNode.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"
#include "platform/window/Window.h"
#include "support/PixelProbe.h"
#include "tests/script/ScriptTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace gfx = platform::gfx;
using math::Vector3;
using testsupport::Near;

constexpr int kWidth = 160, kHeight = 120;

// A lone particle that stays where it starts: red, 2 x 2 units, from the atlas's soft square (row 2, column 3),
// which is opaque over its middle.
const char* const kRedSquare = R"(
PS_name, PS_systemID, PS_deathSystemID, PS_texRow, PS_texCol = "red square", 0, MAXINT, 2, 3
PS_emitterType, PS_emitSpawnMin, PS_emitSpawnMax, PS_emitSpawnRadius = 0, Vector3(0, 0, 0), Vector3(0, 0, 0), 0
PS_emitCount, PS_emitRate, PS_emitterLifeTime, PS_emitterLiveForever = 1, 1000, 1, true
PS_isCollidable, PS_isOrientedToVelocity = false, false
PS_lifeTimeMin, PS_lifeTImeMax = 100, 100
PS_force, PS_accelMin, PS_accelMax = Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0)
PS_velocityMin, PS_velocityMax, PS_speedMin, PS_speedMax = Vector3(0, 0, 0), Vector3(0, 0, 0), 0, 0
PS_rotateSpeedMin, PS_rotateSpeedMax = 0, 0
PS_colorMin, PS_colorMax, PS_colorDT, PS_colorDTTime = ColorRGBA(1, 0, 0, 1), ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 0, 0, 0), 0
PS_widthMin, PS_widthMax, PS_heightMin, PS_heightMax = 2, 2, 2, 2
PS_widthDT, PS_heightDT, PS_widthDTTime, PS_heightDTTime = 0, 0, 0, 0
)";

class EffectsGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "this test needs an X display (run it under xvfb-run)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        MakeScratchTree();
        window = platform::CreatePlatformWindow();
        platform::WindowDesc desc;
        desc.title = "effects probe";
        desc.width = kWidth;
        desc.height = kHeight;
        ASSERT_TRUE(window->Create(desc, nullptr));
        renderer = std::make_unique<tessel::DXRenderer>(window.get(), kWidth, kHeight, false);
        ASSERT_NE(renderer->GetDevice(), nullptr);
        ASSERT_EQ(renderer->GetDevice()->Kind(), gfx::BackendKind::OpenGL);
        Resources().SetMediaPath(std::string(GM_RUN_DIR) + "/Media/");
        Resources().SetRenderer(renderer.get());
        Resources().SetDevice(renderer->GetDevice());
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        lua.Close();
        lua.Init();
        tessel::RegisterEngineLuaBindings();
        renderer->SetClearColor(tessel::ColorRGB(0.0f, 0.0f, 0.0f));
        renderer->SetCamera(&camera);
        renderer->InitEffects(&scene);
        particles = renderer->GetParticleSystemManager();
        ASSERT_NE(particles, nullptr);
        ASSERT_NE(particles->GetEffect(), nullptr);
    }
    void TearDown() override
    {
        scene.SetTerrain(nullptr);
        if (particles != nullptr)
            particles->Unload();
        Resources().ReleaseAll();
        renderer.reset();
        window.reset();
        tessel::Singleton<tessel::LuaEnv>::Instance().Close();
        EXPECT_EQ(chdir(m_previous.c_str()), 0);
    }

    // Bin/Test beside links to the run tree's shaders, and an effects folder with the test's one definition.
    void MakeScratchTree()
    {
        char* here = getcwd(nullptr, 0);
        m_previous = here;
        free(here);
        tree.MakeDirectory("Bin/Test");
        std::filesystem::create_directory_symlink(std::string(GM_RUN_DIR) + "/Shaders", tree.Path("Shaders"));
        tree.Write("Media/Effects/Effects.lua", "ParticleTexture = 'Effects/particles.dds'\n"
                                                "ParticleEffects = { 'square.lua' }\n");
        tree.Write("Media/Effects/square.lua", kRedSquare);
        ASSERT_EQ(chdir(tree.Path("Bin/Test").c_str()), 0);
    }

    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }

    // The camera at `eye` looking at the origin; the renderer draws with its view and projection.
    void LookFrom(const Vector3& eye, const Vector3& up = Vector3(0, 1, 0))
    {
        camera.SetPerspective(1.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 500.0f);
        camera.LookAt(Vector3(), eye, up);
        renderer->SetView(camera.GetViewMatrix());
        renderer->SetProjection(camera.GetProjection());
    }

    gfx::Image DrawFrame()
    {
        renderer->RenderFrame(&scene);
        gfx::Image image;
        EXPECT_EQ(renderer->GetDevice()->ReadBackBuffer(image), gfx::Result::Ok);
        return image;
    }

    script_test::TempDir tree;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<tessel::DXRenderer> renderer;
    math::Camera camera;
    tessel::Scene scene;
    tessel::ParticleSystemManager* particles = nullptr;

private:
    std::string m_previous;
};

TEST_F(EffectsGLTest, AParticleIsACameraFacingSquareOfItsSize)
{
    // Seen from the side and from above: the quad faces the camera either way.
    for (const Vector3 eye : {Vector3(0, 0, 10), Vector3(10, 0, 0), Vector3(0, 10, 0.001f)}) {
        LookFrom(eye, std::fabs(eye.y) > 1.0f ? Vector3(0, 0, -1) : Vector3(0, 1, 0));
        const Vector3 origin;
        tessel::ParticleEmitter* emitter = particles->SpawnEmitter(0, &origin, nullptr, false, false);
        emitter->emitRate = 0.0f;
        particles->Update(0.0f, true);
        emitter->Retire();
        const gfx::Image image = DrawFrame();
        EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2, kHeight / 2), 0xFFFF0000u)) << eye.x << " " << eye.y;
        // 2 units at 10 units' distance with a view a radian high is about 22 pixels across: red 4 pixels out,
        // clear 20 out.
        EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2 + 4, kHeight / 2 - 4), 0xFFFF0000u));
        EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2 + 20, kHeight / 2), 0xFF000000u));
        EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2, kHeight / 2 + 20), 0xFF000000u));
        particles->Update(200.0f, true);  // the particle dies
    }
}

TEST_F(EffectsGLTest, ABeamJoinsItsTwoPoints)
{
    LookFrom(Vector3(0, 0, 20));
    const Vector3 from(-8, 0, 0), to(8, 0, 0);
    particles->AddBeam(&from, &to, 4, 0.0f, 0.5f);
    const gfx::Image image = DrawFrame();
    // Along the line between the points (in the middle of each of its four quads, 22 pixels long) the band's
    // bright core shows; above and below it, nothing; beyond its ends, nothing.
    for (int x : {kWidth / 2 - 33, kWidth / 2 - 11, kWidth / 2 + 11, kWidth / 2 + 33}) {
        const uint32_t onLine = image.PixelArgb(x, kHeight / 2);
        EXPECT_GT((onLine >> 16) & 0xFF, 160u) << x;
        EXPECT_GT(onLine & 0xFF, 160u) << x;
        EXPECT_TRUE(Near(image.PixelArgb(x, kHeight / 2 - 12), 0xFF000000u)) << x;
    }
    EXPECT_TRUE(Near(image.PixelArgb(4, kHeight / 2), 0xFF000000u));
}

TEST_F(EffectsGLTest, AUnitOnTheGroundCastsARoundShadowUnderIt)
{
    // The ground: flat at 0, known to the scene as its terrain (not drawn here; the clear colour stands for it).
    std::vector<math::Triangle> flat;
    for (int x = -20; x < 20; x += 4)
        for (int z = -20; z < 20; z += 4) {
            const Vector3 a(x, 0, z), b(x, 0, z + 4), c(x + 4, 0, z + 4), d(x + 4, 0, z);
            flat.emplace_back(a, b, c);
            flat.emplace_back(a, c, d);
        }
    tessel::Terrain terrain;
    terrain.SetTree(math::TriangleTreeBuilder().Build(flat));
    tessel::TerrainNode ground(&terrain);
    scene.SetTerrain(&ground);
    ASSERT_NE(scene.GetDecalRenderer(), nullptr);
    // A unit standing 2 above the ground, kept there by its clamp offset: its shadow lies on the ground.
    tessel::RenderNode unit;
    unit.castsShadow = true;
    unit.SetShadowRadius(3.0f);
    unit.SetClampOffset(2.0f);
    unit.SetPosition(Vector3(0, 2, 0));
    scene.AddNode(&unit);
    renderer->SetClearColor(tessel::ColorRGB(0.8f, 0.8f, 0.8f));
    LookFrom(Vector3(0, 20, 0.001f), Vector3(0, 0, -1));
    const gfx::Image image = DrawFrame();
    scene.RemoveNode(&unit);
    // The shadow is darkest in the middle (70% dark), fades out, and is gone beyond its radius.
    const uint32_t grey = 0xFFCCCCCCu;
    const uint32_t middle = image.PixelArgb(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(middle, 0xFF3D3D3Du, 3)) << std::hex << middle;
    const uint32_t halfway = image.PixelArgb(kWidth / 2 + 12, kHeight / 2);
    EXPECT_GT(halfway & 0xFF, middle & 0xFF);
    EXPECT_LT(halfway & 0xFF, grey & 0xFF);
    EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2 + 40, kHeight / 2), grey));
    EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2, kHeight / 2 + 40), grey));
}

}  // namespace
