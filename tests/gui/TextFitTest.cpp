// Text cut to a clip rectangle a whole character at a time, for a renderer that cannot clip.
#include "core/GUI/TextFit.h"

#include <gtest/gtest.h>

namespace {

// 8 pixels a character, but 'W' 16: widths that are not a multiple of one advance.
int Width(const std::string& s) {
    int width = 0;
    for (char c : s) width += c == 'W' ? 16 : 8;
    return width;
}

TEST(FitTextToClip, KeepsTheCharactersThatEndInsideTheRectangle) {
    const tessel::DXRect clip{100, 50, 140, 90};  // 40 wide; lines of 10 are drawn from y to 10 below it
    struct Case {
        const char* text;
        int x;
        const char* kept;
    } cases[] = {
        {"abcd", 100, "abcd"},  {"abcde", 100, "abcde"}, {"abcdef", 100, "abcde"}, {"abWcd", 100, "abWc"},
        {"WWW", 100, "WW"},     {"abc", 120, "ab"},      {"abc", 137, ""},         {"", 100, ""},
        {"abc", 99, ""},  // starts left of the rectangle
    };
    for (const Case& k : cases) EXPECT_EQ(tessel::FitTextToClip(k.text, k.x, 50, 10, clip, Width), k.kept) << k.text;
}

TEST(FitTextToClip, ALineQueuedOutsideTheRectangleIsLeftOut) {
    const tessel::DXRect clip{0, 50, 100, 90};
    EXPECT_EQ(tessel::FitTextToClip("ab", 0, 70, 20, clip, Width), "ab") << "drawn from 70 to 90";
    EXPECT_EQ(tessel::FitTextToClip("ab", 0, 50, 20, clip, Width), "ab") << "drawn from 50 to 70";
    EXPECT_EQ(tessel::FitTextToClip("ab", 0, 71, 20, clip, Width), "") << "would end at 91";
    EXPECT_EQ(tessel::FitTextToClip("ab", 0, 49, 20, clip, Width), "") << "would start at 49";
}

}  // namespace
