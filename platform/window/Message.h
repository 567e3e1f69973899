#pragma once
// Window messages as the application's window procedure receives them.
// The message numbers, virtual-key numbers and mouse-key flags are the long-standing values of the desktop
// message protocol the application layer was written against, so a message log reads the same everywhere.
#include <cstdint>

namespace platform {

using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using MessageResult = std::intptr_t;

// One queued message: what happened, and its two packed arguments.
struct Message {
    MessageId id = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

namespace msg {
constexpr MessageId kNull = 0x0000;
constexpr MessageId kCreate = 0x0001;
constexpr MessageId kDestroy = 0x0002;
constexpr MessageId kMove = 0x0003;
constexpr MessageId kSize = 0x0005;
constexpr MessageId kActivate = 0x0006;
constexpr MessageId kSetFocus = 0x0007;
constexpr MessageId kKillFocus = 0x0008;
constexpr MessageId kPaint = 0x000F;
constexpr MessageId kClose = 0x0010;
constexpr MessageId kQuit = 0x0012;
constexpr MessageId kEraseBackground = 0x0014;
constexpr MessageId kShowWindow = 0x0018;
constexpr MessageId kKeyDown = 0x0100;
constexpr MessageId kKeyUp = 0x0101;
constexpr MessageId kChar = 0x0102;
constexpr MessageId kDeadChar = 0x0103;
constexpr MessageId kSysKeyDown = 0x0104;
constexpr MessageId kSysKeyUp = 0x0105;
constexpr MessageId kSysChar = 0x0106;
constexpr MessageId kMouseMove = 0x0200;
constexpr MessageId kLButtonDown = 0x0201;
constexpr MessageId kLButtonUp = 0x0202;
constexpr MessageId kLButtonDoubleClick = 0x0203;
constexpr MessageId kRButtonDown = 0x0204;
constexpr MessageId kRButtonUp = 0x0205;
constexpr MessageId kRButtonDoubleClick = 0x0206;
constexpr MessageId kMButtonDown = 0x0207;
constexpr MessageId kMButtonUp = 0x0208;
constexpr MessageId kMButtonDoubleClick = 0x0209;
constexpr MessageId kMouseWheel = 0x020A;
}  // namespace msg

// Mouse-key flags carried in wParam of the mouse messages.
namespace mk {
constexpr WParam kLButton = 0x0001;
constexpr WParam kRButton = 0x0002;
constexpr WParam kShift = 0x0004;
constexpr WParam kControl = 0x0008;
constexpr WParam kMButton = 0x0010;
}  // namespace mk

// Virtual-key numbers carried in wParam of the key messages. Letters and digits are their upper-case ASCII codes.
namespace vk {
constexpr WParam kBack = 0x08;
constexpr WParam kTab = 0x09;
constexpr WParam kReturn = 0x0D;
constexpr WParam kShift = 0x10;
constexpr WParam kControl = 0x11;
constexpr WParam kMenu = 0x12;  // Alt
constexpr WParam kPause = 0x13;
constexpr WParam kCapital = 0x14;
constexpr WParam kEscape = 0x1B;
constexpr WParam kSpace = 0x20;
constexpr WParam kPrior = 0x21;  // page up
constexpr WParam kNext = 0x22;   // page down
constexpr WParam kEnd = 0x23;
constexpr WParam kHome = 0x24;
constexpr WParam kLeft = 0x25;
constexpr WParam kUp = 0x26;
constexpr WParam kRight = 0x27;
constexpr WParam kDown = 0x28;
constexpr WParam kInsert = 0x2D;
constexpr WParam kDelete = 0x2E;
constexpr WParam k0 = 0x30;
constexpr WParam kA = 0x41;
constexpr WParam kNumpad0 = 0x60;
constexpr WParam kMultiply = 0x6A;
constexpr WParam kAdd = 0x6B;
constexpr WParam kSubtract = 0x6D;
constexpr WParam kDecimal = 0x6E;
constexpr WParam kDivide = 0x6F;
constexpr WParam kF1 = 0x70;
constexpr WParam kF10 = 0x79;
constexpr WParam kF12 = 0x7B;
constexpr WParam kOem1 = 0xBA;       // ;:
constexpr WParam kOemPlus = 0xBB;    // =+
constexpr WParam kOemComma = 0xBC;   // ,<
constexpr WParam kOemMinus = 0xBD;   // -_
constexpr WParam kOemPeriod = 0xBE;  // .>
constexpr WParam kOem2 = 0xBF;       // /?
constexpr WParam kOem3 = 0xC0;       // `~
constexpr WParam kOem4 = 0xDB;       // [{
constexpr WParam kOem5 = 0xDC;       // \|
constexpr WParam kOem6 = 0xDD;       // ]}
constexpr WParam kOem7 = 0xDE;       // '"
}  // namespace vk

// Packs two 16-bit values the way the mouse, move and size messages carry them in lParam.
constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) | static_cast<std::uint32_t>(low & 0xFFFF));
}
constexpr unsigned LowWord(LParam value) { return static_cast<unsigned>(value) & 0xFFFFu; }
constexpr unsigned HighWord(LParam value) { return (static_cast<unsigned>(value) >> 16) & 0xFFFFu; }

}  // namespace platform
