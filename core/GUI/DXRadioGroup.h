#pragma once
// A column of radio buttons made by the group's dialog, of which at most one is selected: selecting one by a
// click unselects the one the group had recorded. The group passes none of its settings on: its buttons
// keep the callback they were made with and their images come and go with the dialog.
#include "core/GUI/DXControl.h"

#include <vector>

namespace tessel {

class DXRadioButton;

class DXRadioGroup : public DXControl {
public:
    // A new button from the group's parent dialog, below the last one (the first at the group's position).
    // Null, with a message, when the group has no dialog for a parent.
    DXRadioButton* AddRadio(int id);
    // Records the selected button; no image changes and no event.
    void SetSelected(DXRadioButton* radio) { selected_ = radio; }
    DXRadioButton* GetSelected() const { return selected_; }
    const std::vector<DXRadioButton*>& GetRadios() const { return radios_; }

    void Render(GUIDrawing* drawing) override;
    void Update() override;

private:
    std::vector<DXRadioButton*> radios_;
    DXRadioButton* selected_ = nullptr;
};

}  // namespace tessel
