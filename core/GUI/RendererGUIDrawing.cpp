#include "core/GUI/RendererGUIDrawing.h"

#include "core/GUI/TextFit.h"
#include "core/Renderer/Renderer.h"

namespace tessel {

// The renderer does not yet keep fonts, measure text, clip it or queue 2-D lines; until it does, text has no
// size and is drawn unclipped, and bounding boxes are not drawn.
int RendererGUIDrawing::GetFont() const { return 0; }

int RendererGUIDrawing::MeasureTextWidth(int, const std::string&) const { return 0; }

int RendererGUIDrawing::MeasureTextHeight(int, const std::string&) const { return 0; }

// The renderer draws text unclipped, so the text is cut to the clip whole characters at a time.
void RendererGUIDrawing::DrawText(int x, int y, const ColorRGBA& colour, const std::string& text,
                                  const DXRect& clip) {
    if (renderer_ == nullptr) return;
    const int font = GetFont();
    const int lineHeight = MeasureTextHeight(font, "|") / 2;
    const std::string shown = FitTextToClip(text, x, y, lineHeight, clip,
                                            [&](const std::string& s) { return MeasureTextWidth(font, s); });
    if (!shown.empty()) renderer_->DrawText(x, y, colour, shown.c_str());
}

void RendererGUIDrawing::DrawLine2D(float, float, float, float, float, float, const ColorRGBA&) {}

int RendererGUIDrawing::GetBackBufferWidth() const { return renderer_ ? renderer_->GetWidth() : 0; }

int RendererGUIDrawing::GetBackBufferHeight() const { return renderer_ ? renderer_->GetHeight() : 0; }

SpriteTexture* RendererGUIDrawing::AcquireSpriteTexture(const std::string&) { return nullptr; }

}  // namespace tessel
