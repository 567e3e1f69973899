#pragma once
// A line of text: the label of a button or a list row, or a text of its own in a dialog. It raises no events
// and leaves every press to the controls around it.
#include "core/GUI/DXControl.h"

#include <string>

namespace tessel {

class DXGUIContext;

class DXStaticText : public DXControl {
public:
    DXStaticText();
    ~DXStaticText() override = default;

    // The drawing the text is measured with (the dialog's context's).
    void SetContext(DXGUIContext* context) { context_ = context; }
    // Stores the text and its size measured in the current font; the hit rectangle keeps its edges until
    // the next SetWidth, SetHeight or SetPosition.
    void SetText(const std::string& text);
    std::string GetText() const { return text_; }
    void SetTextColor(const ColorRGBA& colour) { colour_ = colour; }
    const ColorRGBA& GetTextColor() const { return colour_; }

    // The bounding box, then the text at the control's position, clipped to its rectangle.
    void Render(GUIDrawing* drawing) override;
    void Update() override {}

private:
    DXGUIContext* context_ = nullptr;
    std::string text_;
    ColorRGBA colour_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace tessel
