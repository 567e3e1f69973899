/*
 * Adds a centred label and a click flag to the base control, whose Update runs first and may
 * consume the press before the button looks for it.
 */
#include "core/GUI/DXButton.h"

#include "core/GUI/DXStaticText.h"
#include "core/Input/Input.h"

namespace tessel {

DXButton::DXButton() = default;

DXButton::~DXButton() = default;

void DXButton::SetLabel(std::unique_ptr<DXStaticText> label) {
    label_ = std::move(label);
    if (!label_) return;
    const math::Vector3& position = GetPosition();
    // Whole pixels: a label 41 wide on a button 100 wide starts 59 / 2 = 29 in.
    const int dx = (GetWidth() - label_->GetWidth()) / 2;
    const int dy = (GetHeight() - label_->GetHeight()) / 2;
    label_->SetPosition(math::Vector3(position.x + static_cast<float>(dx), position.y + static_cast<float>(dy),
                                      position.z));
}

void DXButton::Render(GUIDrawing* drawing) {
    DXControl::Render(drawing);
    if (IsVisible() && label_) label_->Render(drawing);
}

// The base events run even while the button is hidden.
void DXButton::Update() {
    DXControl::Update();
    if (!IsVisible()) return;
    if (label_) label_->Update();
    if (IsMouseInside()) {
        // The base update has given the context back, and both the click query and StateColor need
        // it held.
        TakeInput();
        clicked_ = GetInput()->WasActionPressed(ACTION_LEFT);
        PaintSprite(StateColor());
        ReleaseInput();
    } else {
        clicked_ = false;
        PaintSprite(GetDefaultColor());
    }
}

}  // namespace tessel
