// The OpenGL backend drawn through the device and read back: each convention of the backend has a probe here.
// Runs under Xvfb (SDL's x11 driver) or, without a display, SDL's offscreen EGL driver.
#include "core/Math/Matrix4.h"
#include "platform/gfx/Device.h"
#include "support/GLTestWindow.h"
#include "support/PixelProbe.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

namespace gfx = platform::gfx;
using gfx::ClearFlag::Target;
using gfx::ClearFlag::ZBuffer;
using gfx::PrimitiveType;
using gfx::RenderState;

// With 64 pixels a side, one unit of clip space is 32 pixels, which keeps the probe positions
// below easy to work out.
constexpr uint32_t kSize = 64;
// Colours are 0xAARRGGBB, the order in which PixelArgb returns them and the vertices store them.
constexpr uint32_t kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                   kWhite = 0xFFFFFFFFu;

// The vertex structs go to the device as raw memory with their sizeof as the stride, so the order
// of their fields must match the FVF flags set before the draw.
struct ScreenVertex {  // XYZRHW | DIFFUSE
    float x, y, z, rhw;
    uint32_t color;
};
struct ScreenTexVertex {  // XYZRHW | TEX1
    float x, y, z, rhw;
    float u, v;
};
struct WorldVertex {  // XYZ | DIFFUSE
    float x, y, z;
    uint32_t color;
};

using testsupport::Near;

// Each test gets a fresh device on one shared window. The helpers draw in screen pixels and read
// the back buffer, and a test then compares a few chosen pixels.
class GLDeviceTest : public ::testing::Test {
protected:
    // Made on the first test's set-up, so that a missing display fails every test instead of skipping them, and
    // kept for the whole run (the fixtures of every suite share it; the process end closes it).
    static void OpenWindow()
    {
        // A failed ASSERT leaves only the function it stands in, which is why SetUp checks the
        // window again after this call.
        std::string error;
        s_window = testsupport::SharedGLTestWindow(kSize, kSize, &error);
        ASSERT_NE(s_window, nullptr) << error;
    }

