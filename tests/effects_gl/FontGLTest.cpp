// Text drawn on OpenGL lands inside the rectangle its measurement gives, and fills most of it.
#include "GLFixture.h"

#include "platform/gfx/Font.h"

namespace effectsgl {
namespace {

// The box starts inside out, so the first lit pixel sets all four edges through min and max.
// Testing right alone is therefore enough to tell that no pixel was lit.
struct Box {
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool Empty() const { return right < 0; }
};

// The pixels brighter than half grey.
Box LitPixels(const gfx::Image& image)
{
    Box box;
    // The shift by 8 picks the green channel, which stands for brightness because the text is
    // white on black.
    for (uint32_t y = 0; y < image.Height(); ++y)
        for (uint32_t x = 0; x < image.Width(); ++x)
            if (((image.PixelArgb(x, y) >> 8) & 0xFF) > 128) {
                box.left = std::min<int32_t>(box.left, x);
                box.top = std::min<int32_t>(box.top, y);
                box.right = std::max<int32_t>(box.right, x);
                box.bottom = std::max<int32_t>(box.bottom, y);
            }
    return box;
}

class FontGLTest : public GLTest {};

TEST_F(FontGLTest, TextIsDrawnWhereItsMeasuredRectangleSays)
{
    std::string error;
    auto font = gfx::Font::Create(*device, 24, 0, 400, 0, false, 1, 0, 4, 2, "DejaVu Sans", &error);
    ASSERT_TRUE(font) << error;
    const struct {
        const char* text;
        int32_t x, y;
    } cases[] = {{"HIH", 8, 6}, {"MW\nHH", 40, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearTo(0xFF000000u);
        // Measuring starts from a rectangle of no size at the text's corner, and the result is
        // handed back to the real draw as its layout rectangle.
        gfx::Rect rect{c.x, c.y, c.x, c.y};
        int32_t height = font->DrawText(nullptr, c.text, -1, &rect, gfx::TextFormat::CalcRect, 0xFFFFFFFFu);
        EXPECT_EQ(height, rect.bottom - rect.top);
        // These two bounds rule out an empty measurement and text running off the bottom of the
        // target, where missing pixels would spoil the checks below.
        ASSERT_GT(rect.right - rect.left, 10);
        ASSERT_LE(rect.bottom, static_cast<int32_t>(kHeight));
        font->DrawText(nullptr, c.text, -1, &rect, gfx::TextFormat::Left | gfx::TextFormat::Top, 0xFFFFFFFFu);

        Box lit = LitPixels(ReadBack());
        ASSERT_FALSE(lit.Empty());
        EXPECT_GE(lit.left, rect.left);
        EXPECT_GE(lit.top, rect.top);
        // The lit box includes its last pixel while the rectangle's right and bottom lie one past
        // it, hence strictly less here and the - 1 and + 1 further down.
        EXPECT_LT(lit.right, rect.right);
        EXPECT_LT(lit.bottom, rect.bottom);
        // The glyphs fill the rectangle but for their side bearings and the space above capitals and below
        // the baseline.
        EXPECT_LE(lit.left - rect.left, 4);
        EXPECT_LE(rect.right - 1 - lit.right, 4);
        EXPECT_GE(lit.bottom - lit.top + 1, (rect.bottom - rect.top) / 2);
    }
}

TEST_F(FontGLTest, AFaceTheSystemLacksFallsBackToDejaVuSans)
{
    std::string error;
    // The weight of 700 has to survive the fallback, which the check for Bold in the file name
    // shows.
    auto font = gfx::Font::Create(*device, 16, 0, 700, 0, false, 1, 0, 4, 2, "No Such Face Anywhere", &error);
    ASSERT_TRUE(font) << error;
    EXPECT_NE(font->FaceFile().find("DejaVuSans"), std::string::npos) << font->FaceFile();
    EXPECT_NE(font->FaceFile().find("Bold"), std::string::npos) << font->FaceFile();
    gfx::Rect rect{0, 0, 0, 0};
    // One line of text measures exactly the height asked for, 16, with the fallback face too.
    EXPECT_EQ(font->DrawText(nullptr, "x", -1, &rect, gfx::TextFormat::CalcRect, 0), 16);
}

}  // namespace
}  // namespace effectsgl
