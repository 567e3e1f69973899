#pragma once
// Capital letters, digits and a few signs drawn as blocks on a 5 x 7 grid, for titles painted into pictures.
#include "Canvas.h"

#include <string>

namespace texgen {

// Writes the text with its top-left corner at (x, y), each grid cell `cell` pixels square and one empty
// column between letters; characters it has no glyph for leave a gap. Returns the width written.
int DrawBlockText(Canvas& canvas, const std::string& text, int x, int y, int cell, uint32_t argb);
// The width DrawBlockText would write.
int BlockTextWidth(const std::string& text, int cell);

}  // namespace texgen
