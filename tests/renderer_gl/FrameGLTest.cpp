// Whole frames of the renderer on OpenGL, read back and probed a few pixels at a time: a scene node, a
// billboard, a screen sprite, a text item and a 3-D line in their frame order, the post-process passes, and the
// same picture after a device loss. Screenshots of what was checked go to build/test-output/<test>/.
#include "core/Math/Camera.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/DdsWriter.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/gl/GLBackend.h"
#include "platform/window/Window.h"
#include "support/GLTestWindow.h"
#include "support/PixelProbe.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace gfx = platform::gfx;
using testsupport::Near;

constexpr int kWidth = 160, kHeight = 120;
constexpr uint32_t kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                   kWhite = 0xFFFFFFFFu, kYellow = 0xFFFFFF00u;

// The test's SDL window as a program window, so the renderer makes its OpenGL device on it.
class TestWindow : public platform::Window {
public:
    explicit TestWindow(void* native) : m_native(native) {}
    void Show() override {}
    void GetCursorPosition(int& x, int& y) const override { x = y = 0; }
    void SetCursorPosition(int, int) override {}
    void GetScreenPosition(int& x, int& y) const override { x = y = 0; }
    void* NativeHandle() const override { return m_native; }

protected:
    bool CreateSystemWindow(const platform::WindowDesc&) override { return true; }
    void PumpSystemEvents() override {}

private:
    void* m_native;
};

// A flat colour everywhere the mesh is, whatever its lighting.
const char* const kFlatEffect = R"(#effect 1
#param mat4 wvp : worldviewprojection
#technique SHADER_2_0_LOD_HIGH
#pass flat
#state cull=none ztest=on zwrite=on blend=off
#vertex
layout(location = ATTR_POSITION) in vec3 aPosition;
void main() { gl_Position = tessel_clip(wvp * vec4(aPosition, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 0.0, 1.0); }
)";

std::string Scratch(const std::string& name)
{
    std::filesystem::create_directories(std::string(GM_BINARY_DIR) + "/renderer-gl");
    // One file per test process: the test runner runs several at once.
    return std::string(GM_BINARY_DIR) + "/renderer-gl/" + std::to_string(getpid()) + "-" + name;
}

// An opaque square image of one colour, as a DDS file.
std::string SolidTexture(const std::string& name, uint32_t argb)
{
    gfx::Image image;
    image.format = gfx::Format::A8R8G8B8;
    gfx::ImageLevel level{16, 16, std::vector<uint8_t>(16 * 16 * 4)};
    for (size_t i = 0; i < level.data.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            level.data[i + c] = static_cast<uint8_t>(argb >> (8 * c));
    image.levels.push_back(level);
    std::string path = Scratch(name), error;
    EXPECT_EQ(gfx::DdsWriter::WriteFile(image, path, error), gfx::Result::Ok) << error;
    return path;
}

class FrameGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        SDL_Window* sdl = testsupport::SharedGLTestWindow(kWidth, kHeight, &error);
        ASSERT_NE(sdl, nullptr) << error;
        ASSERT_EQ(chdir((std::string(GM_RUN_DIR) + "/Bin/Client").c_str()), 0);
        window = std::make_unique<TestWindow>(sdl);
        renderer = std::make_unique<tessel::DXRenderer>(window.get(), kWidth, kHeight, false,
                                                        std::make_unique<gfx::GLBackend>());
        ASSERT_EQ(renderer->GetDevice()->Kind(), gfx::BackendKind::OpenGL);
        Resources().SetMediaPath("../../media/");
        Resources().SetRenderer(renderer.get());
        Resources().SetDevice(renderer->GetDevice());

        // The camera 10 units in front of the origin, looking at it.
        camera.SetPerspective(1.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
        camera.LookAt(math::Vector3(0, 0, 0), math::Vector3(0, 0, 10), math::Vector3(0, 1, 0));
        renderer->LookThrough(&camera);

        std::ofstream(Scratch("flat.effect")) << kFlatEffect;
        model.effect = Resources().Get<tessel::ShaderEffect>(Scratch("flat.effect"), false);
        model.staticMesh = Resources().Get<tessel::StaticMesh>("rock_large.x", true);
        ASSERT_TRUE(model.effect && model.staticMesh);
        model.GetTransform().SetScale(math::Vector3(3, 3, 3));
        scene.AddNode(&model);

        // A billboard in front of the rock, the screen sprite at the top-left corner.
        billboard.kind = tessel::RenderNode::kBillboard;
        billboard.texture = Resources().Get<tessel::SpriteTexture>(SolidTexture("green.dds", kGreen), false);
        billboard.sourceRect[2] = billboard.sourceRect[3] = 16;
        billboard.center = math::Vector3(8, 8, 0);
        billboard.GetTransform().SetScale(math::Vector3(0.1f, 0.1f, 1));  // 1.6 units square
        billboard.SetPosition(math::Vector3(-3, 0, 2));
        sprite.texture = Resources().Get<tessel::SpriteTexture>(SolidTexture("blue.dds", kBlue), false);
        sprite.sourceRect[2] = sprite.sourceRect[3] = 16;
        sprite.scale[0] = sprite.scale[1] = 2.0f;  // 32 x 32 pixels
        sprite.SetPosition(math::Vector3(4, 4, 0.1f));
        ASSERT_TRUE(billboard.texture && sprite.texture);
        scene.AddNode(&billboard);
        scene.AddNode(&sprite);
        for (const char* loaded : {"flat.effect", "green.dds", "blue.dds"})
            std::filesystem::remove(Scratch(loaded));
    }

    void TearDown() override
    {
        scene.RemoveNode(&model);
        scene.RemoveNode(&billboard);
        scene.RemoveNode(&sprite);
        Resources().ReleaseAll();
        renderer.reset();
    }

    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }

    gfx::Image Picture(const std::string& screenshot)
    {
        gfx::Image image;
        EXPECT_EQ(renderer->GetDevice()->ReadBackBuffer(image), gfx::Result::Ok);
        testsupport::SaveTestPicture(image, screenshot);
        return image;
    }

    // The screen point of a world point.
    math::Vector3 OnScreen(const math::Vector3& point)
    {
        return math::Vector3Project(point, renderer->GetViewport(), renderer->GetProjection(), renderer->GetView(),
                                    math::Matrix4());
    }

    void QueueOverlay()
    {
        // A yellow line across the rock's middle, and an "X" of white text over the sprite's corner.
        renderer->DrawLine3D(-20, 0.2f, 0, 20, 0.2f, 0, tessel::ColorRGBA(1, 1, 0, 1));
        renderer->DrawText(20, 18, tessel::ColorRGBA(1, 1, 1, 1), "XXXX");
    }

    std::unique_ptr<TestWindow> window;
    std::unique_ptr<tessel::DXRenderer> renderer;
    math::Camera camera;
    tessel::Scene scene;
    tessel::ModelNode model;
    tessel::SpriteNode billboard;
    tessel::SpriteNode sprite;
};

