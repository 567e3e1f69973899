// The engine's application layer on the null window and the null device, with scripted input devices.
#include "RendererFixture.h"

#include "core/DXApplication.h"
#include "core/Input/DXInputManager.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"
#include "platform/input/scripted/ScriptedInputDevices.h"
#include "platform/window/null/NullWindow.h"
#include "support/NullDeviceApplication.h"

namespace {

namespace gfx = platform::gfx;
using renderertest::RunTreeFolder;

// Key numbers as the scripted devices take them; the right Alt is the left one's number plus 128
// (56 + 128 = 184).
constexpr int kEscape = 1, kEnter = 28, kLeftAlt = 56, kRightAlt = 184, kUp = 200;

// The layer with its window and renderer made by hand (Run would make them), so a test can run frames itself.
class TestApplication : public testsupport::NullDeviceApplication<tessel::DXApplication> {
public:
    TestApplication() : NullDeviceApplication("Test", 0, 0, 320, 240, &kClear, false) {}

    // Hides the base's Open to turn the draw log on once the renderer exists; Resets() in the
    // fixture reads that log.
    void Open(std::unique_ptr<gfx::NullBackend> backend)
    {
        NullDeviceApplication::Open(std::move(backend));
        renderer->GetDevice()->EnableDrawLog(true);
    }

    static const tessel::ColorRGB kClear;
};

const tessel::ColorRGB TestApplication::kClear(0.0f, 0.0f, 0.0f);

class DXApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto scripted = std::make_unique<platform::input::ScriptedInputDevices>();
        // The raw pointer is taken before the move, which empties the unique_ptr. The input
        // manager holds the devices from then on, and the tests press keys through this pointer.
        devices = scripted.get();
        tessel::Singleton<tessel::DXInputManager>::Instance().UseDevices(std::move(scripted));
        tessel::Singleton<tessel::ResourceManager>::Instance().SetMediaPath("../../media/");
        auto backend = std::make_unique<gfx::NullBackend>();
        backend->SetDisplayModes({{1024, 768, 0, gfx::Format::X8R8G8B8}});
        app.Open(std::move(backend));
        ASSERT_TRUE(app.Init());
        app.renderScene = false;  // the queues stay as a frame left them
    }
    // One test shuts the layer down itself, so Shutdown has to bear a second call.
    void TearDown() override { app.Shutdown(); }

    // Counts from the start of the log, so a test takes the number before it acts and compares the
    // difference.
    size_t Resets() { return app.Renderer().GetDevice()->GetDrawLog()->Count(gfx::DrawLogKind::Reset); }

    // Declared ahead of app, so the working folder is set before the layer is built and restored
    // only after it is gone; the relative media path depends on it.
    RunTreeFolder folder;
    TestApplication app;
    platform::input::ScriptedInputDevices* devices = nullptr;
};

TEST_F(DXApplicationTest, InitTakesInputAwayFromTheWindowAndShowsTheCursorSprite)
{
    EXPECT_FALSE(app.IsInputEnabled());
    ASSERT_NE(app.GetScene(), nullptr);
    tessel::SpriteNode* cursor = app.GetCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(app.GetScene()->Contains(cursor));
    ASSERT_NE(cursor->texture, nullptr);
    EXPECT_EQ(cursor->sourceRect[2], cursor->texture->GetWidth());
    EXPECT_EQ(cursor->sourceRect[3], cursor->texture->GetHeight());
    EXPECT_FALSE(cursor->clamped);
    EXPECT_FALSE(cursor->collidable);
    EXPECT_EQ(app.GetRenderer()->GetCamera(), &app.GetCamera());
    EXPECT_EQ(tessel::Singleton<tessel::ResourceManager>::Instance().GetRenderer(), app.GetRenderer());
    app.SetShowCursor(false);
    EXPECT_FALSE(app.GetScene()->Contains(cursor));
}

