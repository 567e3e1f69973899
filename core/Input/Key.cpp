/*
 * Validates a binding before Input::AddBinding stores it: first the code, judged by the binding
 * kind, then both modifiers, returning the first problem as text or an empty string.
 */
#include "Key.h"

namespace tessel {
namespace {

bool IsActionCode(int code) {
    return code == keycode::kNone || keycode::IsKeyboard(code) || keycode::IsMouseHeld(code) ||
           keycode::IsMouseReleased(code);
}

std::string CodeProblem(const Key& key, KeyBindingKind kind) {
    if (kind == KeyBindingKind::MouseButton) {
        // Runs before AddBinding adds the offset, so button 2 passes and becomes 258 or 262, while
        // 258 itself is refused; 0 passes and stays 0.
        if (key.code == keycode::kNone || keycode::IsMouseButton(key.code)) return {};
        return "mouse button " + std::to_string(key.code) + " is not a button (1 left, 2 right, 3 middle, 4 fourth)";
    }
    if (IsActionCode(key.code)) return {};
    return "key code " + std::to_string(key.code) +
           " is not a key (1..255) nor a mouse button code (257..260 pressed, 261..264 released)";
}

std::string ModifierProblem(int modifier, const char* which) {
    if (keycode::IsModifier(modifier)) return {};
    return std::string(which) + " " + std::to_string(modifier) + " is not a keyboard key (1..255, or 0 for none)";
}

}  // namespace

std::string FindKeyProblem(const Key& key, KeyBindingKind kind) {
    std::string problem = CodeProblem(key, kind);
    // Checked only while no problem is found, so an earlier message is never overwritten.
    if (problem.empty()) problem = ModifierProblem(key.modifier1, "modifier");
    if (problem.empty()) problem = ModifierProblem(key.modifier2, "second modifier");
    return problem;
}

}  // namespace tessel