    void SetUp() override
    {
        if (s_window == nullptr)
            OpenWindow();
        ASSERT_NE(s_window, nullptr);
        gfx::PresentParams params;
        params.width = kSize;
        params.height = kSize;
        std::string error;
        device = gfx::Device::Create(gfx::BackendKind::OpenGL, s_window, params, &error);
        ASSERT_TRUE(device) << error;
        // Culling, depth test and lighting are off, so a drawn pixel shows its vertex or texture
        // colour whatever the winding or depth. Tests about culling or depth switch them on
        // themselves.
        device->SetRenderState(RenderState::CullMode, gfx::Cull::None);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::Lighting, 0);
    }

    // Every call the backend made in the test was valid GL.
    void TearDown() override
    {
        // GL holds an error flag until it is read, so one query at the end can report an earlier
        // call. The device is still alive here because members are destroyed after TearDown, and
        // it is null if SetUp failed.
        if (device)
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // A null rectangle list with a count of 0 clears everything. Depth goes to 1, the far end, so
    // that the first draw of a depth-tested scene passes.
    void ClearTo(uint32_t color) { device->Clear(Target | ZBuffer, nullptr, 0, color, 1.0f, 0); }

    gfx::Image ReadBack()
    {
        gfx::Image image;
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. Some tests call this between BeginScene and EndScene, so reading must work inside
        // a scene too.
        EXPECT_EQ(device->ReadBackBuffer(image), gfx::Result::Ok);
        EXPECT_EQ(image.Width(), kSize);
        return image;
    }

    // A triangle in screen pixels; clockwise on screen as given when the points go right, then down-left.
    void DrawScreenTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c)
    {
        // The points are sent in the order given, so the caller decides the winding, which the
        // culling tests depend on.
        ScreenVertex v[3] = {a, b, c};
        device->SetFvf(gfx::Fvf::XYZRHW | gfx::Fvf::Diffuse);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(ScreenVertex)), gfx::Result::Ok);
    }

    void DrawScreenRect(float left, float top, float right, float bottom, float z, uint32_t color)
    {
        // Strip order is top-left, top-right, bottom-left, bottom-right, which gives two triangles
        // sharing the diagonal. Another order would leave a gap or a fold.
        ScreenVertex v[4] = {{left, top, z, 1, color},
                             {right, top, z, 1, color},
                             {left, bottom, z, 1, color},
                             {right, bottom, z, 1, color}};
        // Set for each draw, because the textured helper leaves a different vertex format behind.
        device->SetFvf(gfx::Fvf::XYZRHW | gfx::Fvf::Diffuse);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex)),
                  gfx::Result::Ok);
    }

    // The whole back buffer covered by the texture, texel centres on pixel centres (the -0.5 rule).
    void DrawFullScreenTexture(const gfx::Texture& texture)
    {
        // For 64 pixels this is 63.5, so the quad runs from -0.5 to 63.5. Pixel 0 then samples u =
        // 0.5 / 64, and a 64-texel texture maps one texel to each pixel.
        float e = static_cast<float>(kSize) - 0.5f;
        ScreenTexVertex v[4] = {{-0.5f, -0.5f, 0, 1, 0, 0}, {e, -0.5f, 0, 1, 1, 0}, {-0.5f, e, 0, 1, 0, 1},
                                {e, e, 0, 1, 1, 1}};
        device->SetTexture(0, &texture);
        device->SetFvf(gfx::Fvf::XYZRHW | gfx::Fvf::Tex1);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenTexVertex)),
                  gfx::Result::Ok);
        // Unbound again, so that a later coloured draw is not multiplied by this texture.
        device->SetTexture(0, nullptr);
    }

    std::unique_ptr<gfx::Texture> SolidTexture(uint32_t argb)
    {
        gfx::Image image;
        image.format = gfx::Format::A8R8G8B8;
        image.levels.push_back(gfx::ImageLevel{1, 1, std::vector<uint8_t>(4)});
        // The lowest byte goes first, so memory holds blue, green, red, alpha: kRed becomes 00 00
        // FF FF.
        for (int i = 0; i < 4; ++i)
            image.levels[0].data[i] = static_cast<uint8_t>(argb >> (8 * i));
        return device->CreateTextureFromImage(image, 1, gfx::Pool::Managed);
    }

    // Red top-left, green top-right, blue bottom-left, white bottom-right. Four different colours
    // make a flip in either direction visible. At size 2 each quadrant is one texel.
    std::unique_ptr<gfx::Texture> QuadrantTexture(uint32_t size)
    {
        gfx::Image image;
        image.format = gfx::Format::A8R8G8B8;
        gfx::ImageLevel level{size, size, std::vector<uint8_t>(size * size * 4)};
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x) {
                bool right = x >= size / 2, bottom = y >= size / 2;
                uint32_t c = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
                // Same byte order as in SolidTexture, lowest byte first.
                for (int i = 0; i < 4; ++i)
                    level.data[(y * size + x) * 4 + i] = static_cast<uint8_t>(c >> (8 * i));
            }
        image.levels.push_back(level);
        return device->CreateTextureFromImage(image, 1, gfx::Pool::Managed);
    }

    // Shared by the tests and not released by this fixture. The device below is owned and is
    // replaced for each test.
    static SDL_Window* s_window;
    std::unique_ptr<gfx::Device> device;
};

// Null until the first SetUp, which takes that as the sign to open the window.
SDL_Window* GLDeviceTest::s_window = nullptr;

TEST_F(GLDeviceTest, ClearsTheWholeTargetAndRectanglesCountFromTheTop)
{
    ClearTo(kRed);
    // The right and bottom sides are exclusive: (15, 7) is the last green pixel, while (16, 2) and
    // (2, 8) stay red. GL counts rows from the bottom, so rows 0 to 7 have to become GL rows 56 to
    // 63, and without that flip (2, 2) would be red.
    gfx::Rect topLeft{0, 0, 16, 8};
    device->Clear(Target, &topLeft, 1, kGreen, 1.0f, 0);
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(image.PixelArgb(2, 2), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(15, 7), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(16, 2), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(2, 8), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(63, 63), kRed));
    EXPECT_EQ(device->Present(), gfx::Result::Ok);
}

