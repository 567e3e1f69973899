#pragma once
// Turns a key press into the character it types on a US keyboard, the way the system's
// character translation does: Shift and Caps Lock choose the case, Ctrl makes control codes,
// Num Lock decides whether the number pad types digits.
#include <cstdint>

namespace platform::input {

struct KeyboardModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool capsLock = false;  // toggle state
    bool numLock = false;   // toggle state
};

class KeyboardLayout {
public:
    // The character the key with this PC scan code types, 0 when it types none.
    static std::uint8_t Translate(int scanCode, const KeyboardModifiers& modifiers);

private:
    static std::uint8_t TranslateWithCtrl(std::uint8_t plain);
    static std::uint8_t TranslateNumberPad(int scanCode, const KeyboardModifiers& modifiers);
};

}  // namespace platform::input
