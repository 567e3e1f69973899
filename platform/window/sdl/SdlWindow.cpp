#include "platform/window/sdl/SdlWindow.h"

#include "platform/window/RawInput.h"
#include "platform/window/sdl/SdlKeyMap.h"

#include <SDL.h>

#include <cstdio>

namespace platform {
namespace {

void SetOpenGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Input buttons in DirectInput order: 0 left, 1 right, 2 middle; -1 for the others.
int RawButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Key message lParam: repeat count 1, scan code in bits 16-23, Alt in bit 29, previous state in 30, release in 31.
LParam KeyLParam(const SDL_KeyboardEvent& key, bool down) {
    std::uint32_t bits = 1u | ((static_cast<std::uint32_t>(key.keysym.scancode) & 0xFFu) << 16);
    if (key.keysym.mod & KMOD_ALT) bits |= 1u << 29;
    if (!down || key.repeat) bits |= 1u << 30;
    if (!down) bits |= 1u << 31;
    return static_cast<LParam>(bits);
}

// Decodes one UTF-8 sequence; returns the code point and advances `text`.
unsigned NextCodePoint(const char*& text) {
    const auto lead = static_cast<unsigned char>(*text++);
    if (lead < 0x80) return lead;
    int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    unsigned code = lead & (0x3Fu >> continuation);
    while (continuation-- > 0 && (static_cast<unsigned char>(*text) & 0xC0) == 0x80) {
        code = (code << 6) | (static_cast<unsigned char>(*text++) & 0x3Fu);
    }
    return code;
}

}  // namespace

SdlWindow::~SdlWindow() {
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::CreateSystemWindow(const WindowDesc& desc) {
    // The process's own SIGINT and SIGTERM handling turns signals into a quit; SDL must not take them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Cannot start the SDL video system: %s\n", SDL_GetError());
        return false;
    }
    m_videoStarted = true;
    SetOpenGlAttributes();
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    m_window = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, desc.width, desc.height, flags | SDL_WINDOW_OPENGL);
    if (!m_window) {
        // A video driver without OpenGL (SDL's dummy driver) still gets a window; drawing is then the null device's.
        std::fprintf(stderr, "Cannot create an OpenGL window (%s); trying without OpenGL\n", SDL_GetError());
        m_window = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, desc.width, desc.height, flags);
    }
    if (!m_window) {
        std::fprintf(stderr, "Cannot create the window \"%s\": %s\n", desc.title.c_str(), SDL_GetError());
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void SdlWindow::Show() {
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void SdlWindow::PumpSystemEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
}

void SdlWindow::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: RequestClose(); break;
        case SDL_WINDOWEVENT: TranslateWindowEvent(event); break;
        case SDL_KEYDOWN: TranslateKey(event, true); break;
        case SDL_KEYUP: TranslateKey(event, false); break;
        case SDL_TEXTINPUT: TranslateText(event.text.text); break;
        case SDL_MOUSEBUTTONDOWN: TranslateMouseButton(event, true); break;
        case SDL_MOUSEBUTTONUP: TranslateMouseButton(event, false); break;
        case SDL_MOUSEMOTION: TranslateMouseMotion(event); break;
        case SDL_MOUSEWHEEL: TranslateMouseWheel(event); break;
        default: break;
    }
}

void SdlWindow::TranslateWindowEvent(const SDL_Event& event) {
    const SDL_WindowEvent& window = event.window;
    switch (window.event) {
        case SDL_WINDOWEVENT_MOVED: Post(msg::kMove, 0, MakeLParam(window.data1, window.data2)); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: Post(msg::kSize, 0, MakeLParam(window.data1, window.data2)); break;
        case SDL_WINDOWEVENT_EXPOSED: Post(msg::kPaint); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Post(msg::kSetFocus); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            RawInputEvent raw;
            raw.kind = RawInputEvent::Kind::FocusLost;
            DispatchRawInput(raw);
            Post(msg::kKillFocus);
            break;
        }
        case SDL_WINDOWEVENT_CLOSE: RequestClose(); break;
        default: break;
    }
}

void SdlWindow::RequestClose() {
    // The window's close and the last-window quit arrive together; one close request is enough.
    if (m_closeRequested) return;
    m_closeRequested = true;
    Post(msg::kClose);
}

