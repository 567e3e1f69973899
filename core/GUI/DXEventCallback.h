#pragma once
// The handler every control calls with its events: (sender, event code, a, b). Empty by default; a control
// raises nothing while its callback is empty. Handlers tell senders apart by the sender's id.
#include <functional>

namespace tessel {

class DXControl;

using DXEventCallback = std::function<void(DXControl* sender, int event, int a, int b)>;

// The event codes. Codes 1, 2 and 12 to 14 are never raised.
enum DXEvent : int {
    EVENT_CLICKED = 0,        // a left or right press over the control (a slider: over its bar)
    EVENT_PRESSED = 3,        // right after EVENT_CLICKED, or DXControl::Press
    EVENT_RELEASED = 4,       // a left press outside the control, or DXControl::Release
    EVENT_MOUSE_ENTER = 5,
    EVENT_MOUSE_LEAVE = 6,
    EVENT_RADIO_CHANGED = 7,  // a radio button was selected or unselected
    EVENT_CHECK_CHANGED = 8,  // a check box was checked or unchecked
    EVENT_SCROLL_UP = 9,
    EVENT_SCROLL_DOWN = 10,
    EVENT_SCROLL_TRACK = 11,
    EVENT_SLIDER_DRAG = 15,
    EVENT_LIST_SELECT = 16,
    EVENT_CHAR_TYPED = 17,    // a = the printable character offered to an edit box
    EVENT_EDIT_KEY = 18,      // a = the character typed this update (0 for none, 13 for Enter)
};

}  // namespace tessel
