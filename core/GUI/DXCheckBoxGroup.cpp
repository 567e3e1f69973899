/*
 * Builds a column of boxes through the parent dialog and forwards the group's settings, updates
 * and drawing to them, since the dialog does not reach them itself.
 */
#include "core/GUI/DXCheckBoxGroup.h"

#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/GUILayout.h"

#include <iostream>

namespace tessel {

DXCheckBox* DXCheckBoxGroup::AddBox(int id) {
    // The parent has to be set before boxes are added, as the dialog is found through it.
    auto* dialog = dynamic_cast<DXDialog*>(GetParent());
    if (dialog == nullptr) {
        std::cerr << "GUI: check-box group " << GetID() << " has no dialog to make box " << id << '\n';
        return nullptr;
    }
    DXCheckBox* box = dialog->CreateCheckBox(id);
    box->SetVisible(IsVisible());
    box->SetPosition(NextInColumn(boxes_.empty() ? nullptr : boxes_.back(), GetPosition()));
    boxes_.push_back(box);
    return box;
}

// Reaches only the boxes present now; a box added later starts with the dialog's callback.
void DXCheckBoxGroup::SetCallback(DXEventCallback callback) {
    DXControl::SetCallback(callback);
    for (DXCheckBox* box : boxes_) box->SetCallback(callback);
}

void DXCheckBoxGroup::SetVisible(bool visible) {
    DXControl::SetVisible(visible);
    for (DXCheckBox* box : boxes_) box->SetVisible(visible);
}

// A box added after this call starts with consume-input on, whatever was set here.
void DXCheckBoxGroup::SetConsumeInput(bool consume) {
    DXControl::SetConsumeInput(consume);
    for (DXCheckBox* box : boxes_) box->SetConsumeInput(consume);
}

// By index: a handler may add boxes while they are updated.
void DXCheckBoxGroup::Update() {
    DXControl::Update();
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->Update();
}

void DXCheckBoxGroup::Render(GUIDrawing* drawing) {
    DXControl::Render(drawing);
    for (DXCheckBox* box : boxes_) box->Render(drawing);
}

}  // namespace tessel
