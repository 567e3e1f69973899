#pragma once
// A radio button of a DXRadioGroup (its parent): its image shows the sheet's "radioUnselect" or "radioSelect"
// rectangle. A left click on an unselected button unselects the group's selection and selects this one,
// unless a listener took the click first.
#include "core/GUI/DXTwoStateControl.h"

namespace tessel {

class DXRadioButton : public DXTwoStateControl {
public:
    void SetRects(const DXRect& unselected, const DXRect& selected) { SetStateRects(unselected, selected); }
    // Both raise EVENT_RADIO_CHANGED.
    void Select() { ShowState(true, EVENT_RADIO_CHANGED); }
    void Unselect() { ShowState(false, EVENT_RADIO_CHANGED); }
    bool IsSelected() const { return IsOn(); }

    // Runs whether or not the button is visible.
    void Update() override;
    // The flag alone: the image comes and goes with the dialog.
    void SetVisible(bool visible) override { DXControl::SetVisible(visible); }

private:
    void SelectByClick();
};

}  // namespace tessel
