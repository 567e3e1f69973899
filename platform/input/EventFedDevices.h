#pragma once
// Keyboard and mouse devices whose state is built from input events (key and button changes, motion,
// wheel), as they arrive between two frames. The SDL backend feeds it from the window layer's events;
// tests feed it directly. It keeps its own key-state table, so injected events count like real ones.
#include "platform/input/InputDevices.h"
#include "platform/input/KeyboardLayout.h"

#include <vector>

namespace platform::input {

class EventFedDevices : public InputDevices {
public:
    EventFedDevices();

    void Open(std::size_t bufferSize) override;
    void Close() override;
    bool ReadKeyboardState(KeyStateTable& keys) override;
    bool ReadKeyboardBuffer(DeviceRecord* records, std::size_t& count) override;
    bool ReadMouseState(MouseState& state) override;
    bool ReadMouseBuffer(DeviceRecord* records, std::size_t& count) override;
    void Acquire(Device device) override;
    void SetMouseExclusive(bool exclusive) override;
    bool IsMouseExclusive() const override;
    void GetCursorPosition(int& x, int& y) const override;
    void SetCursorPosition(int x, int y) override;

    // Events, in the order they happened. Scan codes outside 1..255 and buttons outside 0..7 are ignored.
    void KeyDown(int scanCode, bool repeat = false);
    void KeyUp(int scanCode);
    void ButtonDown(int button);  // 0 left, 1 right, 2 middle, 3 fourth
    void ButtonUp(int button);
    void Motion(int x, int y, int dx, int dy);
    void Wheel(int notches);
    // The window lost the keyboard and mouse: everything held is let go, and nothing buffered survives.
    void FocusLost();
    void SetLockStates(bool capsLock, bool numLock);

    bool IsOpen() const { return open_; }
    // Records that did not fit a device's buffer since it was opened.
    std::size_t DroppedKeyboardRecords() const { return keyboardBuffer_.dropped; }
    std::size_t DroppedMouseRecords() const { return mouseBuffer_.dropped; }

protected:
    // Backends move the real cursor here; the base keeps the position it reports.
    virtual void OnCursorMoved(int x, int y) {}
    virtual void OnMouseModeChanged(bool exclusive) {}

private:
    struct RecordBuffer {
        std::vector<DeviceRecord> records;  // capacity fixed at Open
        std::size_t count = 0;
        std::size_t dropped = 0;
        void Reset(std::size_t capacity);
        void Push(const DeviceRecord& record);
        std::size_t MoveOut(DeviceRecord* out, std::size_t capacity);
    };

    bool ReadBuffer(RecordBuffer& buffer, DeviceRecord* records, std::size_t& count);
    KeyboardModifiers CurrentModifiers() const;
    bool IsKeyHeld(int scanCode) const;
    void ToggleLocks(int scanCode);
    DeviceRecord MakeRecord(std::uint32_t offset, bool down);

    bool open_ = false;
    bool exclusive_ = false;
    KeyStateTable keys_{};
    MouseState mouse_{};  // x, y and wheel gather until the next state read
    RecordBuffer keyboardBuffer_;
    RecordBuffer mouseBuffer_;
    bool capsLock_ = false;
    bool numLock_ = false;
    std::uint32_t nextSequence_ = 0;
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool warpPending_ = false;  // the next motion to the warp target is our own move, not the player's
};

}  // namespace platform::input
