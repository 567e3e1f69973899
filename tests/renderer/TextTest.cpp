// Text on the null device, whose fonts measure every character ceil(height / 2) wide and one height tall.
#include "RendererFixture.h"

#include <cstring>

namespace {

using renderertest::RendererTest;
namespace gfx = platform::gfx;

// Filled from the raw bytes of a logged draw, so the fields must follow the order of the text's
// vertices: screen position with rhw, colour, texture coordinates, 28 bytes in all.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

TEST_F(RendererTest, TheDefaultFontIsFontZeroAndCurrent)
{
    EXPECT_EQ(renderer->GetFont(), 0);
    // Font 0 is 18 tall, so each character is 18 / 2 = 9 wide.
    EXPECT_EQ(renderer->MeasureTextWidth(0, "abc"), 3 * 9);
}

TEST_F(RendererTest, MeasuredHeightIsTheTextsLinesTimesTheLineHeight)
{
    int tall = renderer->CreateFont(30, true, false, "Arial");
    ASSERT_EQ(tall, 1);
    EXPECT_EQ(renderer->MeasureTextHeight(0, "x"), 18);
    EXPECT_EQ(renderer->MeasureTextHeight(tall, "x"), 30);
    EXPECT_EQ(renderer->MeasureTextHeight(0, "two\nlines"), 2 * 18);
    EXPECT_EQ(renderer->MeasureTextWidth(tall, "abcd"), 4 * 15);
}

TEST_F(RendererTest, FontNumbersThatNameNoFontMeasureWithFontZero)
{
    int other = renderer->CreateFont(40, false, false, "Arial");
    renderer->SetFont(other);
    // Releasing the current font makes font 0 current again, and the number it had is measured
    // like one never given out.
    renderer->ReleaseFont(other);
    EXPECT_EQ(renderer->GetFont(), 0);
    const int numbers[] = {other, -1, 99};
    for (int number : numbers) {
        SCOPED_TRACE(number);
        EXPECT_EQ(renderer->MeasureTextWidth(number, "ab"), 2 * 9);
        EXPECT_EQ(renderer->MeasureTextHeight(number, "ab"), 18);
    }
    // A failed CreateFont gives -1, which SetFont refuses, so it never becomes the current font.
    EXPECT_FALSE(renderer->SetFont(-1));
    EXPECT_FALSE(renderer->SetFont(other + 1));
    EXPECT_EQ(renderer->GetFont(), 0);
}

TEST_F(RendererTest, QueuedTextIsDrawnWithItsTopAtItsPointInTheNextFrame)
{
    renderer->DrawText(10, 20, tessel::ColorRGBA(1.0f, 0.5f, 0.0f, 1.0f), "T");
    ASSERT_EQ(renderer->GetTextQueue().size(), 1u);
    EXPECT_EQ(Log().Count(gfx::DrawLogKind::Draw), 0u);
    // A null scene is allowed: the frame then draws just its queues.
    renderer->RenderFrame(nullptr);
    EXPECT_TRUE(renderer->GetTextQueue().empty());
    const gfx::DrawLogEntry* text = nullptr;
    // The loop ends on the last draw of the log, and text comes last in the overlay.
    for (const gfx::DrawLogEntry& e : Log().Entries())
        if (e.kind == gfx::DrawLogKind::Draw)
            text = &e;
    ASSERT_NE(text, nullptr);
    ScreenVertex first;
    ASSERT_GE(text->userVertices.size(), sizeof first);
    std::memcpy(&first, text->userVertices.data(), sizeof first);
    // The half pixel lines texels up with pixel centres in Direct3D 9 screen coordinates.
    EXPECT_FLOAT_EQ(first.x, 10 - 0.5f);
    EXPECT_FLOAT_EQ(first.y, 20 - 0.5f);
    // Green is 0.5 x 255 = 127.5, cut to 127 = 0x7F.
    EXPECT_EQ(first.colour, 0xFFFF7F00u);  // each channel x 255, truncated
}

}  // namespace
