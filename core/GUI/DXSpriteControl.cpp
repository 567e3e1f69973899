/*
 * Keeps one sprite in step with its control by writing the control's position, rectangle, scale,
 * colour and alpha into it. Without a sprite these calls change only the control's own state, and
 * SetSprite later copies just the rectangle, so position, visibility and stretch have to be set
 * after it.
 */
#include "core/GUI/DXSpriteControl.h"

#include "core/Renderer/SpriteNode.h"

namespace tessel {
namespace {

// A zero-size rectangle (a sprite the sheet lacks) draws nothing at any scale; 1 keeps the scale finite.
float Stretch(int size, int sourceSize) {
    return sourceSize != 0 ? static_cast<float>(size) / static_cast<float>(sourceSize) : 1.0f;
}

}  // namespace

void DXSpriteControl::SetSprite(SpriteNode* sprite, const DXRect& source) {
    sprite_ = sprite;
    ShowSpriteRect(source);
}

void DXSpriteControl::ShowSpriteRect(const DXRect& source) {
    source_ = source;
    if (sprite_ == nullptr) return;
    sprite_->sourceRect[0] = source.left;
    sprite_->sourceRect[1] = source.top;
    sprite_->sourceRect[2] = source.right;
    sprite_->sourceRect[3] = source.bottom;
}

void DXSpriteControl::SetPosition(const math::Vector3& position) {
    DXControl::SetPosition(position);
    if (sprite_) sprite_->SetPosition(position);
}

void DXSpriteControl::SetVisible(bool visible) {
    DXControl::SetVisible(visible);
    if (sprite_) sprite_->SetAlpha(visible ? 1.0f : 0.0f);
}

void DXSpriteControl::PaintSprite(const ColorRGBA& colour) {
    if (sprite_) sprite_->color = colour;
}

// The scale uses the rectangle shown at the time of the call: 200 pixels over one 50 texels wide
// gives 4. Showing a rectangle of another size afterwards needs a new stretch.
void DXSpriteControl::StretchSpriteX(int width) {
    if (sprite_) sprite_->scale[0] = Stretch(width, source_.Width());
}

void DXSpriteControl::StretchSpriteY(int height) {
    if (sprite_) sprite_->scale[1] = Stretch(height, source_.Height());
}

}  // namespace tessel