TEST_F(GLDeviceTest, PretransformedTriangleLandsTopLeftWithItsVertexColours)
{
    ClearTo(kBlack);
    device->BeginScene();
    // The slanted edge is x + y = 48. The probes (40, 2) and (2, 40) add up to 42 and lie just
    // inside, while (40, 40) adds up to 80 and stays black.
    DrawScreenTriangle({0, 0, 0, 1, kRed}, {48, 0, 0, 1, kRed}, {0, 48, 0, 1, kRed});
    device->EndScene();
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(image.PixelArgb(4, 4), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(40, 2), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(2, 40), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(60, 60), kBlack));
    EXPECT_TRUE(Near(image.PixelArgb(40, 40), kBlack));
}

TEST_F(GLDeviceTest, PretransformedIntegerCoordinatesArePixelCentres)
{
    ClearTo(kBlack);
    device->BeginScene();
    // Only column 10 has its centre between 9.5 and 10.5. GL puts pixel centres at half
    // coordinates, so without the half-pixel shift both sides would run through the centres of
    // columns 9 and 10.
    DrawScreenRect(9.5f, -0.5f, 10.5f, 63.5f, 0, kWhite);  // exactly column 10
    device->EndScene();
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(image.PixelArgb(10, 0), kWhite));
    EXPECT_TRUE(Near(image.PixelArgb(10, 63), kWhite));
    EXPECT_TRUE(Near(image.PixelArgb(9, 30), kBlack));
    EXPECT_TRUE(Near(image.PixelArgb(11, 30), kBlack));
}

TEST_F(GLDeviceTest, RowVectorMatricesPutTheWorldTranslationInTheLastRow)
{
    ClearTo(kBlack);
    // A triangle in the top-left quadrant of clip space, moved right by the world matrix, scaled by the view.
    WorldVertex v[3] = {{-1, 1, 0.5f, kGreen}, {0, 1, 0.5f, kGreen}, {-1, 0, 0.5f, kGreen}};
    // A row vector is multiplied by the world matrix first and the view matrix second. In the
    // other order x would be -1 * 0.5 + 2 = 1.5, outside the screen, and nothing would be drawn.
    device->SetTransform(gfx::TransformState::World, math::Matrix4Translation(2.0f, 0, 0));
    device->SetTransform(gfx::TransformState::View, math::Matrix4Scaling(0.5f, 1, 1));
    device->BeginScene();
    device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(WorldVertex)), gfx::Result::Ok);
    device->EndScene();
    // x: (-1 + 2) * 0.5 = 0.5 .. (0 + 2) * 0.5 = 1: the right quarter of the screen, top half.
    gfx::Image image = ReadBack();
    // x from 0.5 to 1 is pixel columns 48 to 64, and y from 1 to 0 is rows 0 to 32. So (50, 2) is
    // inside, while (10, 2) would be green only if the translation were lost.
    EXPECT_TRUE(Near(image.PixelArgb(50, 2), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(10, 2), kBlack));
    EXPECT_TRUE(Near(image.PixelArgb(50, 60), kBlack));
}

TEST_F(GLDeviceTest, ClipDepthZeroToOneSurvivesTheMapping)
{
    // z = 0 and z = 1 (just inside) are both drawn; the depth test keeps the nearer one.
    ClearTo(kBlack);
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZFunc, gfx::Compare::LessEqual);
    // In pixels the near triangle covers x + y < 64 and the far one x > y. That gives a shared
    // area at the top and one area belonging to each alone.
    WorldVertex nearTri[3] = {{-1, 1, 0.0f, kRed}, {1, 1, 0.0f, kRed}, {-1, -1, 0.0f, kRed}};
    WorldVertex farTri[3] = {{-1, 1, 0.999f, kBlue}, {1, 1, 0.999f, kBlue}, {1, -1, 0.999f, kBlue}};
    device->BeginScene();
    device->SetFvf(gfx::Fvf::XYZ | gfx::Fvf::Diffuse);
    // The near triangle goes first. Without a working depth test the far one would paint over it
    // and (40, 4) would be blue.
    device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, nearTri, sizeof(WorldVertex));
    device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, farTri, sizeof(WorldVertex));
    device->EndScene();
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(image.PixelArgb(40, 4), kRed)) << "both cover it; the near one wins";
    EXPECT_TRUE(Near(image.PixelArgb(60, 50), kBlue)) << "only the far one covers it, so z = 1 is not clipped";
    EXPECT_TRUE(Near(image.PixelArgb(4, 50), kRed));
}

