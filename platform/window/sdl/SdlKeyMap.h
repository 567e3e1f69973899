#pragma once
// Virtual-key numbers and typed characters for SDL's key events.
#include "platform/window/Message.h"

#include <SDL.h>

namespace platform {

// The virtual key of a key event; 0 for a key that has none.
WParam VirtualKeyFromSdl(const SDL_Keysym& key);
// The character a key types by itself though SDL reports no text for it (Esc, Enter, Backspace, Tab); 0 otherwise.
int ControlCharacterFromSdl(const SDL_Keysym& key);

}  // namespace platform
