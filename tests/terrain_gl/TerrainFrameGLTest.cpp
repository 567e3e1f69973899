// A whole frame of the renderer on OpenGL with a terrain node in the scene: the ground shows in the colour
// its effect gives a flat plain under the sun, and the sky above it in the clear colour.
#include "tests/effects_gl/GLFixture.h"
#include "tests/renderer/RendererFixture.h"

#include "core/Math/Camera.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/TerrainNode.h"
#include "platform/window/null/NullWindow.h"
#include "support/ContentMaterials.h"
#include "support/TerrainFixture.h"

#include <algorithm>
#include <cmath>

namespace {

namespace gfx = platform::gfx;
using effectsgl::kHeight;
using effectsgl::kWidth;
using testsupport::Near;

// The test program's one GL window, offered to the renderer as a program's window would be.
class SharedGLWindow : public platform::NullWindow {
public:
    void* NativeHandle() const override { return effectsgl::GLEnvironment::s_window; }
};

class TerrainFrameGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(effectsgl::GLEnvironment::s_window, nullptr);
        renderer = std::make_unique<tessel::DXRenderer>(&window, kWidth, kHeight, false);
        ASSERT_NE(renderer->GetDevice(), nullptr);
        ASSERT_EQ(renderer->GetDevice()->Kind(), gfx::BackendKind::OpenGL);
        Resources().SetMediaPath("../../media/");
        Resources().SetRenderer(renderer.get());
        Resources().SetDevice(renderer->GetDevice());
        renderer->SetClearColor(tessel::ColorRGB(0.2f, 0.4f, 0.8f));
        camera.SetPerspective(1.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 2000.0f);
        camera.LookAt(math::Vector3(0, 0, 0), math::Vector3(0, 60, 160), math::Vector3(0, 1, 0));
        renderer->LookThrough(&camera);
        terrain = testsupport::BuildTerrain(64, 64, [](uint32_t, uint32_t) { return uint8_t(0); }, 40.0f, 4.0f,
                                            4.0f);
        ground.terrain = terrain.get();
        ASSERT_TRUE(testsupport::LoadContentMaterials());
        ground.effect = Resources().Get<tessel::ShaderEffect>("terrainMaterial", false);
        ASSERT_NE(ground.effect, nullptr);
        scene.AddNode(&ground);
    }

    void TearDown() override
    {
        scene.RemoveNode(&ground);
        terrain.reset();
        Resources().ReleaseAll();
        Resources().SetDevice(nullptr);
        Resources().SetRenderer(nullptr);
        renderer.reset();
    }

    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }

    renderertest::RunTreeFolder folder;
    SharedGLWindow window;
    std::unique_ptr<tessel::DXRenderer> renderer;
    math::Camera camera;
    std::unique_ptr<tessel::Terrain> terrain;
    tessel::TerrainNode ground;
    tessel::Scene scene;
};

TEST_F(TerrainFrameGLTest, TheGroundShowsBelowTheSky)
{
    renderer->RenderFrame(&scene);
    gfx::Image image;
    ASSERT_EQ(renderer->GetDevice()->ReadBackBuffer(image), gfx::Result::Ok);
    // The plain faces straight up: its colour times the ambient light and the sun's share, graded for height 0.
    const float sun = 0.8f / std::sqrt(0.45f * 0.45f + 0.8f * 0.8f + 0.35f * 0.35f);
    const float shade = (0.42f + sun) * 0.8f;
    auto byte = [](float c) { return static_cast<uint32_t>(std::lround(std::min(c, 1.0f) * 255.0f)); };
    const uint32_t plain = 0xFF000000u | byte(0.36f * shade) << 16 | byte(0.52f * shade) << 8 | byte(0.24f * shade);
    EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2, kHeight - 4), plain, 3));
    EXPECT_TRUE(Near(image.PixelArgb(10, kHeight - 10), plain, 3));
    EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2, 2), 0xFF3366CCu, 3));
}

}  // namespace