TEST_F(DXApplicationTest, AltEnterSwitchesOncePerPressHoweverLongItIsHeld)
{
    const int alts[] = {kLeftAlt, kRightAlt};
    for (int alt : alts) {
        SCOPED_TRACE(alt);
        const bool before = app.GetRenderer()->IsFullscreen();
        const size_t resets = Resets();
        devices->KeyDown(alt);
        devices->KeyDown(kEnter);
        // Four frames with both keys down must give one switch. Acting on each frame would toggle
        // four times, ending in the starting mode after eight resets.
        for (int frame = 0; frame < 4; ++frame)
            app.RunFrame(0.016f);
        EXPECT_NE(app.GetRenderer()->IsFullscreen(), before);
        EXPECT_EQ(Resets(), resets + 2);  // one switch resets twice
        // Alt stays down: letting Enter go for one frame and pressing it again is enough for the
        // switch back.
        devices->KeyUp(kEnter);
        app.RunFrame(0.016f);
        devices->KeyDown(kEnter);
        app.RunFrame(0.016f);
        EXPECT_EQ(app.GetRenderer()->IsFullscreen(), before);
        devices->KeyUp(kEnter);
        devices->KeyUp(alt);
        // A frame with both keys up lets the layer see the release before the next Alt key is
        // tried.
        app.RunFrame(0.016f);
    }
}

TEST_F(DXApplicationTest, EscQuitsOnlyWhileEscQuitsIsSet)
{
    devices->KeyDown(kEscape);
    app.escQuits = false;
    app.RunFrame(0.016f);
    EXPECT_FALSE(app.QuitPosted());
    // Escape has been down since before the first frame, so holding it is enough here, unlike
    // Alt+Enter, which wants a new press.
    app.escQuits = true;
    app.RunFrame(0.016f);
    EXPECT_TRUE(app.QuitPosted());
}

TEST_F(DXApplicationTest, NothingReactsWhileAnotherInputContextIsActive)
{
    tessel::DXInputManager& manager = tessel::Singleton<tessel::DXInputManager>::Instance();
    tessel::Input* other = manager.CreateInput();
    manager.SetActiveInput(other);
    const math::Vector3 start = app.GetCamera().GetPosition();
    devices->KeyDown(kEscape);
    devices->KeyDown(kUp);
    devices->KeyDown(kLeftAlt);
    devices->KeyDown(kEnter);
    app.RunFrame(0.5f);
    EXPECT_FALSE(app.QuitPosted());
    EXPECT_EQ(app.GetCamera().GetPosition(), start);
    EXPECT_FALSE(app.GetRenderer()->IsFullscreen());
    // The manager is a singleton that outlives this test, so the other context must not stay
    // active for the next one.
    manager.SetActiveInput(nullptr);
}

TEST_F(DXApplicationTest, TheUpArrowMovesTheCameraAlongItsLookAt35UnitsASecond)
{
    // A copy of the camera is moved the same way for comparison: half a second at 35 units a
    // second is 17.5, passed as a negative amount.
    math::Camera expected = app.GetCamera();
    expected.MoveAlongLook(-35.0f * 0.5f);
    devices->KeyDown(kUp);
    app.RunFrame(0.5f);
    const math::Vector3 moved = app.GetCamera().GetPosition();
    EXPECT_NEAR(moved.x, expected.GetPosition().x, 1e-4f);
    EXPECT_NEAR(moved.y, expected.GetPosition().y, 1e-4f);
    EXPECT_NEAR(moved.z, expected.GetPosition().z, 1e-4f);
    EXPECT_EQ(app.GetRenderer()->GetView(), app.GetCamera().GetViewMatrix());
}

