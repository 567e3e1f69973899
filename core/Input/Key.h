#pragma once
// One binding of an action map: an action code and up to two keyboard keys that must be held with it.
//
// Action codes: 0 no binding; 1..255 a keyboard key (PC scan code, the DIK_ constants);
// 257..260 mouse button 1..4 pressed or held; 261..264 mouse button 1..4 released.
// Buttons: 1 left, 2 right, 3 middle, 4 fourth.
#include <string>

namespace tessel {

struct Key {
    int code = 0;
    int modifier1 = 0;  // keyboard code that must be held as well, 0 for none
    int modifier2 = 0;

    Key() = default;
    Key(int code, int modifier1 = 0, int modifier2 = 0) : code(code), modifier1(modifier1), modifier2(modifier2) {}
};

namespace keycode {
constexpr int kNone = 0;
constexpr int kFirstKeyboard = 1;
constexpr int kLastKeyboard = 255;
constexpr int kMouseHeldBase = 256;      // + button 1..4
constexpr int kMouseReleasedBase = 260;  // + button 1..4
constexpr int kFirstMouseButton = 1;
constexpr int kLastMouseButton = 4;

constexpr bool IsKeyboard(int code) { return code >= kFirstKeyboard && code <= kLastKeyboard; }
constexpr bool IsMouseButton(int button) { return button >= kFirstMouseButton && button <= kLastMouseButton; }
constexpr bool IsMouseHeld(int code) { return IsMouseButton(code - kMouseHeldBase); }
constexpr bool IsMouseReleased(int code) { return IsMouseButton(code - kMouseReleasedBase); }
// A modifier is 0 (none) or a keyboard code.
constexpr bool IsModifier(int code) { return code == kNone || IsKeyboard(code); }
}  // namespace keycode

// How a caller means to bind a Key: by its action code as it stands, or as a mouse button number 1..4.
enum class KeyBindingKind { ActionCode, MouseButton };

// Empty when `key` can be bound as `kind`; otherwise what is wrong with it, for the user to read.
std::string FindKeyProblem(const Key& key, KeyBindingKind kind);

}  // namespace tessel
