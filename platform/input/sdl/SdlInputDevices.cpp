/*
 * Feeds the event-fed devices from the window layer's raw events and passes cursor and mouse-mode
 * changes on to SDL. Open installs a listener that hands each event to HandleRawEvent, which turns
 * it into base-class calls; Close removes it. SDL calls for the cursor and mouse mode are made
 * only while the video subsystem is up.
 */
#include "platform/input/sdl/SdlInputDevices.h"

#include "platform/input/sdl/SdlScancodeTable.h"
#include "platform/window/RawInput.h"

#include <SDL.h>

namespace platform::input {
namespace {
// The cursor and mouse-mode calls need SDL's video subsystem; events can be handled without it (tests).
bool VideoIsUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

SdlInputDevices::SdlInputDevices(void* nativeWindow) : nativeWindow_(nativeWindow) {}

// The listener captures this, so it has to be removed before the object goes.
SdlInputDevices::~SdlInputDevices() { Close(); }

void SdlInputDevices::Open(std::size_t bufferSize) {
    EventFedDevices::Open(bufferSize);
    const SDL_Keymod locks = SDL_GetModState();
    // Locks may already be on before the first key event; later presses only toggle this starting
    // state.
    SetLockStates((locks & KMOD_CAPS) != 0, (locks & KMOD_NUM) != 0);
    if (VideoIsUp()) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        Motion(x, y, 0, 0);  // where the cursor is before it first moves
    }
    SetRawInputListener([this](const RawInputEvent& event) { HandleRawEvent(event); });
    listening_ = true;
}

void SdlInputDevices::Close() {
    if (listening_) {
        SetRawInputListener({});
        listening_ = false;
    }
    // Gives the desktop its cursor back even if the caller left the mouse exclusive.
    if (IsMouseExclusive() && VideoIsUp()) SDL_SetRelativeMouseMode(SDL_FALSE);
    EventFedDevices::Close();
}

void SdlInputDevices::HandleRawEvent(const RawInputEvent& event) {
    using Kind = RawInputEvent::Kind;
    switch (event.kind) {
        // A key without a PC code arrives as 0, which KeyDown ignores.
        case Kind::KeyDown: KeyDown(PcScanCodeFromSdl(event.sdlScancode), event.repeat); break;
        case Kind::KeyUp: KeyUp(PcScanCodeFromSdl(event.sdlScancode)); break;
        case Kind::MouseButtonDown:
            // Moves the cursor to the click first; the zero deltas add no motion.
            Motion(event.x, event.y, 0, 0);
            ButtonDown(event.button);
            break;
        case Kind::MouseButtonUp:
            Motion(event.x, event.y, 0, 0);
            ButtonUp(event.button);
            break;
        case Kind::MouseMotion: Motion(event.x, event.y, event.dx, event.dy); break;
        case Kind::MouseWheel: Wheel(event.wheel); break;
        case Kind::FocusLost: FocusLost(); break;
    }
}

void SdlInputDevices::OnCursorMoved(int x, int y) {
    if (!VideoIsUp()) return;
    SDL_Window* window = static_cast<SDL_Window*>(nativeWindow_);
    if (window == nullptr) window = SDL_GetMouseFocus();
    if (window != nullptr) SDL_WarpMouseInWindow(window, x, y);
}

void SdlInputDevices::OnMouseModeChanged(bool exclusive) {
    // Video drivers without relative motion refuse this; the mouse then simply stays shared.
    if (VideoIsUp()) SDL_SetRelativeMouseMode(exclusive ? SDL_TRUE : SDL_FALSE);
}

}  // namespace platform::input
