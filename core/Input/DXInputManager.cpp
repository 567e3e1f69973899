/*
 * Reads the keyboard and mouse once per Update into state tables and event records, and the key
 * and button queries answer from those until the next Update. Init has to open the devices first;
 * without them an Update leaves states zeroed and no events. The static cursor calls go straight
 * to the devices of the manager initialised last. An Input takes the single active slot before it
 * works and releases it afterwards, which keeps the others out meanwhile.
 */
#include "DXInputManager.h"

#include "platform/input/SystemInputDevices.h"
#include "platform/window/Window.h"

#include <algorithm>

namespace tessel {

using platform::input::Device;
using platform::input::DeviceRecord;
using platform::input::kDownBit;
using platform::input::kFirstMouseButtonOffset;

platform::input::InputDevices* DXInputManager::cursorDevices_ = nullptr;

namespace {
// Buttons count from 1, so button 1 maps to kFirstMouseButtonOffset itself.
std::uint32_t MouseButtonOffset(int button) { return kFirstMouseButtonOffset + static_cast<std::uint32_t>(button - 1); }
}  // namespace

DXInputManager::DXInputManager() = default;

DXInputManager::~DXInputManager() { Release(); }

void DXInputManager::UseDevices(std::unique_ptr<platform::input::InputDevices> devices) {
    nextDevices_ = std::move(devices);
}

void DXInputManager::Init(platform::Window* window, int bufferSize) {
    if (devices_) devices_->Close();
    // At least one record: a negative size would become a huge one in the unsigned cast.
    bufferSize_ = static_cast<std::size_t>(std::max(bufferSize, 1));
    keyboardEvents_.assign(bufferSize_, DeviceRecord{});
    mouseEvents_.assign(bufferSize_, DeviceRecord{});
    keyboardEventCount_ = mouseEventCount_ = 0;
    // The devices given to UseDevices are moved out, so they serve one Init; a later Init without
    // new ones opens the system's.
    devices_ = nextDevices_ ? std::move(nextDevices_)
                            : platform::input::CreateSystemInputDevices(window ? window->NativeHandle() : nullptr);
    devices_->Open(bufferSize_);
    devices_->SetMouseExclusive(true);
    window_ = window;
    cursorDevices_ = devices_.get();
}

void DXInputManager::Update() {
    ReadKeyboard();
    ReadMouse();
}

void DXInputManager::ReadKeyboard() {
    keyStates_.fill(0);
    if (devices_ && !devices_->ReadKeyboardState(keyStates_)) {
        // A failed read may have filled part of the table, so it is zeroed again. All keys count
        // as up for this update, and acquiring the device gives the next one a chance to read.
        keyStates_.fill(0);
        devices_->Acquire(Device::Keyboard);
    }
    ReadRecords(Device::Keyboard, keyboardEvents_, keyboardEventCount_);
}

void DXInputManager::ReadMouse() {
    mouseState_ = platform::input::MouseState{};
    if (devices_ && !devices_->ReadMouseState(mouseState_)) {
        mouseState_ = platform::input::MouseState{};
        devices_->Acquire(Device::Mouse);
    }
    ReadRecords(Device::Mouse, mouseEvents_, mouseEventCount_);
}

// Zeroed records match no key or button, so a failed read leaves the frame without events.
void DXInputManager::ReadRecords(Device device, std::vector<DeviceRecord>& records, std::size_t& count) {
    std::fill(records.begin(), records.end(), DeviceRecord{});
    count = 0;
    if (!devices_) return;
    // Goes in as the room in the buffer and comes back as the number of records read.
    std::size_t read = records.size();
    const bool ok = device == Device::Keyboard ? devices_->ReadKeyboardBuffer(records.data(), read)
                                               : devices_->ReadMouseBuffer(records.data(), read);
    if (ok)
        count = std::min(read, records.size());
    else
        devices_->Acquire(device);
}

void DXInputManager::Release() {
    if (devices_) {
        devices_->Close();
        // Another manager may have been initialised since and own the cursor devices, so the
        // shared pointer is cleared only when it is this manager's, before its target is
        // destroyed.
        if (cursorDevices_ == devices_.get()) cursorDevices_ = nullptr;
        devices_.reset();
    }
    keyboardEvents_.clear();
    mouseEvents_.clear();
    keyboardEventCount_ = mouseEventCount_ = 0;
    // Cleared before the inputs, one of which it may point to.
    activeInput_ = nullptr;
    inputs_.clear();
}

Input* DXInputManager::CreateInput() {
    // The manager owns the Input. The pointer handed out survives further calls, as each Input has
    // its own allocation, but not Release.
    inputs_.push_back(std::unique_ptr<Input>(new Input(*this)));
    return inputs_.back().get();
}

char DXInputManager::GetTypedChar() const {
    std::uint8_t typed = 0;
    for (std::size_t i = 0; i < keyboardEventCount_; ++i) {
        const DeviceRecord& record = keyboardEvents_[i];
        // Later records overwrite earlier ones, so the last character typed in the update wins; 0
        // means none.
        if (record.offset < 256 && (record.data & kDownBit) && record.character != 0) typed = record.character;
    }
    return static_cast<char>(typed);
}

bool DXInputManager::WasMouseButtonPressed(unsigned char button) const {
    const std::uint32_t offset = kFirstMouseButtonOffset - 1 + button;
    for (std::size_t i = 0; i < mouseEventCount_; ++i)
        if (mouseEvents_[i].offset == offset && (mouseEvents_[i].data & kDownBit)) return true;
    return false;
}

void DXInputManager::ClearKey(int code) {
    if (!keycode::IsKeyboard(code)) return;
    const auto index = static_cast<std::size_t>(code);
    keyLatches_[index] = 0;
    keyStates_[index] = 0;
    // The records keep their place and lose only their data, so with the down bit gone
    // GetTypedChar skips them too.
    for (std::size_t i = 0; i < keyboardEventCount_; ++i)
        if (keyboardEvents_[i].offset == static_cast<std::uint32_t>(code)) keyboardEvents_[i].data = 0;
}

void DXInputManager::ClearMouseButton(int button) {
    if (!keycode::IsMouseButton(button)) return;
    const auto index = static_cast<std::size_t>(button - 1);
    mouseState_.buttons[index] = 0;
    mouseReleaseLatches_[index] = 0;
    for (std::size_t i = 0; i < mouseEventCount_; ++i)
        if (mouseEvents_[i].offset == MouseButtonOffset(button)) mouseEvents_[i].data = 0;
}

void DXInputManager::GetCursorPosition(int& x, int& y) {
    x = y = 0;
    if (cursorDevices_) cursorDevices_->GetCursorPosition(x, y);
}

void DXInputManager::SetCursorPosition(int x, int y) {
    if (cursorDevices_) cursorDevices_->SetCursorPosition(x, y);
}

void DXInputManager::SetMouseExclusive(bool exclusive) {
    if (devices_) devices_->SetMouseExclusive(exclusive);
}

bool DXInputManager::TakeActiveInput(Input* input) {
    if (input == nullptr) return false;
    // The first to ask gets the slot. The holder may ask again and still gets true, while others
    // get false until it releases.
    if (activeInput_ == nullptr) activeInput_ = input;
    return activeInput_ == input;
}

void DXInputManager::ReleaseActiveInput(Input* input) {
    // A release by an Input that is not the holder changes nothing.
    if (activeInput_ == input) activeInput_ = nullptr;
}

bool DXInputManager::IsKeyDown(int code) const {
    // The code is checked before it is used as an index, so one that is no keyboard key simply
    // reads as up.
    return keycode::IsKeyboard(code) && (keyStates_[static_cast<std::size_t>(code)] & kDownBit) != 0;
}

bool DXInputManager::IsMouseButtonDown(int button) const {
    return keycode::IsMouseButton(button) && (mouseState_.buttons[static_cast<std::size_t>(button - 1)] & kDownBit) != 0;
}

}  // namespace tessel
