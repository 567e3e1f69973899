/*
 * Turns a stream of input events into what the engine polls once per frame: a key table, a mouse
 * state and one record queue per device. Event methods update the held state and queue a record
 * together, and the read methods copy or drain that data. Both queues take their numbers from one
 * counter, so keyboard and mouse records can be merged in order. Key, button and wheel events
 * count only while open, whereas Motion tracks the cursor even when closed.
 */
#include "platform/input/EventFedDevices.h"

#include "platform/input/ScanCodes.h"

#include <algorithm>

namespace platform::input {

void EventFedDevices::RecordBuffer::Reset(std::size_t capacity) {
    records.assign(capacity, DeviceRecord{});
    count = 0;
}

void EventFedDevices::RecordBuffer::Push(const DeviceRecord& record) {
    if (count >= records.size()) {
        ++dropped;  // a full device buffer loses the newest data, as hardware buffers do
        return;
    }
    records[count++] = record;
}

// Hands out the oldest records first and shifts the rest to the front, so a short read loses
// nothing. With 5 queued and room for 3, records 0 to 2 go out, 3 and 4 move to slots 0 and 1, and
// count becomes 2.
std::size_t EventFedDevices::RecordBuffer::MoveOut(DeviceRecord* out, std::size_t capacity) {
    std::size_t moved = std::min(capacity, count);
    std::copy(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(moved), out);
    std::copy(records.begin() + static_cast<std::ptrdiff_t>(moved),
              records.begin() + static_cast<std::ptrdiff_t>(count), records.begin());
    count -= moved;
    return moved;
}

EventFedDevices::EventFedDevices() = default;

void EventFedDevices::Open(std::size_t bufferSize) {
    // At least one slot, so a size of 0 still buffers one record.
    std::size_t capacity = std::max<std::size_t>(bufferSize, 1);
    keyboardBuffer_.Reset(capacity);
    mouseBuffer_.Reset(capacity);
    keys_.fill(0);
    mouse_ = MouseState{};
    open_ = true;
}

void EventFedDevices::Close() {
    open_ = false;
    keyboardBuffer_.Reset(0);
    mouseBuffer_.Reset(0);
}

bool EventFedDevices::ReadKeyboardState(KeyStateTable& keys) {
    if (!open_) return false;
    keys = keys_;
    return true;
}

bool EventFedDevices::ReadKeyboardBuffer(DeviceRecord* records, std::size_t& count) {
    return ReadBuffer(keyboardBuffer_, records, count);
}

// Motion and wheel are consumed by the read, while held buttons stay set until they are released.
bool EventFedDevices::ReadMouseState(MouseState& state) {
    if (!open_) return false;
    state = mouse_;
    mouse_.x = mouse_.y = mouse_.wheel = 0;
    return true;
}

bool EventFedDevices::ReadMouseBuffer(DeviceRecord* records, std::size_t& count) {
    return ReadBuffer(mouseBuffer_, records, count);
}

bool EventFedDevices::ReadBuffer(RecordBuffer& buffer, DeviceRecord* records, std::size_t& count) {
    // On entry count is the room in records; when closed it becomes 0 and records is not touched.
    count = open_ ? buffer.MoveOut(records, count) : 0;
    return open_;
}

void EventFedDevices::Acquire(Device) {}

void EventFedDevices::SetMouseExclusive(bool exclusive) {
    exclusive_ = exclusive;
    OnMouseModeChanged(exclusive);
}

bool EventFedDevices::IsMouseExclusive() const { return exclusive_; }

void EventFedDevices::GetCursorPosition(int& x, int& y) const {
    x = cursorX_;
    y = cursorY_;
}

void EventFedDevices::SetCursorPosition(int x, int y) {
    cursorX_ = x;
    cursorY_ = y;
    // Set before the hook runs, so that a motion event raised from inside it is already recognised
    // as the echo.
    warpPending_ = true;
    OnCursorMoved(x, y);
}

void EventFedDevices::KeyDown(int scanCode, bool repeat) {
    // The range check has to come before IsKeyHeld, which indexes the key table unchecked.
    if (!open_ || !scan::IsValid(scanCode) || repeat || IsKeyHeld(scanCode)) return;
    ToggleLocks(scanCode);
    DeviceRecord record = MakeRecord(static_cast<std::uint32_t>(scanCode), true);
    record.character = KeyboardLayout::Translate(scanCode, CurrentModifiers());
    keys_[static_cast<std::size_t>(scanCode)] = kDownBit;
    keyboardBuffer_.Push(record);
}

void EventFedDevices::KeyUp(int scanCode) {
    // A release without a known press, such as one after FocusLost, leaves no record.
    if (!open_ || !scan::IsValid(scanCode) || !IsKeyHeld(scanCode)) return;
    keys_[static_cast<std::size_t>(scanCode)] = 0;
    keyboardBuffer_.Push(MakeRecord(static_cast<std::uint32_t>(scanCode), false));
}

void EventFedDevices::ButtonDown(int button) {
    if (!open_ || button < 0 || button >= static_cast<int>(kMouseButtonCount)) return;
    std::uint8_t& held = mouse_.buttons[static_cast<std::size_t>(button)];
    if (held) return;
    held = kDownBit;
    mouseBuffer_.Push(MakeRecord(kFirstMouseButtonOffset + static_cast<std::uint32_t>(button), true));
}

void EventFedDevices::ButtonUp(int button) {
    if (!open_ || button < 0 || button >= static_cast<int>(kMouseButtonCount)) return;
    std::uint8_t& held = mouse_.buttons[static_cast<std::size_t>(button)];
    if (!held) return;
    held = 0;
    mouseBuffer_.Push(MakeRecord(kFirstMouseButtonOffset + static_cast<std::uint32_t>(button), false));
}

void EventFedDevices::Motion(int x, int y, int dx, int dy) {
    bool echoOfWarp = warpPending_ && x == cursorX_ && y == cursorY_;
    warpPending_ = false;
    if (echoOfWarp) return;  // SetCursorPosition's own move, not the player's hand
    cursorX_ = x;
    cursorY_ = y;
    if (!open_) return;
    mouse_.x += dx;
    mouse_.y += dy;
}

void EventFedDevices::Wheel(int notches) {
    // Notches of 2 and then -1 leave 240 - 120 = 120.
    if (open_) mouse_.wheel += notches * kWheelUnitsPerNotch;
}

// No up records are queued for the keys let go, and their later KeyUp calls are ignored because
// the table already shows them up. The lock toggles are kept.
void EventFedDevices::FocusLost() {
    keys_.fill(0);
    mouse_ = MouseState{};
    keyboardBuffer_.count = 0;
    mouseBuffer_.count = 0;
}

void EventFedDevices::SetLockStates(bool capsLock, bool numLock) {
    capsLock_ = capsLock;
    numLock_ = numLock;
}

KeyboardModifiers EventFedDevices::CurrentModifiers() const {
    KeyboardModifiers modifiers;
    modifiers.shift = IsKeyHeld(scan::kLeftShift) || IsKeyHeld(scan::kRightShift);
    modifiers.ctrl = IsKeyHeld(scan::kLeftCtrl) || IsKeyHeld(scan::kRightCtrl);
    modifiers.alt = IsKeyHeld(scan::kLeftAlt) || IsKeyHeld(scan::kRightAlt);
    modifiers.capsLock = capsLock_;
    modifiers.numLock = numLock_;
    return modifiers;
}

bool EventFedDevices::IsKeyHeld(int scanCode) const {
    return (keys_[static_cast<std::size_t>(scanCode)] & kDownBit) != 0;
}

void EventFedDevices::ToggleLocks(int scanCode) {
    if (scanCode == scan::kCapsLock) capsLock_ = !capsLock_;
    if (scanCode == scan::kNumLock) numLock_ = !numLock_;
}

DeviceRecord EventFedDevices::MakeRecord(std::uint32_t offset, bool down) {
    DeviceRecord record;
    record.offset = offset;
    record.data = down ? kDownBit : 0;
    // The number is used up even when Push then drops the record, so a gap in the sequence can
    // mean lost records.
    record.sequence = nextSequence_++;
    return record;
}

}  // namespace platform::input