TEST_F(DXApplicationTest, ALostDeviceKeepsTheModeItHadOnceItIsBack)
{
    devices->KeyDown(kLeftAlt);
    devices->KeyDown(kEnter);
    app.RunFrame(0.016f);
    devices->KeyUp(kEnter);
    devices->KeyUp(kLeftAlt);
    ASSERT_TRUE(app.GetRenderer()->IsFullscreen());
    // Frames must draw here, since it is the renderer's frame that notices the loss and later
    // resets the device.
    app.renderScene = true;
    app.Renderer().GetDevice()->SimulateLoss(2);
    // Taken after the switch to full screen, so the two resets of that switch are not counted.
    const size_t resets = Resets();
    for (int frame = 0; frame < 5; ++frame)
        app.RunFrame(0.016f);
    EXPECT_FALSE(app.GetRenderer()->IsDeviceLost());
    EXPECT_FALSE(app.displayChangePending);
    EXPECT_TRUE(app.GetRenderer()->IsFullscreen());
    EXPECT_FALSE(app.Renderer().GetDevice()->GetPresentParams().windowed);
    EXPECT_EQ(Resets(), resets + 1 + 2);  // the reset of the frame that finds it back, then the change applied
}

TEST_F(DXApplicationTest, TheFrameRateIsCountedOverMoreThanASecond)
{
    app.showFps = true;
    // The sums 0.3, 0.6 and 0.9 stay below one second, so there is no rate yet and 0 is shown. The
    // fourth frame brings 1.2 s, and 4 / 1.2 is written as 3.33333.
    for (int frame = 0; frame < 3; ++frame) {
        app.RunFrame(0.3f);
        ASSERT_FALSE(app.Renderer().GetTextQueue().empty());
        EXPECT_EQ(app.Renderer().GetTextQueue().back().text, "FPS: 0");
    }
    app.RunFrame(0.3f);  // 1.2 s: four frames
    const tessel::DXRenderer::TextItem& item = app.Renderer().GetTextQueue().back();
    EXPECT_EQ(item.text, tessel::ConcatToString("FPS: ", 4.0f / 1.2f));
    EXPECT_EQ(item.x, 0);
    EXPECT_EQ(item.y, 0);
    EXPECT_EQ(item.colour, tessel::ColorRGBA(1, 0, 0, 1));
}

TEST_F(DXApplicationTest, TheGridHas21LinesEachWayAndTheAxesTheirColours)
{
    app.showGrid = true;
    app.showAxes = true;
    app.RunFrame(0.016f);
    const auto& lines = app.Renderer().GetLineQueue3D();
    // Each line takes two vertices: 0 to 41 are the first 21 grid lines, 42 to 83 the other 21,
    // and 84 to 89 the three axes. So 85 is the far end of the first axis and 89 that of the
    // third.
    ASSERT_EQ(lines.size(), 2u * (21 + 21 + 3));
    EXPECT_FLOAT_EQ(lines[0].x, -100.0f);
    EXPECT_FLOAT_EQ(lines[40].x, 100.0f);
    EXPECT_FLOAT_EQ(lines[42].z, -100.0f);
    EXPECT_FLOAT_EQ(lines[83].x, 100.0f);
    EXPECT_EQ(lines[0].colour, 0xFF00FF00u);
    EXPECT_EQ(lines[85].colour, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(lines[85].x, 1000.0f);
    EXPECT_EQ(lines[89].colour, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(lines[89].z, 1000.0f);
}

TEST_F(DXApplicationTest, ShutdownTakesTheCursorOutAndUnloadsEveryResource)
{
    // Fetched before Shutdown and read after it, so the scene itself has to outlast the call.
    tessel::Scene* scene = app.GetScene();
    app.Shutdown();
    EXPECT_EQ(app.GetCursor(), nullptr);
    EXPECT_TRUE(scene->GetNodes().empty());
    EXPECT_EQ(tessel::Singleton<tessel::ResourceManager>::Instance().Count(), 0u);
    EXPECT_EQ(app.GetRenderer(), nullptr);
}

TEST(ConcatToString, WritesThePrefixAndTheValueWithDefaultFormatting)
{
    // Default stream formatting gives six significant digits and drops trailing zeros, so 60.0f
    // loses its point.
    EXPECT_EQ(tessel::ConcatToString("FPS: ", 59.9401f), "FPS: 59.9401");
    EXPECT_EQ(tessel::ConcatToString("FPS: ", 60.0f), "FPS: 60");
    EXPECT_EQ(tessel::ConcatToString("", "FPS: "), "FPS: ");
}

}  // namespace
