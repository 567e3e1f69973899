/*
 * Swaps the sprite between two sheet rectangles and runs a click callback under the control's own
 * input context.
 */
#include "core/GUI/DXTwoStateControl.h"

#include "core/Input/Input.h"

namespace tessel {

void DXTwoStateControl::SetStateRects(const DXRect& off, const DXRect& on) {
    off_ = off;
    onRect_ = on;
    ShowSpriteRect(off_);
}

void DXTwoStateControl::ShowState(bool on, int event) {
    ShowSpriteRect(on ? onRect_ : off_);
    // Stored before the event goes out, so a handler that reads the state finds the new one.
    on_ = on;
    RaiseEvent(event);
}

void DXTwoStateControl::TintAndAnswerClick(const std::function<void()>& onClick) {
    if (!IsMouseInside()) {
        PaintSprite(GetDefaultColor());
        return;
    }
    TakeInput();
    PaintSprite(StateColor());
    if (GetInput()->WasActionPressed(ACTION_LEFT)) onClick();
    ReleaseInput();
}

}  // namespace tessel
