#pragma once
// A one-line text entry. It has the keyboard focus from a press inside it until a left press outside it (or
// Release); while it has the focus it takes the characters typed and Backspace, Left and Right, which repeat
// every 0.1 s while held. Text is measured with every space counted as a dash, so spaces take up width.
#include "core/GUI/DXSpriteControl.h"
#include "core/Timer.h"

#include <string>

namespace tessel {

class DXGUIContext;

class DXEditBox : public DXSpriteControl {
public:
    // Actions of the box's own map.
    enum KeyAction : unsigned { ACTION_BACKSPACE = 23, ACTION_CARET_LEFT = 19, ACTION_CARET_RIGHT = 20 };
    static constexpr float kRepeatSeconds = 0.1f;

    DXEditBox();

    void SetContext(DXGUIContext* context) { context_ = context; }

    // Width of the text in the current font, every space measured as a dash.
    int MeasureText(const std::string& text) const;
    // Moves the caret to a character index 0..length; other positions change nothing.
    void SetCaret(int position);
    // Inserts at the caret and moves the caret past it, unless the text would grow wider than the box.
    void InsertText(const std::string& text);
    // Erases the `count` characters before the caret, when there are that many.
    void DeleteText(int count);
    std::string GetText() const { return text_; }
    // Writes the text as client code does: the caret stays where it was unless that lies past the new end,
    // and the measured width is kept until the next insertion or deletion.
    void SetText(const std::string& text);

    int GetCaret() const { return caret_; }
    float GetCaretX() const { return caretX_; }
    int GetTextWidth() const { return textWidth_; }

    // The text in white at the box's position, and the caret "|" while it has the focus; both clipped to the box.
    void Render(GUIDrawing* drawing) override;
    void Update() override;

private:
    void CountDownRepeat();
    void HandleKeys();
    GUIDrawing* Drawing() const;

    DXGUIContext* context_ = nullptr;
    std::string text_;
    int caret_ = 0;
    int textWidth_ = 0;
    float caretX_ = 0.0f;
    Timer timer_;
    float repeatCountdown_ = 0.0f;
};

}  // namespace tessel