TEST_F(FrameGLTest, EachPassLandsWhereItsPlacedInItsFrameOrder)
{
    renderer->RenderFrame(&scene);
    gfx::Image before = Picture("without-overlay");
    QueueOverlay();
    const math::Vector3 lineAtCentre = OnScreen(math::Vector3(0, 0.2f, 0));
    EXPECT_FALSE(Near(before.PixelArgb(static_cast<uint32_t>(lineAtCentre.x), static_cast<uint32_t>(lineAtCentre.y)),
                      kYellow))
        << "what is queued is drawn by the next frame";
    renderer->RenderFrame(&scene);
    gfx::Image image = Picture("frame");

    const math::Vector3 rock = OnScreen(math::Vector3(2.0f, 2.0f, 0));
    EXPECT_TRUE(Near(image.PixelArgb(static_cast<uint32_t>(rock.x), static_cast<uint32_t>(rock.y)), kRed)) << "the rock";
    // The line is drawn over the rock, without the depth test.
    EXPECT_TRUE(Near(image.PixelArgb(static_cast<uint32_t>(lineAtCentre.x), static_cast<uint32_t>(lineAtCentre.y)),
                     kYellow))
        << "the line";
    const math::Vector3 board = OnScreen(math::Vector3(-3, -0.5f, 2));
    EXPECT_TRUE(Near(image.PixelArgb(static_cast<uint32_t>(board.x), static_cast<uint32_t>(board.y)), kGreen))
        << "the billboard";
    EXPECT_TRUE(Near(image.PixelArgb(10, 30), kBlue)) << "the screen sprite";
    EXPECT_TRUE(Near(image.PixelArgb(150, 110), kBlack)) << "nothing in the corner";
    // The text's top lies at its y (18) and it is a line (18) tall; its first character covers the sprite's corner.
    bool textFound = false;
    for (uint32_t y = 18; y < 36 && !textFound; ++y)
        for (uint32_t x = 20; x < 34 && !textFound; ++x)
            textFound = Near(image.PixelArgb(x, y), kWhite, 40);
    EXPECT_TRUE(textFound) << "the text, over the sprite";
    for (uint32_t x = 20; x < 60; ++x)
        EXPECT_FALSE(Near(image.PixelArgb(x, 10), kWhite, 40)) << "text above its top edge at " << x;
}

