#include "core/GUI/DXRadioButton.h"

#include "core/GUI/DXRadioGroup.h"

namespace tessel {

void DXRadioButton::Update() {
    DXControl::Update();
    TintAndAnswerClick([this] {
        if (!IsSelected()) SelectByClick();
    });
}

// The group's recorded selection is unselected first, so its event comes before this button's.
void DXRadioButton::SelectByClick() {
    auto* group = dynamic_cast<DXRadioGroup*>(GetParent());
    if (group && group->GetSelected()) group->GetSelected()->Unselect();
    Select();
    if (group) group->SetSelected(this);
}

}  // namespace tessel
