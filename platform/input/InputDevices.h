#pragma once
// The keyboard and the mouse as the engine's input service reads them once per frame.
// Backends: SDL (a desktop session), null (no keyboard or mouse: the server), scripted (tests).
#include "platform/input/DeviceTypes.h"

#include <cstddef>

namespace platform::input {

class InputDevices {
public:
    virtual ~InputDevices() = default;

    // Makes both devices ready; each keeps at most bufferSize records between two reads (newer ones are dropped).
    virtual void Open(std::size_t bufferSize) = 0;
    // Gives the devices up; reads afterwards fail. Safe to call twice.
    virtual void Close() = 0;

    // Each read returns false when the device cannot be read (lost, or not open); the caller then acquires it again.
    virtual bool ReadKeyboardState(KeyStateTable& keys) = 0;
    // Moves up to `count` records (the capacity on entry) out of the device's buffer; `count` becomes the number moved.
    virtual bool ReadKeyboardBuffer(DeviceRecord* records, std::size_t& count) = 0;
    // The motion and wheel since the previous state read, and the buttons held now.
    virtual bool ReadMouseState(MouseState& state) = 0;
    virtual bool ReadMouseBuffer(DeviceRecord* records, std::size_t& count) = 0;
    virtual void Acquire(Device device) = 0;

    // Exclusive: the mouse belongs to the game (system cursor hidden, motion unbounded). Shared: the desktop's cursor.
    virtual void SetMouseExclusive(bool exclusive) = 0;
    virtual bool IsMouseExclusive() const = 0;

    // Cursor in window pixels.
    virtual void GetCursorPosition(int& x, int& y) const = 0;
    virtual void SetCursorPosition(int x, int y) = 0;
};

}  // namespace platform::input
