#include "core/GUI/RendererGUIDrawing.h"

#include "core/GUI/TextFit.h"
#include "core/Renderer/Renderer.h"
#include "core/Renderer/SpriteTexture.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"

namespace tessel {

int RendererGUIDrawing::GetFont() const { return renderer_ ? renderer_->GetFont() : 0; }

int RendererGUIDrawing::MeasureTextWidth(int font, const std::string& text) const {
    return renderer_ ? renderer_->MeasureTextWidth(font, text.c_str()) : 0;
}

int RendererGUIDrawing::MeasureTextHeight(int font, const std::string& text) const {
    return renderer_ ? renderer_->MeasureTextHeight(font, text.c_str()) : 0;
}

// The renderer draws text unclipped, so the text is cut to the clip whole characters at a time.
void RendererGUIDrawing::DrawText(int x, int y, const ColorRGBA& colour, const std::string& text,
                                  const DXRect& clip) {
    if (renderer_ == nullptr) return;
    const int font = GetFont();
    const int lineHeight = MeasureTextHeight(font, "|");
    const std::string shown = FitTextToClip(text, x, y, lineHeight, clip,
                                            [&](const std::string& s) { return MeasureTextWidth(font, s); });
    if (!shown.empty()) renderer_->DrawText(x, y, colour, shown.c_str());
}

void RendererGUIDrawing::DrawLine2D(float x1, float y1, float z1, float x2, float y2, float z2,
                                    const ColorRGBA& colour) {
    if (renderer_) renderer_->DrawLine2D(x1, y1, z1, x2, y2, z2, colour);
}

int RendererGUIDrawing::GetBackBufferWidth() const { return renderer_ ? renderer_->GetWidth() : 0; }

int RendererGUIDrawing::GetBackBufferHeight() const { return renderer_ ? renderer_->GetHeight() : 0; }

// The texture is asked for with the media path in front; a file that cannot be loaded is reported by the
// texture itself and gives null, which the sprite pass draws nothing of.
SpriteTexture* RendererGUIDrawing::AcquireSpriteTexture(const std::string& file) {
    return Singleton<ResourceManager>::Instance().Get<SpriteTexture>(file, true);
}

}  // namespace tessel
