#pragma once
// Picks the devices for the program's window: the desktop's keyboard and mouse when there is a
// system window, none (the null devices) when the program runs without one, as the server does headless.
#include "platform/input/InputDevices.h"

#include <memory>

namespace platform::input {

// nativeWindow: the window backend's own handle (an SDL_Window*), null when there is no system window.
std::unique_ptr<InputDevices> CreateSystemInputDevices(void* nativeWindow);

}  // namespace platform::input
