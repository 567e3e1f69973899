/*
 * Measures a line of text when it is set and queues it, clipped to the control, when it is drawn.
 */
#include "core/GUI/DXStaticText.h"

#include "core/GUI/DXGUIContext.h"
#include "core/GUI/GUIDrawing.h"

#include <cmath>

namespace tessel {

DXStaticText::DXStaticText() { SetConsumeInput(false); }

void DXStaticText::SetText(const std::string& text) {
    text_ = text;
    GUIDrawing* drawing = context_ ? context_->GetDrawing() : nullptr;
    // Without a context or drawing the text is kept but the old size stays, so SetContext has to
    // come before SetText.
    if (drawing == nullptr) return;
    const int font = drawing->GetFont();
    StoreSize(drawing->MeasureTextWidth(font, text_), drawing->MeasureTextHeight(font, text_));
}

void DXStaticText::Render(GUIDrawing* drawing) {
    if (!IsVisible() || drawing == nullptr) return;
    DXControl::Render(drawing);
    const math::Vector3& position = GetPosition();
    drawing->DrawText(static_cast<int>(std::trunc(position.x)), static_cast<int>(std::trunc(position.y)), colour_,
                      text_, TextClip(drawing, drawing->GetFont(), text_));
}

}  // namespace tessel
