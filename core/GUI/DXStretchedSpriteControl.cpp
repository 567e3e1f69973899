/*
 * Hands each new size to the base control first, then stretches the sprite along that axis.
 */
#include "core/GUI/DXStretchedSpriteControl.h"

namespace tessel {

void DXStretchedSpriteControl::SetWidth(int width) {
    DXControl::SetWidth(width);
    StretchSpriteX(width);
}

void DXStretchedSpriteControl::SetHeight(int height) {
    DXControl::SetHeight(height);
    StretchSpriteY(height);
}

}  // namespace tessel
