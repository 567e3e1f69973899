#pragma once
// The few PC scan codes the device layer itself looks at (the full named table lives with the engine's key constants).
#include <cstdint>

namespace platform::input::scan {

constexpr int kLeftShift = 0x2A;
constexpr int kRightShift = 0x36;
constexpr int kLeftCtrl = 0x1D;
constexpr int kRightCtrl = 0x9D;
constexpr int kLeftAlt = 0x38;
constexpr int kRightAlt = 0xB8;
constexpr int kCapsLock = 0x3A;
constexpr int kNumLock = 0x45;

constexpr bool IsValid(int scanCode) { return scanCode >= 1 && scanCode <= 255; }

}  // namespace platform::input::scan
