#pragma once
// The GUI's drawing on the program's renderer: its fonts, text and line queues and back-buffer size, and
// sprite textures from the resource manager.
#include "core/GUI/GUIDrawing.h"

namespace tessel {

class Renderer;

class RendererGUIDrawing : public GUIDrawing {
public:
    explicit RendererGUIDrawing(Renderer* renderer) : renderer_(renderer) {}

    int GetFont() const override;
    int MeasureTextWidth(int font, const std::string& text) const override;
    int MeasureTextHeight(int font, const std::string& text) const override;
    void DrawText(int x, int y, const ColorRGBA& colour, const std::string& text, const DXRect& clip) override;
    void DrawLine2D(float x1, float y1, float z1, float x2, float y2, float z2, const ColorRGBA& colour) override;
    int GetBackBufferWidth() const override;
    int GetBackBufferHeight() const override;
    SpriteTexture* AcquireSpriteTexture(const std::string& file) override;

private:
    Renderer* renderer_;
};

}  // namespace tessel
