#pragma once
// The desktop's keyboard and mouse, read from the events the window layer drains from SDL.
// The keyboard is shared with other programs; the exclusive mouse is SDL's relative mouse mode
// (system cursor hidden, motion unbounded, positions still reported inside the window).
#include "platform/input/EventFedDevices.h"

namespace platform {
struct RawInputEvent;
}

namespace platform::input {

class SdlInputDevices : public EventFedDevices {
public:
    // nativeWindow: the SDL_Window* the cursor moves in (null: the window that has the mouse).
    explicit SdlInputDevices(void* nativeWindow);
    ~SdlInputDevices() override;

    // Opening takes the window layer's raw input events; closing gives them back.
    void Open(std::size_t bufferSize) override;
    void Close() override;

    // One drained event: SDL scan codes become PC scan codes here.
    void HandleRawEvent(const RawInputEvent& event);

protected:
    void OnCursorMoved(int x, int y) override;
    void OnMouseModeChanged(bool exclusive) override;

private:
    void* nativeWindow_;
    bool listening_ = false;
};

}  // namespace platform::input
