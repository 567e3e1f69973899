#pragma once
// The window procedure of the application's window: hands each message to the application's handler.
#include "platform/window/Message.h"

namespace platform {
class Window;
}

namespace tessel {

// F1 to F12, page up and down, end, home, the arrows and insert reach the special-key handlers.
bool IsSpecialKey(platform::WParam virtualKey);

platform::MessageResult WindowProc(platform::Window* window, platform::MessageId id, platform::WParam wParam,
                                   platform::LParam lParam);

}  // namespace tessel
