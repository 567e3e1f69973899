#pragma once
// A push button: an image from the sheet (at its natural size, or stretched by SetWidth and SetHeight) with
// an optional label centred on it. `clicked` rises for the one update in which the left button went down
// over it and nobody took the press first; the scroll bar and the drop list read it of their parts.
#include "core/GUI/DXStretchedSpriteControl.h"

#include <memory>

namespace tessel {

class DXStaticText;

class DXButton : public DXStretchedSpriteControl {
public:
    DXButton();
    ~DXButton() override;

    // Takes the label and centres it on the button (it is not moved again by SetPosition).
    void SetLabel(std::unique_ptr<DXStaticText> label);
    DXStaticText* GetLabel() const { return label_.get(); }
    bool WasClicked() const { return clicked_; }

    // The bounding box, then the label while the button is visible.
    void Render(GUIDrawing* drawing) override;
    void Update() override;

private:
    std::unique_ptr<DXStaticText> label_;
    bool clicked_ = false;
};

}  // namespace tessel