// One culling mode with one winding, and whether the triangle should then be visible.
struct CullCase {
    const char* name;
    uint32_t cullMode;
    bool clockwiseOnScreen;
    bool drawn;
};

class GLCullTest : public GLDeviceTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(GLCullTest, RemovesFacesByTheirWindingOnScreen)
{
    const CullCase& c = GetParam();
    ClearTo(kBlack);
    device->SetRenderState(RenderState::CullMode, c.cullMode);
    device->BeginScene();
    // Passing b and d in the other order reverses the winding but covers the same pixels, so only
    // culling can change the result. The probe (8, 8) is well inside, as 8 + 8 < 48.
    ScreenVertex a{0, 0, 0, 1, kRed}, b{48, 0, 0, 1, kRed}, d{0, 48, 0, 1, kRed};
    if (c.clockwiseOnScreen)
        DrawScreenTriangle(a, b, d);
    else
        DrawScreenTriangle(a, d, b);
    device->EndScene();
    EXPECT_TRUE(Near(ReadBack().PixelArgb(8, 8), c.drawn ? kRed : kBlack));
}

// The mode names the winding that is removed, not the one that is kept. The last case draws a
// counter-clockwise triangle, and the clockwise one without culling is covered by the
// pretransformed triangle test.
INSTANTIATE_TEST_SUITE_P(Modes, GLCullTest,
                         ::testing::Values(CullCase{"ccwKeepsClockwise", gfx::Cull::CounterClockwise, true, true},
                                           CullCase{"ccwRemovesCounter", gfx::Cull::CounterClockwise, false, false},
                                           CullCase{"cwRemovesClockwise", gfx::Cull::Clockwise, true, false},
                                           CullCase{"cwKeepsCounter", gfx::Cull::Clockwise, false, true},
                                           CullCase{"noneKeepsBoth", gfx::Cull::None, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected colour tells which rectangle won: green is the near one drawn first, red the far
// one drawn second.
struct DepthCase {
    const char* name;
    bool zEnable;
    uint32_t zFunc;
    uint32_t expected;
};

class GLDepthTest : public GLDeviceTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(GLDepthTest, NearGreenThenFarRed)
{
    ClearTo(kBlack);
    device->SetRenderState(RenderState::ZEnable, GetParam().zEnable ? 1 : 0);
    device->SetRenderState(RenderState::ZFunc, GetParam().zFunc);
    device->BeginScene();
    // Both rectangles cover the probe, so the second replaces the first unless the depth test
    // rejects 0.8 against the stored 0.2.
    DrawScreenRect(0, 0, 64, 64, 0.2f, kGreen);
    DrawScreenRect(0, 0, 64, 64, 0.8f, kRed);
    device->EndScene();
    EXPECT_TRUE(Near(ReadBack().PixelArgb(32, 32), GetParam().expected));
}

// The last case keeps LessEqual but turns the depth test off, which shows that the function is
// ignored when the test is disabled.
INSTANTIATE_TEST_SUITE_P(Modes, GLDepthTest,
                         ::testing::Values(DepthCase{"lessEqualKeepsNear", true, gfx::Compare::LessEqual, kGreen},
                                           DepthCase{"lessKeepsNear", true, gfx::Compare::Less, kGreen},
                                           DepthCase{"alwaysDrawsInOrder", true, gfx::Compare::Always, kRed},
                                           DepthCase{"offDrawsInOrder", false, gfx::Compare::LessEqual, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLDeviceTest, AlphaBlendingMixesBySourceAlpha)
{
    ClearTo(kBlue);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    device->BeginScene();
    // Source alpha is 0x80 / 255, about 0.502. Red becomes 255 * 0.502 = 128 = 0x80, and the blue
    // behind keeps 255 * 0.498 = 127 = 0x7F.
    DrawScreenRect(0, 0, 32, 64, 0, 0x80FF0000u);
    // The factors change between two draws of one scene, so each draw has to use the states set at
    // the time of its call.
    device->SetRenderState(RenderState::SrcBlend, gfx::Blend::One);
    device->SetRenderState(RenderState::DestBlend, gfx::Blend::One);
    DrawScreenRect(32, 0, 64, 64, 0, 0xFF00FF00u);
    device->EndScene();
    gfx::Image image = ReadBack();
    // Setting the alpha bits leaves alpha out of the comparison, so only the mixed colour counts.
    EXPECT_TRUE(Near(image.PixelArgb(10, 10) | 0xFF000000u, 0xFF80007Fu));
    EXPECT_TRUE(Near(image.PixelArgb(50, 10), 0xFF00FFFFu)) << "additive";
}

TEST_F(GLDeviceTest, TexturesKeepRowZeroAtTheTop)
{
    auto texture = QuadrantTexture(2);
    ASSERT_TRUE(texture);
    ClearTo(kBlack);
    device->BeginScene();
    DrawFullScreenTexture(*texture);
    device->EndScene();
    gfx::Image image = ReadBack();
    // Pixel 8 samples u = 8.5 / 64 = 0.13 and pixel 56 samples 0.88, both well inside their
    // quadrants. An upside-down texture would swap red with blue and green with white.
    EXPECT_TRUE(Near(image.PixelArgb(8, 8), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(56, 8), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(8, 56), kBlue));
    EXPECT_TRUE(Near(image.PixelArgb(56, 56), kWhite));
}

TEST_F(GLDeviceTest, EachDrawShowsItsTextureWhateverWasMadeOrDeletedSinceTheLast)
{
    // A draw binds only what changed since the last one; textures made, filled and deleted in between bind
    // theirs too, and a new texture may get the name of one deleted.
    auto red = SolidTexture(kRed);
    ASSERT_TRUE(red);
    device->BeginScene();
    DrawFullScreenTexture(*red);
    EXPECT_TRUE(Near(ReadBack().PixelArgb(8, 8), kRed));
    // Making and filling a texture binds it in GL. If the device did not notice, the next draw of
    // the red texture would show green.
    auto green = SolidTexture(kGreen);
    ASSERT_TRUE(green);
    DrawFullScreenTexture(*red);
    EXPECT_TRUE(Near(ReadBack().PixelArgb(8, 8), kRed)) << "the red one, though the green one was made since";
    DrawFullScreenTexture(*green);
    EXPECT_TRUE(Near(ReadBack().PixelArgb(8, 8), kGreen));
    // Deleted before the blue texture is made, so that GL may hand out the same name again. A
    // device that compared names alone would take the new texture for one already bound.
    green.reset();
    auto blue = SolidTexture(kBlue);
    ASSERT_TRUE(blue);
    DrawFullScreenTexture(*blue);
    EXPECT_TRUE(Near(ReadBack().PixelArgb(8, 8), kBlue)) << "the new one, whatever its name";
    device->EndScene();
}

TEST_F(GLDeviceTest, VerticesWithoutColourAreWhiteAfterADrawFromAColourArray)
{
    auto green = SolidTexture(kGreen);
    ASSERT_TRUE(green);
    ClearTo(kBlack);
    device->BeginScene();
    // Dark red on purpose: if this colour carried over to the next draw, green times dark red
    // would come out black.
    DrawScreenRect(0, 0, 64, 64, 0, 0xFF800000u);  // coloured vertices
    DrawFullScreenTexture(*green);                 // none: the texture times white
    device->EndScene();
    EXPECT_TRUE(Near(ReadBack().PixelArgb(8, 8), kGreen));
}

TEST_F(GLDeviceTest, TextureStageOperationsCombineTextureAndDiffuse)
{
    auto texture = QuadrantTexture(2);
    ClearTo(kBlack);
    device->SetTexture(0, texture.get());
    // Colour comes before the texture coordinates in this vertex format, and V follows that order.
    device->SetFvf(gfx::Fvf::XYZRHW | gfx::Fvf::Diffuse | gfx::Fvf::Tex1);
    struct V {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    // Half-grey vertices over the white texel: modulate halves it, SelectArg2 shows the diffuse alone.
    V quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFF808080u, 0.75f, 0.75f}, {63.5f, -0.5f, 0, 1, 0xFF808080u, 0.75f, 0.75f},
                 {-0.5f, 63.5f, 0, 1, 0xFF808080u, 0.75f, 0.75f}, {63.5f, 63.5f, 0, 1, 0xFF808080u, 0.75f, 0.75f}};
    device->BeginScene();
    // No stage state has been set yet, so this draw and the next rely on the default operation,
    // modulate: 0xFF * 0x80 / 0xFF = 0x80.
    device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(V));
    EXPECT_TRUE(Near(ReadBack().PixelArgb(5, 5), 0xFF808080u));
    for (V& corner : quad)
        corner.u = corner.v = 0.25f;  // over the red texel
    device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(V));
    EXPECT_TRUE(Near(ReadBack().PixelArgb(5, 5), 0xFF800000u));
    // SelectArg1 takes the texture alone, so the grey of the vertices no longer darkens the red.
    device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::TextureOp::SelectArg1);
    device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(V));
    EXPECT_TRUE(Near(ReadBack().PixelArgb(5, 5), kRed));
    device->EndScene();
}

