/*
 * Holds one string that keys edit at a caret while the control is pressed. Each Update of a
 * visible box paints the sprite, runs down the repeat countdown and, once that is at or below
 * zero, lets HandleKeys apply the keys through SetCaret, InsertText and DeleteText. Those three
 * keep the caret between 0 and the text's length, and Render draws it as a bar at the x that
 * SetCaret measured.
 */
#include "core/GUI/DXEditBox.h"

#include "core/GUI/DXGUIContext.h"
#include "core/GUI/GUIDrawing.h"
#include "core/Input/Input.h"

#include <algorithm>
#include <cmath>

namespace tessel {
namespace {

constexpr int kBackspaceKey = 0x0E;
constexpr int kLeftArrowKey = 0xCB;
constexpr int kRightArrowKey = 0xCD;
constexpr double kLeastMeasuredSeconds = 0.001;
const ColorRGBA kTextColour(1.0f, 1.0f, 1.0f, 1.0f);

bool IsPrintable(int character) { return character >= 0x20 && character <= 0x7E; }

int Truncate(float value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

DXEditBox::DXEditBox() {
    GetInput()->MapActionToKey(ACTION_BACKSPACE, Key(kBackspaceKey));
    GetInput()->MapActionToKey(ACTION_CARET_LEFT, Key(kLeftArrowKey));
    GetInput()->MapActionToKey(ACTION_CARET_RIGHT, Key(kRightArrowKey));
}

GUIDrawing* DXEditBox::Drawing() const { return context_ ? context_->GetDrawing() : nullptr; }

int DXEditBox::MeasureText(const std::string& text) const {
    GUIDrawing* drawing = Drawing();
    if (drawing == nullptr) return 0;
    std::string measured = text;
    // Spaces are measured as dashes, so a space adds a dash's width to the result.
    std::replace(measured.begin(), measured.end(), ' ', '-');
    return drawing->MeasureTextWidth(drawing->GetFont(), measured);
}

void DXEditBox::SetCaret(int position) {
    // Out-of-range positions are ignored, not clamped; HandleKeys relies on this when it passes
    // caret_ - 1 at the start or caret_ + 1 at the end.
    if (position < 0 || position > static_cast<int>(text_.size())) return;
    caret_ = position;
    caretX_ = static_cast<float>(MeasureText(text_.substr(0, static_cast<std::size_t>(position))));
}

void DXEditBox::InsertText(const std::string& text) {
    // Text that does not fit is refused whole; an exact fit passes. In a box 100 wide with 92
    // used, a character 8 wide goes in and one 9 wide does not.
    if (MeasureText(text) + textWidth_ > GetWidth()) return;
    text_.insert(static_cast<std::size_t>(caret_), text);
    textWidth_ = MeasureText(text_);
    // Moved after the insertion, since SetCaret would refuse a position past the old end.
    SetCaret(caret_ + static_cast<int>(text.size()));
}

void DXEditBox::DeleteText(int count) {
    if (count < 0 || count > caret_) return;
    // The caret moves first because the cut starts at its new place: "abcd" with the caret at 3
    // and a count of 1 loses the "c" and leaves the caret at 2.
    SetCaret(caret_ - count);
    text_.erase(static_cast<std::size_t>(caret_), static_cast<std::size_t>(count));
    textWidth_ = MeasureText(text_);
}

// The caret never stands past the end, so every later insertion and cut lies within the text.
void DXEditBox::SetText(const std::string& text) {
    text_ = text;
    if (caret_ > static_cast<int>(text_.size())) SetCaret(static_cast<int>(text_.size()));
}

void DXEditBox::Render(GUIDrawing* drawing) {
    if (!IsVisible() || drawing == nullptr) return;
    const math::Vector3& position = GetPosition();
    const int font = drawing->GetFont();
    const int x = Truncate(position.x), y = Truncate(position.y);
    drawing->DrawText(x, y, kTextColour, text_, TextClip(drawing, font, text_));
    if (IsPressed())
        drawing->DrawText(Truncate(position.x + caretX_), y, kTextColour, "|", TextClip(drawing, font, "|"));
}

void DXEditBox::Update() {
    if (!IsVisible()) return;
    DXControl::Update();
    TakeInput();
    PaintSprite(StateColor());
    ReleaseInput();
    CountDownRepeat();
    if (IsPressed() && repeatCountdown_ <= 0.0f) HandleKeys();
}

void DXEditBox::CountDownRepeat() {
    const double elapsed = timer_.GetElapsedSeconds();
    // Short gaps stay on the timer until they add up: readings of 0.4 and 0.8 ms subtract nothing,
    // then one of 1.2 ms is subtracted whole.
    if (elapsed < kLeastMeasuredSeconds) return;
    repeatCountdown_ -= static_cast<float>(elapsed);
    timer_.Reset();
}

// Held keys are each tested in turn, so holding two applies both.
void DXEditBox::HandleKeys() {
    TakeInput();
    Input* input = GetInput();
    if (input->IsActionDown(ACTION_BACKSPACE)) {
        DeleteText(1);
        repeatCountdown_ = kRepeatSeconds;
    }
    if (input->IsActionDown(ACTION_CARET_LEFT)) {
        SetCaret(caret_ - 1);
        repeatCountdown_ = kRepeatSeconds;
    }
    if (input->IsActionDown(ACTION_CARET_RIGHT)) {
        SetCaret(caret_ + 1);
        repeatCountdown_ = kRepeatSeconds;
    }
    const int typed = static_cast<unsigned char>(input->GetTypedChar());
    if (IsPrintable(typed)) {
        InsertText(std::string(1, static_cast<char>(typed)));
        RaiseEvent(EVENT_CHAR_TYPED, typed);
    }
    // Raised on each pass, typed character or not; only the three keys above restart the
    // countdown.
    RaiseEvent(EVENT_EDIT_KEY, typed);
    ReleaseInput();
}

}  // namespace tessel
