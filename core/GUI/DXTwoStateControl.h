#pragma once
// A control whose image shows one of two sheet rectangles by its state (a check box, a radio button) and
// takes the state-by-colour tint of every sprite control.
#include "core/GUI/DXSpriteControl.h"

#include <functional>

namespace tessel {

class DXTwoStateControl : public DXSpriteControl {
protected:
    // Stores both rectangles; the image shows the off one.
    void SetStateRects(const DXRect& off, const DXRect& on);
    // Shows the state's rectangle, stores the state and raises `event` (also when the state stays).
    void ShowState(bool on, int event);
    bool IsOn() const { return on_; }
    // Tints the image by state and, when the left button went down over it this update, runs `onClick`, all
    // under the control's own input context. Outside, the image takes the default colour.
    void TintAndAnswerClick(const std::function<void()>& onClick);

private:
    DXRect off_;
    DXRect onRect_;
    bool on_ = false;
};

}  // namespace tessel