TEST_F(GLDeviceTest, CompressedAndSingleChannelTexturesSampleAsTheirFormatsSay)
{
    struct Case {
        gfx::Format format;
        std::vector<uint8_t> data;
        uint32_t expected;
    };
    // A DXT1 block of pure green (c0 == c1), luminance 0x40, alpha 0x80 over black clear.
    std::vector<Case> cases = {{gfx::Format::DXT1, {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0}, kGreen},
                               {gfx::Format::L8, std::vector<uint8_t>(16, 0x40), 0xFF404040u},
                               {gfx::Format::A8, std::vector<uint8_t>(16, 0x80), 0x80000000u}};
    for (const Case& c : cases) {
        gfx::Image image;
        image.format = c.format;
        image.levels.push_back(gfx::ImageLevel{4, 4, c.data});
        auto texture = device->CreateTextureFromImage(image, 1, gfx::Pool::Managed);
        ASSERT_TRUE(texture) << gfx::FormatName(c.format);
        // Cleared to zero alpha, so the 0x80 expected from the A8 texture differs from the
        // background.
        ClearTo(0x00000000u);
        device->BeginScene();
        DrawFullScreenTexture(*texture);
        device->EndScene();
        EXPECT_TRUE(Near(ReadBack().PixelArgb(20, 20), c.expected)) << gfx::FormatName(c.format);
    }
}

