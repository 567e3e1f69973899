#pragma once
// A top-level window and its message queue.
// The backend turns system events into messages in the window's own queue; the application removes them one at a
// time and dispatches each to its window procedure. As on a desktop, window messages (quit, close, size, ...) are
// taken before queued keyboard and mouse input, and the queue holds at most one pending mouse move, so however fast
// the input comes, a close request or a quit never waits behind it. Messages the system sends while the window is
// being made go to the procedure at once, as they would on a desktop that calls the procedure from inside window
// creation.
#include "platform/window/Message.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Window;

using WindowProcedure = MessageResult (*)(Window* window, MessageId id, WParam wParam, LParam lParam);

struct WindowDesc {
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;   // client area
    int height = 0;  // client area
};

class Window {
public:
    virtual ~Window();

    // Makes the window (hidden) with the given client area; `procedure` receives every dispatched message.
    bool Create(const WindowDesc& desc, WindowProcedure procedure);
    virtual void Show() = 0;

    // Appends a message to the queue; a mouse move replaces the one still pending.
    void Post(MessageId id, WParam wParam = 0, LParam lParam = 0);
    // Appends the quit message carrying the exit code.
    void PostQuit(int exitCode);
    // Drains the system's pending events into the queue, then removes the oldest window message into `out`, or the
    // oldest input message when no window message waits. A caught SIGINT or SIGTERM arrives as a quit message.
    // False when the queue is empty.
    bool PeekMessage(Message& out);
    // Hands a message to the window procedure.
    MessageResult Dispatch(const Message& message);
    // What a window does with a message its procedure passes on: a close request destroys the window
    // (WM_DESTROY is posted); anything else is answered with 0.
    virtual MessageResult DefaultProcedure(MessageId id, WParam wParam, LParam lParam);

    // Cursor position in client-area pixels.
    virtual void GetCursorPosition(int& x, int& y) const = 0;
    virtual void SetCursorPosition(int x, int y) = 0;
    // Position of the client area's top-left corner on the screen.
    virtual void GetScreenPosition(int& x, int& y) const = 0;

    // The backend's own window object (an SDL_Window* for the SDL backend, null for the null backend);
    // the graphics layer makes its context on it.
    virtual void* NativeHandle() const = 0;
    const WindowDesc& Desc() const { return m_desc; }
    std::size_t QueuedMessageCount() const { return m_windowMessages.size() + m_inputMessages.size(); }

protected:
    // Makes the system window; false when that fails.
    virtual bool CreateSystemWindow(const WindowDesc& desc) = 0;
    // Moves the system's pending events into the queue (and hands input events to the raw input listener).
    virtual void PumpSystemEvents() = 0;
    // Calls the procedure at once, as the system does during creation.
    MessageResult Send(MessageId id, WParam wParam, LParam lParam);

private:
    WindowDesc m_desc;
    WindowProcedure m_procedure = nullptr;
    std::deque<Message> m_windowMessages;
    std::deque<Message> m_inputMessages;  // keyboard and mouse, in the order they happened
};

// Makes the window of the backend this environment asks for: SDL when SDL_VIDEODRIVER names a driver or a display
// exists, else the null backend (no window at all), as on a headless server.
std::unique_ptr<Window> CreatePlatformWindow();

using WindowFactory = std::function<std::unique_ptr<Window>()>;
// Replaces the backend choice (tests hand in a scripted null window); an empty function restores it.
void SetWindowFactory(WindowFactory factory);

}  // namespace platform
