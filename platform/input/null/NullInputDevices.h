#pragma once
// Devices for a machine with no keyboard or mouse (the server without a display): every read succeeds
// and reports nothing held, nothing buffered and no motion; the cursor stays where it was put.
#include "platform/input/InputDevices.h"

namespace platform::input {

class NullInputDevices : public InputDevices {
public:
    void Open(std::size_t bufferSize) override {}
    void Close() override {}
    bool ReadKeyboardState(KeyStateTable& keys) override;
    bool ReadKeyboardBuffer(DeviceRecord* records, std::size_t& count) override;
    bool ReadMouseState(MouseState& state) override;
    bool ReadMouseBuffer(DeviceRecord* records, std::size_t& count) override;
    void Acquire(Device device) override {}
    void SetMouseExclusive(bool exclusive) override { exclusive_ = exclusive; }
    bool IsMouseExclusive() const override { return exclusive_; }
    void GetCursorPosition(int& x, int& y) const override;
    void SetCursorPosition(int x, int y) override;

private:
    bool exclusive_ = false;
    int cursorX_ = 0;
    int cursorY_ = 0;
};

}  // namespace platform::input