TEST_F(GLDeviceTest, BackBufferCopiesKeepTheTopRowAtTheTop)
{
    auto target = device->CreateRenderTarget(kSize, kSize, gfx::Format::X8R8G8B8);
    ASSERT_TRUE(target);
    ClearTo(kBlack);
    device->BeginScene();
    DrawScreenRect(0, 0, 32, 16, 0, kRed);  // a red band across the top-left
    device->EndScene();
    ASSERT_EQ(device->CopyBackBufferTo(*target), gfx::Result::Ok);
    // The back buffer is overwritten after the copy, so the red and black found later can only
    // come from the target.
    ClearTo(kBlue);
    device->BeginScene();
    DrawFullScreenTexture(*target);
    device->EndScene();
    gfx::Image image = ReadBack();
    // The band fills columns 0 to 31 and rows 0 to 15. A copy turned upside down would put it at
    // the bottom and leave (4, 4) black.
    EXPECT_TRUE(Near(image.PixelArgb(4, 4), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(4, 30), kBlack));
    EXPECT_TRUE(Near(image.PixelArgb(50, 4), kBlack));
}

TEST_F(GLDeviceTest, BuffersDrawFromTheirStreamsAndIndices)
{
    // Room for four vertices, and below for six indices of two bytes each.
    auto vb = device->CreateVertexBuffer(4 * sizeof(ScreenVertex), gfx::Usage::WriteOnly, 0, gfx::Pool::Managed);
    auto ib = device->CreateIndexBuffer(6 * 2, gfx::Usage::WriteOnly, gfx::Format::Index16, gfx::Pool::Managed);
    // Offset 0 and size 0 lock the whole buffer. The pointer is valid only until Unlock, so all
    // four vertices are written before it.
    auto* v = static_cast<ScreenVertex*>(vb->Lock(0, 0, 0));
    v[0] = {32, 32, 0, 1, kGreen};
    v[1] = {64, 32, 0, 1, kGreen};
    v[2] = {32, 64, 0, 1, kGreen};
    v[3] = {64, 64, 0, 1, kGreen};
    vb->Unlock();
    auto* i = static_cast<uint16_t*>(ib->Lock(0, 0, 0));
    // Two triangles that share the edge between vertices 1 and 2 and together fill the square from
    // (32, 32) to (64, 64).
    uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    std::copy(indices, indices + 6, i);
    ib->Unlock();
    ClearTo(kBlack);
    device->BeginScene();
    device->SetFvf(gfx::Fvf::XYZRHW | gfx::Fvf::Diffuse);
    device->SetStreamSource(0, vb.get(), 0, sizeof(ScreenVertex));
    device->SetIndices(ib.get());
    ASSERT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), gfx::Result::Ok);
    // Rewrite the first vertex with a no-overwrite lock and draw its triangle again at the top-left.
    auto* first = static_cast<ScreenVertex*>(vb->Lock(0, sizeof(ScreenVertex), gfx::LockFlag::NoOverwrite));
    *first = {0, 0, 0, 1, kGreen};
    vb->Unlock();
    // Draws vertices 0 to 2 without indices: (0, 0), (64, 32), (32, 64). This triangle ends at x +
    // y = 96, so it covers (10, 10), while (60, 60) can be green only through the indexed draw.
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), gfx::Result::Ok);
    device->EndScene();
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(image.PixelArgb(60, 60), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(40, 36), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(10, 10), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(4, 60), kBlack));
}

