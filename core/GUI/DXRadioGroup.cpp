/*
 * Asks the parent dialog for each button, stacks it under the previous one, and updates and draws
 * the buttons in the order they were added. The group must already have a dialog as its parent
 * when AddRadio is called.
 */
#include "core/GUI/DXRadioGroup.h"

#include "core/GUI/DXDialog.h"
#include "core/GUI/DXRadioButton.h"
#include "core/GUI/GUILayout.h"

#include <iostream>

namespace tessel {

DXRadioButton* DXRadioGroup::AddRadio(int id) {
    auto* dialog = dynamic_cast<DXDialog*>(GetParent());
    if (dialog == nullptr) {
        std::cerr << "GUI: radio group " << GetID() << " has no dialog to make button " << id << '\n';
        return nullptr;
    }
    DXRadioButton* radio = dialog->CreateRadioButton(id);
    // The button finds its group by casting its parent, so without this a click could not unselect
    // the previous choice.
    radio->SetParent(this);
    radio->SetPosition(NextInColumn(radios_.empty() ? nullptr : radios_.back(), GetPosition()));
    radios_.push_back(radio);
    return radio;
}

// By index: a handler may add buttons while they are updated.
void DXRadioGroup::Update() {
    DXControl::Update();
    for (std::size_t i = 0; i < radios_.size(); ++i) radios_[i]->Update();
}

void DXRadioGroup::Render(GUIDrawing* drawing) {
    DXControl::Render(drawing);
    for (DXRadioButton* radio : radios_) radio->Render(drawing);
}

}  // namespace tessel
