/*
 * Runs the base control's mouse events first, then toggles on a click left over.
 */
#include "core/GUI/DXCheckBox.h"

namespace tessel {

void DXCheckBox::Update() {
    if (!IsVisible()) return;
    DXControl::Update();
    TintAndAnswerClick([this] {
        if (IsChecked())
            Uncheck();
        else
            Check();
    });
}

}  // namespace tessel