TEST_F(GLDeviceTest, AResetKeepsManagedTexturesDrawable)
{
    auto texture = QuadrantTexture(2);
    device->SimulateLoss();
    // The first query after a loss answers Lost and the second NotReset, so both are made, in this
    // order, before the reset.
    EXPECT_EQ(device->TestCooperativeLevel(), gfx::CooperativeLevel::Lost);
    EXPECT_EQ(device->TestCooperativeLevel(), gfx::CooperativeLevel::NotReset);
    ASSERT_EQ(device->Reset(device->GetPresentParams()), gfx::Result::Ok);
    // These states are set again as in SetUp, so the draw does not depend on whether the reset
    // kept them. The texture is not filled again: its pixels must survive by themselves.
    device->SetRenderState(RenderState::CullMode, gfx::Cull::None);
    device->SetRenderState(RenderState::ZEnable, 0);
    ClearTo(kBlack);
    device->BeginScene();
    DrawFullScreenTexture(*texture);
    device->EndScene();
    EXPECT_TRUE(Near(ReadBack().PixelArgb(56, 56), kWhite));
}

}  // namespace

namespace {

TEST_F(GLDeviceTest, AProgramWindowGetsOpenGL)
{
    // The device from SetUp is released first, so that the new one is the only device on the
    // window.
    device.reset();
    gfx::PresentParams params;
    params.width = kSize;
    params.height = kSize;
    std::string error;
    device = gfx::Device::CreateForWindow(s_window, params, &error);
    ASSERT_TRUE(device);
    // CreateForWindow is not told which backend to use, so the kind shows its choice, and the
    // error text is printed if it chose another.
    EXPECT_EQ(device->Kind(), gfx::BackendKind::OpenGL) << error;
}

}  // namespace

namespace {

TEST_F(GLDeviceTest, TwoDevicesOnOneWindowKeepTheirOwnPictures)
{
    std::string error;
    auto other = gfx::Device::Create(gfx::BackendKind::OpenGL, s_window, device->GetPresentParams(), &error);
    ASSERT_TRUE(other) << error;
    // The two clears come before either read, so the second device has its chance to spoil the
    // first one's picture. Each read must then return the colour its own device cleared to.
    ClearTo(kRed);
    other->Clear(Target, nullptr, 0, kGreen, 1.0f, 0);
    EXPECT_TRUE(Near(ReadBack().PixelArgb(1, 1), kRed));
    gfx::Image otherImage;
    ASSERT_EQ(other->ReadBackBuffer(otherImage), gfx::Result::Ok);
    EXPECT_TRUE(Near(otherImage.PixelArgb(1, 1), kGreen));
    // After one device is gone the other must still clear and read, although both used the same
    // window.
    other.reset();
    ClearTo(kBlue);
    EXPECT_TRUE(Near(ReadBack().PixelArgb(1, 1), kBlue));
}

}  // namespace

