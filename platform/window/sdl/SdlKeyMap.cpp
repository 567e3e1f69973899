/*
 * Turns SDL key codes, which follow the keyboard layout, into the numbers key and character
 * messages carry. Consecutive runs of codes are shifted by arithmetic, the rest looked up in a
 * table. SdlWindow::TranslateKey asks for the virtual key first, then for a control character only
 * on a press that is not a system key.
 */
#include "platform/window/sdl/SdlKeyMap.h"

namespace platform {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    WParam virtualKey;
};

// Left and right modifiers share one virtual key, as do both Enter keys, so messages cannot tell
// them apart by wParam.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, vk::kBack},     {SDLK_TAB, vk::kTab},          {SDLK_RETURN, vk::kReturn},
    {SDLK_KP_ENTER, vk::kReturn},    {SDLK_LSHIFT, vk::kShift},     {SDLK_RSHIFT, vk::kShift},
    {SDLK_LCTRL, vk::kControl},      {SDLK_RCTRL, vk::kControl},    {SDLK_LALT, vk::kMenu},
    {SDLK_RALT, vk::kMenu},          {SDLK_PAUSE, vk::kPause},      {SDLK_CAPSLOCK, vk::kCapital},
    {SDLK_ESCAPE, vk::kEscape},      {SDLK_SPACE, vk::kSpace},      {SDLK_PAGEUP, vk::kPrior},
    {SDLK_PAGEDOWN, vk::kNext},      {SDLK_END, vk::kEnd},          {SDLK_HOME, vk::kHome},
    {SDLK_LEFT, vk::kLeft},          {SDLK_UP, vk::kUp},            {SDLK_RIGHT, vk::kRight},
    {SDLK_DOWN, vk::kDown},          {SDLK_INSERT, vk::kInsert},    {SDLK_DELETE, vk::kDelete},
    {SDLK_KP_MULTIPLY, vk::kMultiply}, {SDLK_KP_PLUS, vk::kAdd},    {SDLK_KP_MINUS, vk::kSubtract},
    {SDLK_KP_PERIOD, vk::kDecimal},  {SDLK_KP_DIVIDE, vk::kDivide}, {SDLK_SEMICOLON, vk::kOem1},
    {SDLK_EQUALS, vk::kOemPlus},     {SDLK_COMMA, vk::kOemComma},   {SDLK_MINUS, vk::kOemMinus},
    {SDLK_PERIOD, vk::kOemPeriod},   {SDLK_SLASH, vk::kOem2},       {SDLK_BACKQUOTE, vk::kOem3},
    {SDLK_LEFTBRACKET, vk::kOem4},   {SDLK_BACKSLASH, vk::kOem5},   {SDLK_RIGHTBRACKET, vk::kOem6},
    {SDLK_QUOTE, vk::kOem7},
};

}  // namespace

WParam VirtualKeyFromSdl(const SDL_Keysym& key) {
    const SDL_Keycode code = key.sym;
    // SDL's letter codes are lower-case ASCII: SDLK_c is 2 past SDLK_a, giving 0x43, 'C'.
    if (code >= SDLK_a && code <= SDLK_z) return vk::kA + static_cast<WParam>(code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return vk::k0 + static_cast<WParam>(code - SDLK_0);
    if (code >= SDLK_F1 && code <= SDLK_F12) return vk::kF1 + static_cast<WParam>(code - SDLK_F1);
    // SDL numbers keypad 0 after keypad 9, so it needs its own test below. Keypad 5 gives 0x60 + 1
    // + 4 = 0x65.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return vk::kNumpad0 + 1 + static_cast<WParam>(code - SDLK_KP_1);
    if (code == SDLK_KP_0) return vk::kNumpad0;
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.sdl == code) return pair.virtualKey;
    }
    // On 0 TranslateKey posts no key message, though the raw input event has already gone out.
    return 0;
}

int ControlCharacterFromSdl(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_ESCAPE: return 27;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        default: return 0;
    }
}

}  // namespace platform
