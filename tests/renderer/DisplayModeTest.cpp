// The full-screen mode a renderer picks from its adapter, and switching between it and the window.
#include "RendererFixture.h"

namespace {

using renderertest::RendererTest;
namespace gfx = platform::gfx;
using Mode = tessel::DXRenderer::DisplayModeSettings;

// The two lists are what the adapter offers, and the fields after them what the renderer should
// pick. Tests that only need an adapter leave the expected part at zero and Unknown.
struct ModeCase {
    const char* name;
    std::vector<gfx::DisplayMode> modes;
    std::vector<gfx::Format> depths;
    uint32_t width, height;
    gfx::Format depth;
};

// The lists go in before the backend is handed over, because the renderer has already picked its
// modes when its constructor returns.
std::unique_ptr<gfx::NullBackend> Adapter(const ModeCase& c)
{
    auto backend = std::make_unique<gfx::NullBackend>();
    backend->SetDisplayModes(c.modes);
    backend->SetDepthFormats(c.depths);
    return backend;
}

gfx::DisplayMode Desktop(uint32_t w, uint32_t h)
{
    return gfx::DisplayMode{w, h, 0, gfx::Format::X8R8G8B8};
}

// The request is 800 x 600 in every case. In the second one 1024 x 768 wins although the adapter
// lists 640 x 480 first, so the renderer's preference decides and not the adapter's order. When
// nothing fits, as with 1600 x 900 alone, the request is kept though the adapter does not offer
// it.
TEST_F(RendererTest, FullScreenTakesTheRequestedSizeOrTheFirstFallbackTheAdapterOffers)
{
    const gfx::DisplayMode otherFormat{800, 600, 0, gfx::Format::A8R8G8B8};
    const ModeCase cases[] = {
        {"the requested size", {Desktop(1024, 768), Desktop(800, 600)}, {gfx::Format::D24S8}, 800, 600,
         gfx::Format::D24S8},
        {"no such mode: 1024 x 768", {Desktop(640, 480), Desktop(1024, 768)}, {gfx::Format::D24S8}, 1024, 768,
         gfx::Format::D24S8},
        {"no 1024 x 768: 800 x 600 comes before 640 x 480", {Desktop(640, 480), Desktop(800, 600)},
         {gfx::Format::D16}, 800, 600, gfx::Format::D16},
        {"a mode of another format does not count", {otherFormat, Desktop(640, 480)}, {gfx::Format::D24S8}, 640,
         480, gfx::Format::D24S8},
        {"nothing offered: the requested size, no depth format", {Desktop(1600, 900)}, {}, 800, 600,
         gfx::Format::Unknown},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRenderer(Adapter(c), false, 800, 600);
        const Mode& mode = renderer->GetFullscreenMode();
        EXPECT_EQ(mode.width, c.width);
        EXPECT_EQ(mode.height, c.height);
        EXPECT_EQ(mode.depthStencilFormat, c.depth);
        EXPECT_EQ(mode.refreshRate, 0u);
        EXPECT_EQ(mode.backBufferFormat, gfx::Format::X8R8G8B8);
    }
}

// 300 x 200 is not among the adapter's modes: a window is not matched against them, while its
// depth format does come from the adapter.
TEST_F(RendererTest, TheWindowKeepsItsSizeWithTheFirstDepthFormatOffered)
{
    ModeCase c{"", {Desktop(800, 600)}, {gfx::Format::D16}, 0, 0, gfx::Format::Unknown};
    MakeRenderer(Adapter(c), false, 300, 200);
    const Mode& mode = renderer->GetWindowedMode();
    EXPECT_EQ(mode.width, 300u);
    EXPECT_EQ(mode.height, 200u);
    EXPECT_EQ(mode.depthStencilFormat, gfx::Format::D16);
    EXPECT_TRUE(renderer->GetPresentParams().windowed);
    EXPECT_EQ(renderer->GetPresentParams().width, 300u);
}

TEST_F(RendererTest, ToggleWindowedSwitchesBetweenTheTwoModesResettingTwice)
{
    // 800 x 600 is asked for but not offered, so full screen falls back to 1024 x 768. The switch
    // therefore changes the size too, and the glow texture has to follow it.
    ModeCase c{"", {Desktop(1024, 768)}, {gfx::Format::D24S8}, 0, 0, gfx::Format::Unknown};
    MakeRenderer(Adapter(c), false, 800, 600);
    renderer->ToggleWindowed();
    EXPECT_TRUE(renderer->IsFullscreen());
    EXPECT_FALSE(renderer->GetPresentParams().windowed);
    EXPECT_EQ(Device().GetPresentParams().width, 1024u);
    EXPECT_EQ(renderer->GetWidth(), 1024);
    EXPECT_EQ(renderer->GetViewport().height, 768u);
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Reset), 2u);
    EXPECT_FALSE(renderer->IsDeviceLost());
    ASSERT_NE(renderer->GetGlowTexture(), nullptr);
    EXPECT_EQ(renderer->GetGlowTexture()->Width(), 1024u);

    renderer->ToggleWindowed();
    EXPECT_FALSE(renderer->IsFullscreen());
    EXPECT_TRUE(Device().GetPresentParams().windowed);
    // The window gets back the size it was made with, not the full-screen one, and this second
    // switch takes the count of resets from 2 to 4.
    EXPECT_EQ(Device().GetPresentParams().width, 800u);
    EXPECT_EQ(renderer->GetHeight(), 600);
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Reset), 4u);
}

TEST_F(RendererTest, ARendererMadeForFullScreenStartsInItsMode)
{
    ModeCase c{"", {Desktop(640, 480)}, {gfx::Format::D24S8}, 0, 0, gfx::Format::Unknown};
    MakeRenderer(Adapter(c), true, 800, 600);
    EXPECT_FALSE(Device().GetPresentParams().windowed);
    EXPECT_EQ(Device().GetPresentParams().width, 640u);
}

TEST_F(RendererTest, AZeroHeightCountsAsOne)
{
    renderer->SetResolution(640, 0);
    EXPECT_EQ(renderer->GetHeight(), 1);
    math::Matrix4 expected;
    // A height of one makes the aspect ratio 640 / 1 = 640, where zero would mean a division by
    // zero. The angle is pi / 3, or 60 degrees.
    math::Matrix4PerspectiveRH(expected, 1.0471975f, 640.0f, 1.0f, 10000.0f);
    EXPECT_EQ(renderer->GetProjection(), expected);
    EXPECT_EQ(Device().GetTransform(gfx::TransformState::Projection), expected);
}

}  // namespace