namespace {

TEST_F(GLDeviceTest, ATextureFilledByLocksSamplesWithMipmapsOn)
{
    auto texture = device->CreateTexture(4, 4, 0, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    // The level sizes are 4, 2 and 1.
    ASSERT_EQ(texture->LevelCount(), 3u);
    gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), gfx::Result::Ok);
    // Counting straight through 16 texels works because a row is 4 * 4 = 16 bytes, with no gap
    // between rows.
    for (int i = 0; i < 16; ++i)
        static_cast<uint32_t*>(locked.bits)[i] = kGreen;
    texture->UnlockRect(0);  // only level 0 is ever written
    device->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::Filter::Linear);
    // With a mipmap filter GL samples a texture that lacks levels as black, so levels 1 and 2 must
    // exist in GL although nothing was written to them.
    device->SetSamplerState(0, gfx::SamplerState::MipFilter, gfx::Filter::Point);
    ClearTo(kBlack);
    device->BeginScene();
    DrawFullScreenTexture(*texture);  // magnified: level 0 is sampled
    device->EndScene();
    EXPECT_TRUE(Near(ReadBack().PixelArgb(30, 30), kGreen));
}

TEST_F(GLDeviceTest, ARenderTargetHoldsWhatIsDrawnIntoItTopRowFirstAndCullsAsTheBackBufferDoes)
{
    auto target = device->CreateRenderTarget(kSize, kSize, gfx::Format::X8R8G8B8);
    ASSERT_TRUE(target);
    // The back buffer is blue before the switch. It must still be blue afterwards, which proves
    // that the draws went to the target alone.
    ClearTo(kBlue);
    ASSERT_EQ(device->SetRenderTarget(target.get()), gfx::Result::Ok);
    device->BeginScene();
    ClearTo(kBlack);
    // Rows 56 to 63 counted from the top, so the clear rectangle must follow the same row order as
    // the drawing.
    gfx::Rect bottomRows{0, 56, 64, 64};
    device->Clear(Target, &bottomRows, 1, kGreen, 1.0f, 0);
    DrawScreenRect(-0.5f, -0.5f, 15.5f, 7.5f, 0, kRed);  // the top-left corner, 16 x 8
    // Clockwise on screen (right, then down-left): kept when counter-clockwise faces are culled.
    device->SetRenderState(RenderState::CullMode, gfx::Cull::CounterClockwise);
    DrawScreenTriangle({40, 20, 0, 1, kWhite}, {60, 20, 0, 1, kWhite}, {40, 40, 0, 1, kWhite});
    device->SetRenderState(RenderState::CullMode, gfx::Cull::None);
    device->EndScene();
    // Drawing must return to the back buffer before the target is used as a texture, and ReadBack
    // then sees the back buffer.
    ASSERT_EQ(device->SetRenderTarget(nullptr), gfx::Result::Ok);
    EXPECT_EQ(device->GetViewport().width, kSize);

    gfx::Image before = ReadBack();
    EXPECT_TRUE(Near(before.PixelArgb(4, 4), kBlue)) << "drawing into the target reached the back buffer";
    device->BeginScene();
    DrawFullScreenTexture(*target);
    device->EndScene();
    gfx::Image image = ReadBack();
    // The red corner covers columns 0 to 15 and rows 0 to 7, so (15, 7) is its last pixel and (16,
    // 2) and (2, 8) lie just outside.
    EXPECT_TRUE(Near(image.PixelArgb(2, 2), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(15, 7), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(16, 2), kBlack));
    EXPECT_TRUE(Near(image.PixelArgb(2, 8), kBlack));
    EXPECT_TRUE(Near(image.PixelArgb(44, 24), kWhite));
    EXPECT_TRUE(Near(image.PixelArgb(30, 60), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(30, 50), kBlack));
}

TEST_F(GLDeviceTest, ARenderTargetThatDiesHandsDrawingBackToTheBackBuffer)
{
    auto target = device->CreateRenderTarget(16, 16, gfx::Format::X8R8G8B8);
    ASSERT_EQ(device->SetRenderTarget(target.get()), gfx::Result::Ok);
    EXPECT_EQ(device->GetViewport().width, 16u);
    // Destroyed while it is still the current target. The device must drop its pointer and bring
    // back the viewport of the back buffer.
    target.reset();
    EXPECT_EQ(device->GetRenderTarget(), nullptr);
    EXPECT_EQ(device->GetViewport().width, kSize);
    ClearTo(kGreen);
    // (40, 40) lies outside the 16x16 of the dead target, so it turns green only if the viewport
    // really grew back.
    EXPECT_TRUE(Near(ReadBack().PixelArgb(40, 40), kGreen));
}

}  // namespace