void SdlWindow::TranslateKey(const SDL_Event& event, bool down) {
    const SDL_KeyboardEvent& key = event.key;
    RawInputEvent raw;
    raw.kind = down ? RawInputEvent::Kind::KeyDown : RawInputEvent::Kind::KeyUp;
    raw.sdlScancode = static_cast<int>(key.keysym.scancode);
    raw.repeat = key.repeat != 0;
    GetCursorPosition(raw.x, raw.y);
    DispatchRawInput(raw);

    const WParam virtualKey = VirtualKeyFromSdl(key.keysym);
    if (virtualKey == 0) return;
    // Keys held with Alt, Alt itself and F10 are system keys.
    const bool system = (key.keysym.mod & KMOD_ALT) || virtualKey == vk::kMenu || virtualKey == vk::kF10;
    const MessageId id = system ? (down ? msg::kSysKeyDown : msg::kSysKeyUp) : (down ? msg::kKeyDown : msg::kKeyUp);
    Post(id, virtualKey, KeyLParam(key, down));
    // Keys that type a control character get their character message here; SDL's text input has none for them.
    const int character = down && !system ? ControlCharacterFromSdl(key.keysym) : 0;
    if (character != 0) Post(msg::kChar, static_cast<WParam>(character), KeyLParam(key, down));
}

void SdlWindow::TranslateText(const char* utf8) {
    const MessageId id = (SDL_GetModState() & KMOD_ALT) ? msg::kSysChar : msg::kChar;
    while (*utf8) {
        const unsigned code = NextCodePoint(utf8);
        if (code != 0) Post(id, static_cast<WParam>(code), 1);
    }
}

// `buttons` is the SDL button mask as it was when the event happened: SDL's current state may already
// include later events of the same batch (a press, a move and a release read in one pump).
WParam SdlWindow::MouseKeyFlags(Uint32 buttons) const {
    const SDL_Keymod modifiers = SDL_GetModState();
    WParam flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= mk::kLButton;
    if (buttons & SDL_BUTTON_RMASK) flags |= mk::kRButton;
    if (buttons & SDL_BUTTON_MMASK) flags |= mk::kMButton;
    if (modifiers & KMOD_SHIFT) flags |= mk::kShift;
    if (modifiers & KMOD_CTRL) flags |= mk::kControl;
    return flags;
}

void SdlWindow::TranslateMouseButton(const SDL_Event& event, bool down) {
    const SDL_MouseButtonEvent& button = event.button;
    const int index = RawButton(button.button);
    if (index < 0) return;
    RawInputEvent raw;
    raw.kind = down ? RawInputEvent::Kind::MouseButtonDown : RawInputEvent::Kind::MouseButtonUp;
    raw.button = index;
    raw.x = button.x;
    raw.y = button.y;
    DispatchRawInput(raw);

    static constexpr MessageId kDown[] = {msg::kLButtonDown, msg::kRButtonDown, msg::kMButtonDown};
    static constexpr MessageId kUp[] = {msg::kLButtonUp, msg::kRButtonUp, msg::kMButtonUp};
    // A press carries its own button, a release no longer does, whatever SDL holds for the batch's end.
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    buttons = down ? buttons | SDL_BUTTON(button.button) : buttons & ~SDL_BUTTON(button.button);
    Post(down ? kDown[index] : kUp[index], MouseKeyFlags(buttons), MakeLParam(button.x, button.y));
}

void SdlWindow::TranslateMouseMotion(const SDL_Event& event) {
    const SDL_MouseMotionEvent& motion = event.motion;
    RawInputEvent raw;
    raw.kind = RawInputEvent::Kind::MouseMotion;
    raw.x = motion.x;
    raw.y = motion.y;
    raw.dx = motion.xrel;
    raw.dy = motion.yrel;
    DispatchRawInput(raw);
    Post(msg::kMouseMove, MouseKeyFlags(motion.state), MakeLParam(motion.x, motion.y));
}

void SdlWindow::TranslateMouseWheel(const SDL_Event& event) {
    const SDL_MouseWheelEvent& wheel = event.wheel;
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (notches == 0) return;
    RawInputEvent raw;
    raw.kind = RawInputEvent::Kind::MouseWheel;
    raw.wheel = notches;
    GetCursorPosition(raw.x, raw.y);
    DispatchRawInput(raw);
    int screenX = 0, screenY = 0;
    SDL_GetGlobalMouseState(&screenX, &screenY);
    const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(notches * 120));
    Post(msg::kMouseWheel, (static_cast<WParam>(delta) << 16) | MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)),
         MakeLParam(screenX, screenY));
}

void SdlWindow::GetCursorPosition(int& x, int& y) const {
    int screenX = 0, screenY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&screenX, &screenY);
    GetScreenPosition(windowX, windowY);
    x = screenX - windowX;
    y = screenY - windowY;
}

void SdlWindow::SetCursorPosition(int x, int y) {
    if (m_window) SDL_WarpMouseInWindow(m_window, x, y);
}

void SdlWindow::GetScreenPosition(int& x, int& y) const {
    x = 0;
    y = 0;
    if (m_window) SDL_GetWindowPosition(m_window, &x, &y);
}

}  // namespace platform
