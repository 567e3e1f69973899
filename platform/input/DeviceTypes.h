#pragma once
// What the keyboard and mouse devices hand over each frame: the key-state table, the mouse
// state and the buffered button and key records, in the scan-code numbering the engine uses.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::input {

constexpr std::size_t kKeyCount = 256;         // one byte per PC scan code, bit 7 = down
constexpr std::size_t kMouseButtonCount = 8;   // button bytes of the mouse state
constexpr std::uint8_t kDownBit = 0x80;
// Buffered mouse records carry this offset plus the 0-based button index (left 0, right 1, middle 2, fourth 3).
constexpr std::uint32_t kFirstMouseButtonOffset = 12;
// Mouse wheel units per notch.
constexpr int kWheelUnitsPerNotch = 120;

using KeyStateTable = std::array<std::uint8_t, kKeyCount>;

// Immediate mouse state of one frame: relative motion and wheel since the last read, buttons held.
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheel = 0;
    std::array<std::uint8_t, kMouseButtonCount> buttons{};
};

// One buffered event. Keyboard: offset is the scan code. Mouse: offset is kFirstMouseButtonOffset + button.
struct DeviceRecord {
    std::uint32_t offset = 0;
    std::uint32_t data = 0;       // kDownBit set: went down; 0: went up
    std::uint32_t sequence = 0;   // rises by one per event, across both devices
    std::uint8_t character = 0;   // keyboard key-down: the character the keyboard layout gives it, 0 for none
};

enum class Device : std::uint8_t { Keyboard, Mouse };

}  // namespace platform::input
