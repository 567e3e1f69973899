// Sprites drawn on OpenGL and read back: position, colour and alpha, and depth order.
#include "GLFixture.h"

#include "platform/gfx/SpriteBatch.h"

namespace effectsgl {
namespace {

constexpr uint32_t kBlue = 0xFF0000FFu, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;

class SpriteBatchGLTest : public GLTest {};

TEST_F(SpriteBatchGLTest, ASpriteLandsOnItsPixelsWithItsColourAndAlpha)
{
    auto white = WhiteTexture(16);
    ASSERT_TRUE(white);
    ClearTo(kBlue);
    gfx::SpriteBatch batch(*device);
    gfx::Rect source{2, 2, 10, 8};  // 8 x 6
    math::Vector3 position(20, 12, 0);
    ASSERT_EQ(batch.Begin(gfx::SpriteFlag::AlphaBlend), gfx::Result::Ok);
    batch.Draw(white.get(), &source, nullptr, &position, 0x80FF0000u);  // half-transparent red
    ASSERT_EQ(batch.End(), gfx::Result::Ok);

    gfx::Image image = ReadBack();
    const uint32_t blended = 0x0080007Fu;  // red x 0.5 + blue x 0.5 (alpha blends too: 0.5 x 0.5 + 1 x 0.5)
    EXPECT_TRUE(Near(image.PixelArgb(20, 12), 0xBF000000u | blended));  // top-left pixel
    EXPECT_TRUE(Near(image.PixelArgb(27, 17), 0xBF000000u | blended));  // bottom-right pixel
    EXPECT_TRUE(Near(image.PixelArgb(19, 12), kBlue));
    EXPECT_TRUE(Near(image.PixelArgb(28, 17), kBlue));
    EXPECT_TRUE(Near(image.PixelArgb(20, 11), kBlue));
    EXPECT_TRUE(Near(image.PixelArgb(27, 18), kBlue));
}

TEST_F(SpriteBatchGLTest, ACentredSpriteUnderATransformIsScaledAboutItsPosition)
{
    auto white = WhiteTexture(8);
    ClearTo(0xFF000000u);
    gfx::SpriteBatch batch(*device);
    math::Vector3 centre(4, 4, 0);
    batch.Begin(gfx::SpriteFlag::AlphaBlend);
    // Scaled by 2 about the origin, then moved to (48, 32): the 8 x 8 sprite covers 40..55 x 24..39.
    batch.SetTransform(math::Matrix4Multiply(math::Matrix4Scaling(2, 2, 1), math::Matrix4Translation(48, 32, 0)));
    batch.Draw(white.get(), nullptr, &centre, nullptr, kGreen);
    batch.End();
    gfx::Image image = ReadBack();
    EXPECT_TRUE(Near(image.PixelArgb(40, 24), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(55, 39), kGreen));
    EXPECT_TRUE(Near(image.PixelArgb(39, 24), 0xFF000000u));
    EXPECT_TRUE(Near(image.PixelArgb(56, 39), 0xFF000000u));
}

TEST_F(SpriteBatchGLTest, BackToFrontPutsTheNearerSpriteOnTopWhateverTheOrderOfDrawing)
{
    auto white = WhiteTexture(16);
    gfx::Rect source{0, 0, 16, 16};
    const struct {
        const char* what;
        bool nearFirst;
    } orders[] = {{"near sprite drawn first", true}, {"near sprite drawn last", false}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        ClearTo(0xFF000000u);
        gfx::SpriteBatch batch(*device);
        math::Vector3 nearPosition(10, 10, 0.2f), farPosition(18, 18, 0.8f);
        batch.Begin(gfx::SpriteFlag::AlphaBlend | gfx::SpriteFlag::SortDepthBackToFront);
        if (order.nearFirst)
            batch.Draw(white.get(), &source, nullptr, &nearPosition, kGreen);
        batch.Draw(white.get(), &source, nullptr, &farPosition, kRed);
        if (!order.nearFirst)
            batch.Draw(white.get(), &source, nullptr, &nearPosition, kGreen);
        batch.End();
        gfx::Image image = ReadBack();
        EXPECT_TRUE(Near(image.PixelArgb(20, 20), kGreen));  // the overlap
        EXPECT_TRUE(Near(image.PixelArgb(30, 30), kRed));    // the far one alone
        EXPECT_TRUE(Near(image.PixelArgb(11, 11), kGreen));
    }
}

TEST_F(SpriteBatchGLTest, ABillboardFacesTheCameraAtItsPlaceInTheWorld)
{
    auto white = WhiteTexture(4);
    ClearTo(0xFF000000u);
    math::Matrix4 view = math::Matrix4LookAtRH(math::Vector3(0, 0, 10), math::Vector3(0, 0, 0),
                                               math::Vector3(0, 1, 0));
    math::Matrix4 projection;
    math::Matrix4PerspectiveRH(projection, 1.5707964f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
    device->SetTransform(gfx::TransformState::Projection, projection);
    device->SetRenderState(gfx::RenderState::ZEnable, 0);
    gfx::SpriteBatch batch(*device);
    batch.SetWorldViewRH(nullptr, &view);
    batch.Begin(gfx::SpriteFlag::Billboard | gfx::SpriteFlag::AlphaBlend);
    // A 4 x 4 quad centred on x = 5: ten units away with a 90-degree view, it lies right of the centre.
    gfx::Rect source{0, 0, 4, 4};
    math::Vector3 centre(2, 2, 0), position(5, 0, 0);
    batch.Draw(white.get(), &source, &centre, &position, kRed);
    batch.End();
    gfx::Image image = ReadBack();
    // x = 5 of a half-width of 10 x 1.5 (the aspect) is a sixth of the width right of the centre.
    EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2 + kWidth / 6, kHeight / 2), kRed));
    EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2, kHeight / 2), 0xFF000000u));
    EXPECT_TRUE(Near(image.PixelArgb(kWidth / 2 + kWidth / 6, 4), 0xFF000000u));
}

}  // namespace
}  // namespace effectsgl
