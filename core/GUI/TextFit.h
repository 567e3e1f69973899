#pragma once
// Clipping a line of text to a rectangle whole characters at a time, for renderers that draw text without a
// clip: the characters whose right edge would cross the rectangle's right side are left out, and so is the
// whole line when it starts outside the rectangle or its queued extent (one line from y down, as the renderer
// places text) falls outside it.
#include "core/GUI/DXRect.h"

#include <functional>
#include <string>

namespace tessel {

// measureWidth(s): the pixel width of s. lineHeight: the line height of the font (what
// Renderer::MeasureTextHeight reports for one line). The result is a prefix of text (empty when nothing fits).
std::string FitTextToClip(const std::string& text, int x, int y, int lineHeight, const DXRect& clip,
                          const std::function<int(const std::string&)>& measureWidth);

}  // namespace tessel
