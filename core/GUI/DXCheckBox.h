#pragma once
// A check box: its image shows the sheet's "unchecked" or "checked" rectangle, and a left click on it
// toggles it, unless a listener took the click first (a box with a callback and consume-input on raises its
// click events and leaves the toggling to its handler).
#include "core/GUI/DXTwoStateControl.h"

namespace tessel {

class DXCheckBox : public DXTwoStateControl {
public:
    // Stores both rectangles; the image shows the unchecked one.
    void SetRects(const DXRect& unchecked, const DXRect& checked) { SetStateRects(unchecked, checked); }
    // Both raise EVENT_CHECK_CHANGED, even when the state stays.
    void Check() { ShowState(true, EVENT_CHECK_CHANGED); }
    void Uncheck() { ShowState(false, EVENT_CHECK_CHANGED); }
    bool IsChecked() const { return IsOn(); }

    // Nothing while hidden.
    void Update() override;
};

}  // namespace tessel
