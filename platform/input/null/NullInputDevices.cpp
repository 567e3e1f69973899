/*
 * Answers each read at once with an empty result and success, so a caller's reacquire path is not
 * triggered. Only the cursor position and mouse mode are remembered.
 */
#include "platform/input/null/NullInputDevices.h"

namespace platform::input {

bool NullInputDevices::ReadKeyboardState(KeyStateTable& keys) {
    keys.fill(0);
    return true;
}

bool NullInputDevices::ReadKeyboardBuffer(DeviceRecord*, std::size_t& count) {
    // Overwrites the caller's capacity, so no record slot is read.
    count = 0;
    return true;
}

bool NullInputDevices::ReadMouseState(MouseState& state) {
    state = MouseState{};
    return true;
}

bool NullInputDevices::ReadMouseBuffer(DeviceRecord*, std::size_t& count) {
    count = 0;
    return true;
}

void NullInputDevices::GetCursorPosition(int& x, int& y) const {
    x = cursorX_;
    y = cursorY_;
}

void NullInputDevices::SetCursorPosition(int x, int y) {
    cursorX_ = x;
    cursorY_ = y;
}

}  // namespace platform::input
