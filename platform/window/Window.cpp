#include "platform/window/Window.h"

#include "platform/process.h"
#include "platform/window/null/NullWindow.h"
#include "platform/window/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

WindowFactory& Factory() {
    static WindowFactory factory;
    return factory;
}

bool IsInputMessage(MessageId id) {
    return (id >= msg::kKeyDown && id <= msg::kSysChar) || (id >= msg::kMouseMove && id <= msg::kMouseWheel);
}

bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

Window::~Window() = default;

bool Window::Create(const WindowDesc& desc, WindowProcedure procedure) {
    m_desc = desc;
    m_procedure = procedure;
    if (!CreateSystemWindow(desc)) return false;
    // The procedure sees these before the creator has the window, as with a desktop window's creation.
    Send(msg::kCreate, 0, 0);
    Send(msg::kSize, 0, MakeLParam(desc.width, desc.height));
    Send(msg::kMove, 0, MakeLParam(desc.x, desc.y));
    return true;
}

void Window::Post(MessageId id, WParam wParam, LParam lParam) {
    if (!IsInputMessage(id)) {
        m_windowMessages.push_back(Message{id, wParam, lParam});
        return;
    }
    // A pending move with the same button and modifier flags goes, and the newer one joins the back, so it stays
    // behind any button or key that came between them (those carry their own position). Moves whose flags differ
    // are kept: a drag and a plain move reach different handlers.
    if (id == msg::kMouseMove) {
        auto pending = std::find_if(m_inputMessages.begin(), m_inputMessages.end(), [wParam](const Message& queued) {
            return queued.id == msg::kMouseMove && queued.wParam == wParam;
        });
        if (pending != m_inputMessages.end()) m_inputMessages.erase(pending);
    }
    m_inputMessages.push_back(Message{id, wParam, lParam});
}

void Window::PostQuit(int exitCode) { Post(msg::kQuit, static_cast<WParam>(exitCode), 0); }

bool Window::PeekMessage(Message& out) {
    PumpSystemEvents();
    if (TakeTerminationRequest()) PostQuit(0);
    std::deque<Message>& queue = m_windowMessages.empty() ? m_inputMessages : m_windowMessages;
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

MessageResult Window::Dispatch(const Message& message) { return Send(message.id, message.wParam, message.lParam); }

MessageResult Window::Send(MessageId id, WParam wParam, LParam lParam) {
    if (!m_procedure) return DefaultProcedure(id, wParam, lParam);
    return m_procedure(this, id, wParam, lParam);
}

MessageResult Window::DefaultProcedure(MessageId id, WParam, LParam) {
    if (id == msg::kClose) Post(msg::kDestroy, 0, 0);
    return 0;
}

std::unique_ptr<Window> CreatePlatformWindow() {
    if (Factory()) return Factory()();
    const bool wantsSdl = HasEnvironment("SDL_VIDEODRIVER") || HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY");
    if (wantsSdl) return std::make_unique<SdlWindow>();
    return std::make_unique<NullWindow>();
}

void SetWindowFactory(WindowFactory factory) { Factory() = std::move(factory); }

}  // namespace platform
