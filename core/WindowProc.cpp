/*
 * Routes window messages to the application through a table. The window procedure looks up the
 * message id, packs the arguments into one struct and calls the matching handler, which unpacks
 * coordinates or key codes for the application. Messages without a route go to the window's
 * default procedure, while input messages are swallowed when the application has its input
 * disabled.
 */
#include "core/WindowProc.h"

#include "core/Application.h"
#include "platform/window/Window.h"

namespace tessel {
namespace {

using platform::LParam;
using platform::MessageId;
using platform::MessageResult;
using platform::WParam;
namespace msg = platform::msg;
namespace mk = platform::mk;

struct MessageArgs {
    Application& app;
    platform::Window& window;
    WParam wParam;
    LParam lParam;

    // Two values share lParam: x or width in the low word, y or height in the high word. For a
    // size message, 0x01E00280 gives 640 by 480.
    int LowX() const { return static_cast<int>(platform::LowWord(lParam)); }
    int HighY() const { return static_cast<int>(platform::HighWord(lParam)); }
    int VirtualKey() const { return static_cast<int>(wParam); }
};

struct Cursor {
    int x = 0;
    int y = 0;
};

// Key messages carry no mouse position in lParam, so the handlers that need one ask the window.
Cursor CursorOf(const MessageArgs& args) {
    Cursor cursor;
    args.window.GetCursorPosition(cursor.x, cursor.y);
    return cursor;
}

MessageResult OnDestroy(const MessageArgs& args) {
    args.window.PostQuit(0);
    return 0;
}

MessageResult OnMove(const MessageArgs& args) {
    args.app.OnMove(args.LowX(), args.HighY());
    return 0;
}

MessageResult OnSize(const MessageArgs& args) {
    args.app.OnSize(args.LowX(), args.HighY());
    return 0;
}

MessageResult OnPaint(const MessageArgs& args) {
    args.app.OnPaint();
    return 0;
}

// A nonzero result reports the background as already erased, so it is not filled before painting.
MessageResult OnEraseBackground(const MessageArgs&) { return 1; }

MessageResult OnKeyDown(const MessageArgs& args) {
    // Other keys reach the application only as the characters they type.
    if (IsSpecialKey(args.wParam)) {
        const Cursor cursor = CursorOf(args);
        args.app.OnSpecialKeyDown(args.VirtualKey(), cursor.x, cursor.y);
    }
    return 0;
}

// Unlike key presses, releases of ordinary keys are passed on too, through a handler of their own.
MessageResult OnKeyUp(const MessageArgs& args) {
    const Cursor cursor = CursorOf(args);
    if (IsSpecialKey(args.wParam)) {
        args.app.OnSpecialKeyUp(args.VirtualKey(), cursor.x, cursor.y);
    } else {
        args.app.OnKeyUp(args.VirtualKey(), cursor.x, cursor.y);
    }
    return 0;
}

MessageResult OnChar(const MessageArgs& args) {
    const Cursor cursor = CursorOf(args);
    args.app.OnChar(static_cast<int>(args.wParam), cursor.y, cursor.x);
    return 0;
}

MessageResult OnSysKeyDown(const MessageArgs& args) {
    args.app.OnSysKeyDown(args.VirtualKey());
    return 0;
}

MessageResult OnMouseMove(const MessageArgs& args) {
    // With several buttons held, left wins over middle, middle over right.
    if (args.wParam & mk::kLButton) {
        args.app.OnMouseDrag(0, args.LowX(), args.HighY());
    } else if (args.wParam & mk::kMButton) {
        args.app.OnMouseDrag(1, args.LowX(), args.HighY());
    } else if (args.wParam & mk::kRButton) {
        args.app.OnMouseDrag(2, args.LowX(), args.HighY());
    } else {
        args.app.OnMouseMove(args.LowX(), args.HighY());
    }
    return 0;
}

// Button uses the same numbers as the drag calls: 0 left, 1 middle, 2 right. Each instantiation
// has the plain handler signature, so the table can hold its address.
template <int Button, bool Down>
MessageResult OnMouseButton(const MessageArgs& args) {
    args.app.OnMouseButton(Button, Down, args.LowX(), args.HighY(), static_cast<unsigned>(args.wParam));
    return 0;
}

struct Route {
    MessageId id;
    bool input;  // dropped while the application's input is disabled
    MessageResult (*handle)(const MessageArgs&);
};

constexpr Route kRoutes[] = {
    {msg::kDestroy, false, &OnDestroy},
    {msg::kMove, false, &OnMove},
    {msg::kSize, false, &OnSize},
    {msg::kPaint, false, &OnPaint},
    {msg::kEraseBackground, false, &OnEraseBackground},
    {msg::kKeyDown, true, &OnKeyDown},
    {msg::kKeyUp, true, &OnKeyUp},
    {msg::kChar, true, &OnChar},
    {msg::kSysKeyDown, true, &OnSysKeyDown},
    {msg::kMouseMove, true, &OnMouseMove},
    {msg::kLButtonDown, true, &OnMouseButton<0, true>},
    {msg::kLButtonUp, true, &OnMouseButton<0, false>},
    {msg::kMButtonDown, true, &OnMouseButton<1, true>},
    {msg::kMButtonUp, true, &OnMouseButton<1, false>},
    {msg::kRButtonDown, true, &OnMouseButton<2, true>},
    {msg::kRButtonUp, true, &OnMouseButton<2, false>},
};

// Null means that the message is not handled here and belongs to the default procedure.
const Route* FindRoute(MessageId id) {
    for (const Route& route : kRoutes) {
        if (route.id == id) return &route;
    }
    return nullptr;
}

}  // namespace

bool IsSpecialKey(WParam virtualKey) {
    using namespace platform::vk;
    // The range from kPrior to kDown covers the paging keys, end, home and the arrows in one test;
    // insert lies outside it and needs its own.
    return (virtualKey >= kF1 && virtualKey <= kF12) || (virtualKey >= kPrior && virtualKey <= kDown) ||
           virtualKey == kInsert;
}

MessageResult WindowProc(platform::Window* window, MessageId id, WParam wParam, LParam lParam) {
    Application* app = g_application;
    // Until the application holds its window (messages sent while the window is made), nothing reaches it.
    const Route* route = (app && app->GetWindow()) ? FindRoute(id) : nullptr;
    // Past this line app is known to be non-null, because a route is looked up only when the
    // application exists and holds its window.
    if (!route) return window->DefaultProcedure(id, wParam, lParam);
    // Disabled input is answered with 0 and does not reach the default procedure either; paint,
    // size, move and destroy still go through.
    if (route->input && !app->IsInputEnabled()) return 0;
    return route->handle(MessageArgs{*app, *window, wParam, lParam});
}

}  // namespace tessel
