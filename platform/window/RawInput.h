#pragma once
// Keyboard and mouse events as the window layer drains them from the system each turn.
// The input layer (platform/input) registers one listener and builds its per-frame device state from them.
#include <cstdint>
#include <functional>

namespace platform {

struct RawInputEvent {
    enum class Kind : std::uint8_t { KeyDown, KeyUp, MouseButtonDown, MouseButtonUp, MouseMotion, MouseWheel, FocusLost };
    Kind kind = Kind::KeyDown;
    int sdlScancode = 0;  // the backend's own scan code; platform/input translates it to a PC scan code
    int button = 0;       // 0 left, 1 right, 2 middle (DirectInput button order)
    int x = 0, y = 0;     // cursor position in client-area pixels
    int dx = 0, dy = 0;   // relative motion
    int wheel = 0;        // notches, positive away from the user
    bool repeat = false;  // key auto-repeat
};

using RawInputListener = std::function<void(const RawInputEvent&)>;

// Sets (or clears, with an empty function) the one listener every drained input event goes to.
void SetRawInputListener(RawInputListener listener);
// Called by window backends for every input event they drain.
void DispatchRawInput(const RawInputEvent& event);

}  // namespace platform
