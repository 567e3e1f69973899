#pragma once
// A control drawn with one sprite of its dialog's sheet: the sprite follows the control's position, shows
// and hides with it (alpha 1 or 0) and takes the control's colour by state. The sprite belongs to the
// dialog, which puts it into the scene while the dialog is shown.
#include "core/GUI/DXControl.h"
#include "core/GUI/DXRect.h"

namespace tessel {

class SpriteNode;

class DXSpriteControl : public DXControl {
public:
    // The sprite and the sheet rectangle it shows.
    void SetSprite(SpriteNode* sprite, const DXRect& source);
    SpriteNode* GetSprite() const { return sprite_; }
    const DXRect& GetSpriteRect() const { return source_; }
    // Stretches the sprite to the size: its scale becomes the size over the rectangle's (1 for an empty one).
    void StretchSpriteX(int width);
    void StretchSpriteY(int height);

    void SetPosition(const math::Vector3& position) override;
    void SetVisible(bool visible) override;

protected:
    void PaintSprite(const ColorRGBA& colour);
    void ShowSpriteRect(const DXRect& source);

private:
    SpriteNode* sprite_ = nullptr;
    DXRect source_;
};

}  // namespace tessel
