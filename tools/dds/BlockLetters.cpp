/*
 * Turns a string into filled squares on a canvas. Each character is looked up in a fixed table of
 * 5 x 7 patterns, and each '#' becomes one Fill of cell x cell pixels, so clipping at the canvas
 * edge is left to Canvas. The width function and the drawing loop both step six cells per
 * character and must change together.
 */
#include "BlockLetters.h"

#include <cstring>

namespace texgen {

namespace {

constexpr int kColumns = 5, kRows = 7;

struct Glyph {
    char character;
    // Each string needs at least kColumns characters, since the drawing loop indexes columns 0 to
    // 4 without checking the length.
    const char* rows[kRows];  // '#' filled, anything else empty
};

const Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'-', {"     ", "     ", "     ", " ### ", "     ", "     ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
};

// Linear search by exact character, so lowercase letters find nothing. The result points into the
// static table, or is null when there is no entry, which the caller must test.
const Glyph* Find(char c)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == c)
            return &glyph;
    return nullptr;
}

}  // namespace

int BlockTextWidth(const std::string& text, int cell)
{
    // The last letter has no gap after it, hence the final - cell: two letters at cell 16 give 2 *
    // 6 * 16 - 16 = 176. Empty text is handled apart, as the formula would give -cell.
    return text.empty() ? 0 : static_cast<int>(text.size()) * (kColumns + 1) * cell - cell;
}

int DrawBlockText(Canvas& canvas, const std::string& text, int x, int y, int cell, uint32_t argb)
{
    int left = x;
    for (char c : text) {
        if (const Glyph* glyph = Find(c))
            for (int row = 0; row < kRows; ++row)
                for (int column = 0; column < kColumns; ++column)
                    if (glyph->rows[row][column] == '#')
                        canvas.Fill({left + column * cell, y + row * cell, cell, cell}, argb);
        // Advances even when no glyph was found, which makes a space a gap and keeps the drawn
        // extent in step with BlockTextWidth.
        left += (kColumns + 1) * cell;
    }
    return BlockTextWidth(text, cell);
}

}  // namespace texgen