TEST_F(FrameGLTest, ScreenSpritesStackByTheirDepthTheLargerInFront)
{
    // Added after the blue sprite (depth 0.1) and over it: a red one at depth 0 lies under it, a green one at 0.5
    // over it, whichever was added first.
    tessel::SpriteNode under, over;
    under.texture = Resources().Get<tessel::SpriteTexture>(SolidTexture("red.dds", kRed), false);
    over.texture = Resources().Get<tessel::SpriteTexture>(SolidTexture("green.dds", kGreen), false);
    ASSERT_TRUE(under.texture && over.texture);
    for (tessel::SpriteNode* node : {&over, &under}) {
        node->sourceRect[2] = node->sourceRect[3] = 16;
        node->scale[0] = node->scale[1] = 2.0f;
    }
    under.SetPosition(math::Vector3(20, 4, 0.0f));   // covers x 20..52 of the blue one's 4..36
    over.SetPosition(math::Vector3(-12, 4, 0.5f));   // covers x -12..20
    scene.AddNode(&over);
    scene.AddNode(&under);
    renderer->RenderFrame(&scene);
    gfx::Image image = Picture("stacked-sprites");
    scene.RemoveNode(&over);
    scene.RemoveNode(&under);
    EXPECT_TRUE(Near(image.PixelArgb(10, 20), kGreen)) << "the deeper sprite over the blue one";
    EXPECT_TRUE(Near(image.PixelArgb(28, 20), kBlue)) << "the blue one over the shallower sprite";
    EXPECT_TRUE(Near(image.PixelArgb(44, 20), kRed)) << "the shallower sprite where nothing covers it";
}

TEST_F(FrameGLTest, TheDeadHerosPassDrainsTheColourOfTheSceneButNotOfTheOverlay)
{
    renderer->SetPostProcessPass(tessel::Renderer::kDeadHeroPass);
    renderer->RenderFrame(&scene);
    gfx::Image image = Picture("dead");
    const math::Vector3 rock = OnScreen(math::Vector3(2.0f, 2.0f, 0));
    uint32_t pixel = image.PixelArgb(static_cast<uint32_t>(rock.x), static_cast<uint32_t>(rock.y));
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    EXPECT_NEAR(r, g, 2) << "grey";
    EXPECT_NEAR(g, b, 2);
    EXPECT_GT(r, 20) << "not black";
    EXPECT_TRUE(Near(image.PixelArgb(10, 30), kBlue)) << "the sprite keeps its colour";
}

TEST_F(FrameGLTest, AfterADeviceLossEveryTextureEffectFontAndSpriteDrawsAsBefore)
{
    QueueOverlay();
    renderer->RenderFrame(&scene);
    gfx::Image before = Picture("before-loss");
    renderer->GetDevice()->SimulateLoss();
    renderer->RenderFrame(&scene);  // lost: nothing
    EXPECT_TRUE(renderer->IsDeviceLost());
    QueueOverlay();
    renderer->RenderFrame(&scene);  // reset, then drawn
    EXPECT_FALSE(renderer->IsDeviceLost());
    gfx::Image after = Picture("after-loss");
    int differing = 0;
    for (uint32_t y = 0; y < static_cast<uint32_t>(kHeight); y += 3)
        for (uint32_t x = 0; x < static_cast<uint32_t>(kWidth); x += 3)
            differing += Near(after.PixelArgb(x, y), before.PixelArgb(x, y)) ? 0 : 1;
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Near(after.PixelArgb(10, 30), kBlue));
}

TEST_F(FrameGLTest, AGlowSourceGetsAHaloThatReachesPastItsEdge)
{
    renderer->RenderFrame(&scene);
    gfx::Image plain = Picture("without-glow");
    model.glowSource = true;
    renderer->RenderFrame(&scene);
    gfx::Image glowing = Picture("with-glow");
    ASSERT_EQ(renderer->GetGlowSources(), std::vector<tessel::RenderNode*>{&model});
    const math::Vector3 inside = OnScreen(math::Vector3(2.0f, 2.0f, 0));
    const uint32_t x = static_cast<uint32_t>(inside.x), y = static_cast<uint32_t>(inside.y);
    EXPECT_TRUE(Near(plain.PixelArgb(x, y), kRed));
    EXPECT_GT((glowing.PixelArgb(x, y) >> 8) & 0xFF, 150u) << "the warm halo adds to the red";
    int lit = 0, litBefore = 0;
    for (uint32_t py = 0; py < static_cast<uint32_t>(kHeight); ++py)
        for (uint32_t px = 0; px < static_cast<uint32_t>(kWidth); ++px) {
            lit += glowing.PixelArgb(px, py) != kBlack;
            litBefore += plain.PixelArgb(px, py) != kBlack;
        }
    EXPECT_GT(lit, litBefore) << "the halo reaches past the rock's edge";
}

}  // namespace
