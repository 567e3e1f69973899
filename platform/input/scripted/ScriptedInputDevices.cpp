/*
 * Adds a per-device lost flag in front of the event-fed reads. While it is set, reads fail without
 * reaching the base, so events fed meanwhile keep gathering there until Acquire clears the flag.
 */
#include "platform/input/scripted/ScriptedInputDevices.h"

namespace platform::input {

void ScriptedInputDevices::LoseDevice(Device device) { lost_[Index(device)] = true; }

bool ScriptedInputDevices::ReadKeyboardState(KeyStateTable& keys) {
    return !lost_[Index(Device::Keyboard)] && EventFedDevices::ReadKeyboardState(keys);
}

bool ScriptedInputDevices::ReadKeyboardBuffer(DeviceRecord* records, std::size_t& count) {
    // Zeroed here because the base, which would set it, is skipped when lost.
    if (lost_[Index(Device::Keyboard)]) count = 0;
    return !lost_[Index(Device::Keyboard)] && EventFedDevices::ReadKeyboardBuffer(records, count);
}

bool ScriptedInputDevices::ReadMouseState(MouseState& state) {
    return !lost_[Index(Device::Mouse)] && EventFedDevices::ReadMouseState(state);
}

bool ScriptedInputDevices::ReadMouseBuffer(DeviceRecord* records, std::size_t& count) {
    if (lost_[Index(Device::Mouse)]) count = 0;
    return !lost_[Index(Device::Mouse)] && EventFedDevices::ReadMouseBuffer(records, count);
}

void ScriptedInputDevices::Acquire(Device device) {
    ++acquireCounts_[Index(device)];
    lost_[Index(device)] = false;
}

// The key state read afterwards shows the key up; only the buffered records show the tap.
void ScriptedInputDevices::TapKey(int scanCode) {
    KeyDown(scanCode);
    KeyUp(scanCode);
}

void ScriptedInputDevices::Click(int button) {
    ButtonDown(button);
    ButtonUp(button);
}

}  // namespace platform::input
