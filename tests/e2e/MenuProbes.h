#pragma once
// What the client's front-end screens look like on the window's picture: the light top rim of each button of the
// screen's dialog (224 x 44 buttons with their left edges at x 548), tinted at rest or under the pointer.
#include "XDisplay.h"

#include <cstdint>
#include <cstdlib>

namespace e2e {
namespace probes {

// The dialogs' buttons, 224 x 44 with their left edges at x 548, and their tops.
constexpr int kButtonLeft = 548, kButtonWidth = 224, kButtonHeight = 44;
constexpr int kFirst = 250, kSecond = 306, kThird = 362, kFourth = 418, kNotImplementedOk = 330, kCreditsBack = 470;

inline int Red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int Green(uint32_t p) { return (p >> 8) & 0xFF; }
inline int Blue(uint32_t p) { return p & 0xFF; }

inline bool Near(uint32_t p, int r, int g, int b, int tolerance)
{
    return std::abs(Red(p) - r) <= tolerance && std::abs(Green(p) - g) <= tolerance && std::abs(Blue(p) - b) <= tolerance;
}

// A button's light top rim, tinted at rest or under the pointer.
inline bool ButtonAt(const Picture& picture, int top)
{
    const uint32_t rim = picture.At(kButtonLeft + 20, top + 1);
    return Near(rim, 186, 189, 197, 14) || Near(rim, 232, 189, 108, 14);
}

inline bool MainMenu(const Picture& p)
{
    return ButtonAt(p, kFirst) && ButtonAt(p, kSecond) && ButtonAt(p, kThird) && ButtonAt(p, kFourth);
}
inline bool PlayerMode(const Picture& p)
{
    return ButtonAt(p, kFirst) && ButtonAt(p, kSecond) && !ButtonAt(p, kThird) && ButtonAt(p, kFourth);
}
inline bool NotImplemented(const Picture& p) { return ButtonAt(p, kNotImplementedOk) && !ButtonAt(p, kFirst); }
inline bool Credits(const Picture& p) { return ButtonAt(p, kCreditsBack) && !ButtonAt(p, kFirst); }
// A screen with none of the front-end sheet's buttons in the menus' column (the options, joining a server).
inline bool OtherScreen(const Picture& p)
{
    return !ButtonAt(p, kFirst) && !ButtonAt(p, kSecond) && !ButtonAt(p, kThird) && !ButtonAt(p, kFourth);
}

}  // namespace probes
}  // namespace e2e
