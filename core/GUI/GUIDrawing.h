#pragma once
// What the GUI asks of the renderer: the current font and text measures, text and 2-D lines queued for the
// frame, the back-buffer size the script layouts are fractions of, and the textures its sprites draw with.
// The dialog manager's context holds one; the program's is backed by its renderer, tests use a fake with
// fixed metrics.
#include "core/GUI/DXRect.h"
#include "core/Math/ColorRGBA.h"

#include <string>

namespace tessel {

class SpriteTexture;

class GUIDrawing {
public:
    virtual ~GUIDrawing() = default;

    virtual int GetFont() const = 0;
    virtual int MeasureTextWidth(int font, const std::string& text) const = 0;
    // As the renderer measures it: the text's height, where its queued text ends below y.
    virtual int MeasureTextHeight(int font, const std::string& text) const = 0;

    // Queues text in the current font at (x, y); nothing of it is drawn outside `clip` (screen pixels).
    virtual void DrawText(int x, int y, const ColorRGBA& colour, const std::string& text, const DXRect& clip) = 0;
    virtual void DrawLine2D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA& colour) = 0;

    virtual int GetBackBufferWidth() const = 0;
    virtual int GetBackBufferHeight() const = 0;

    // The texture of a sheet's image file (the media path is put in front), null when it cannot be had.
    virtual SpriteTexture* AcquireSpriteTexture(const std::string& file) = 0;
};

}  // namespace tessel
