/*
 * Chooses the input devices by whether a window handle exists; the caller owns the result and
 * still has to open it.
 */
#include "platform/input/SystemInputDevices.h"

#include "platform/input/null/NullInputDevices.h"
#include "platform/input/sdl/SdlInputDevices.h"

namespace platform::input {

std::unique_ptr<InputDevices> CreateSystemInputDevices(void* nativeWindow) {
    if (nativeWindow == nullptr) return std::make_unique<NullInputDevices>();
    return std::make_unique<SdlInputDevices>(nativeWindow);
}

}  // namespace platform::input
