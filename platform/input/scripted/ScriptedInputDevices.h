#pragma once
// Devices driven by a test: it presses keys and buttons, moves the mouse and can make a device's
// reads fail (a device lost to another window), then lets the input service read the frame.
#include "platform/input/EventFedDevices.h"

#include <array>

namespace platform::input {

class ScriptedInputDevices : public EventFedDevices {
public:
    // The device's reads fail until it is acquired again.
    void LoseDevice(Device device);
    int AcquireCount(Device device) const { return acquireCounts_[Index(device)]; }

    bool ReadKeyboardState(KeyStateTable& keys) override;
    bool ReadKeyboardBuffer(DeviceRecord* records, std::size_t& count) override;
    bool ReadMouseState(MouseState& state) override;
    bool ReadMouseBuffer(DeviceRecord* records, std::size_t& count) override;
    void Acquire(Device device) override;

    // Press and release in one go (both records land in the same frame).
    void TapKey(int scanCode);
    void Click(int button);

private:
    static std::size_t Index(Device device) { return device == Device::Keyboard ? 0 : 1; }

    std::array<bool, 2> lost_{};
    std::array<int, 2> acquireCounts_{};
};

}  // namespace platform::input
