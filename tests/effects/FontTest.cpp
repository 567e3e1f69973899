// Fonts on the null backend: measurements follow fixed metrics, so text layout is checked without font files.
#include "platform/gfx/Font.h"

#include "tests/gfx/NullDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace gfx = platform::gfx;

class NullFontTest : public gfxtest::NullDeviceTest {
protected:
    std::unique_ptr<gfx::Font> MakeFont(int32_t height)
    {
        return gfx::Font::Create(*device, height, 0, 400, 0, false, 1, 0, 4, 2, "NoSuchFace");
    }
};

struct Measure {
    int32_t height;
    const char* text;
    int32_t count;
    uint32_t format;
    int32_t width, lines;
};

TEST_F(NullFontTest, CalcRectEnclosesTheText)
{
    const Measure cases[] = {
        {18, "Hello", -1, 0, 5 * 9, 1},
        {17, "Hello", -1, 0, 5 * 9, 1},          // ceil(17 / 2)
        {18, "ab\nlonger\nc", -1, 0, 6 * 9, 3},  // the widest line, one line height each
        {18, "ab\nlonger", -1, gfx::TextFormat::SingleLine, 8 * 9, 1},
        {18, "Hello", 2, 0, 2 * 9, 1},
        {18, "", -1, 0, 0, 0},
        {18, "tail\n", -1, 0, 4 * 9, 2},
        {18, "dos\r\nline", -1, 0, 4 * 9, 2},
    };
    for (const Measure& m : cases) {
        SCOPED_TRACE(m.text);
        auto font = MakeFont(m.height);
        ASSERT_TRUE(font);
        gfx::Rect rect{10, 20, 10, 20};
        int32_t height = font->DrawText(nullptr, m.text, m.count, &rect, gfx::TextFormat::CalcRect | m.format,
                                        0xFFFFFFFFu);
        EXPECT_EQ(height, m.lines * m.height);
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.top, 20);
        EXPECT_EQ(rect.right, 10 + m.width);
        EXPECT_EQ(rect.bottom, 20 + m.lines * m.height);
    }
}

// A measured box is placed in the rectangle as the vertical flags say: from the top, ending at the bottom (so a
// rectangle of no height gives a box that grows upward from it) or centred.
TEST_F(NullFontTest, CalcRectPlacesTheBoxAsTheVerticalFlagsSay)
{
    const struct {
        const char* what;
        uint32_t format;
        gfx::Rect in;
        int32_t top;
    } cases[] = {{"top", gfx::TextFormat::Top, {10, 20, 10, 20}, 20},
                 {"bottom", gfx::TextFormat::Bottom, {10, 20, 10, 20}, 20 - 2 * 18},
                 {"bottom of a tall box", gfx::TextFormat::Bottom, {10, 20, 10, 120}, 120 - 2 * 18},
                 {"centred", gfx::TextFormat::VCenter, {10, 20, 10, 120}, 70 - 18}};
    auto font = MakeFont(18);
    ASSERT_TRUE(font);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::Rect rect = c.in;
        EXPECT_EQ(font->DrawText(nullptr, "ab\nc", -1, &rect, gfx::TextFormat::CalcRect | c.format, 0), 2 * 18);
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.right, 10 + 2 * 9);
        EXPECT_EQ(rect.top, c.top);
        EXPECT_EQ(rect.bottom, c.top + 2 * 18);
    }
}

struct Vertex {  // what the sprite batch hands the device for screen sprites
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

TEST_F(NullFontTest, GlyphBoxesAreDrawnWhereTheFormatPlacesTheText)
{
    auto font = MakeFont(12);  // boxes of 6 x 12
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->FaceFile().empty());
    device->BeginScene();
    const struct {
        const char* what;
        uint32_t format;
        float left, top;  // of the first glyph
    } cases[] = {{"top left", gfx::TextFormat::Top | gfx::TextFormat::Left, 10, 20},
                 {"bottom right", gfx::TextFormat::Bottom | gfx::TextFormat::Right, 110 - 18, 120 - 24},
                 {"centred", gfx::TextFormat::VCenter | gfx::TextFormat::Center, 60 - 9, 70 - 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device->GetDrawLog()->Clear();
        gfx::Rect rect{10, 20, 110, 120};
        EXPECT_EQ(font->DrawText(nullptr, "a c\nxyz", -1, &rect, c.format, 0xFF102030u), 24);
        EXPECT_EQ(rect.right, 110);  // only CalcRect changes the rectangle
        ASSERT_EQ(Log().Count(gfx::DrawLogKind::Draw), 1u);
        const gfx::DrawLogEntry* draw = nullptr;
        for (const gfx::DrawLogEntry& e : Log().Entries())
            if (e.kind == gfx::DrawLogKind::Draw)
                draw = &e;
        ASSERT_EQ(draw->userVertices.size(), 5 * 6 * sizeof(Vertex));  // the space draws nothing
        Vertex first;
        std::memcpy(&first, draw->userVertices.data(), sizeof first);
        EXPECT_FLOAT_EQ(first.x, c.left - 0.5f);
        EXPECT_FLOAT_EQ(first.y, c.top - 0.5f);
        EXPECT_EQ(first.color, 0xFF102030u);
        EXPECT_EQ(draw->state.Get(gfx::RenderState::AlphaBlendEnable), 1u);
    }
}

TEST_F(NullFontTest, BadArgumentsAreRefused)
{
    EXPECT_FALSE(MakeFont(0));
    auto font = MakeFont(10);
    gfx::Rect rect{};
    EXPECT_EQ(font->DrawText(nullptr, nullptr, -1, &rect, gfx::TextFormat::CalcRect, 0), 0);
    EXPECT_EQ(font->DrawText(nullptr, "x", -1, nullptr, gfx::TextFormat::CalcRect, 0), 0);
}

}  // namespace
