#pragma once
// A sprite control whose image stretches with its size: SetWidth and SetHeight scale the sprite to the
// new size over its sheet rectangle's (a button, a list row's highlight).
#include "core/GUI/DXSpriteControl.h"

namespace tessel {

class DXStretchedSpriteControl : public DXSpriteControl {
public:
    void SetWidth(int width) override;
    void SetHeight(int height) override;
};

}  // namespace tessel
