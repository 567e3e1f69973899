/*
 * Runs the program from window creation to shutdown, with virtual-style hooks that do little by
 * default. Run creates the window, then the renderer that draws into it, then calls Init, and only
 * after that shows the window and enters the loop. The loop alternates window messages with frames
 * until a quit message arrives. A failure after PreCreate goes through Shutdown.
 */
#include "core/Application.h"

#include "core/CommandLine.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/WindowProc.h"
#include "platform/window/Window.h"

#include <cstdio>

namespace tessel {

Application* g_application = nullptr;

namespace {
// Returned by Run when the program could not start; an orderly quit returns 0.
constexpr int kStartupFailed = 1;
}  // namespace

// Keeps the title pointer without copying the text, so the string must outlive the application. A
// null clearColour selects the default ColorRGB.
Application::Application(const char* title, int x, int y, int width, int height, const ColorRGB* clearColour,
                         bool startFullscreen)
    : title(title), x(x), y(y), width(width), height(height), clearColour(clearColour ? *clearColour : ColorRGB()),
      startFullscreen(startFullscreen) {}

Application::~Application() = default;

int Application::Run(int argc, char** argv) {
    if (!PreCreate()) return -1;
    if (!CreateMainWindow()) {
        std::fprintf(stderr, "%s: the window could not be created\n", title);
        Shutdown();
        return kStartupFailed;
    }
    renderer = new DXRenderer(window.get(), width, height, false);
    renderer->SetClearColor(clearColour);
    if (!Init()) {
        std::fprintf(stderr, "%s: start-up failed\n", title);
        Shutdown();
        return kStartupFailed;
    }
    window->Show();
    // Restarts the timer so that start-up time is not counted in the first frame.
    frameTimer.Reset();
    RunLoop();
    Shutdown();
    return 0;
}

bool Application::CreateMainWindow() {
    std::unique_ptr<platform::Window> created = platform::CreatePlatformWindow();
    platform::WindowDesc desc;
    desc.title = title ? title : "";
    desc.x = x;
    desc.y = y;
    desc.width = width;
    desc.height = height;
    // The application has no window until creation returns, so what the window sends meanwhile goes nowhere.
    if (!created->Create(desc, &WindowProc)) return false;
    // Stored only on success; a failed window is destroyed on return and the member stays as it
    // was.
    window = std::move(created);
    return true;
}

void Application::RunLoop() {
    for (;;) {
        frameSeconds = static_cast<float>(frameTimer.GetElapsedSeconds());
        frameTimer.Reset();
        platform::Message message;
        // Takes at most one message per pass, so a full queue cannot hold up frames: five waiting
        // messages are spread over five frames. Quit leaves before another Frame.
        if (window->PeekMessage(message)) {
            if (message.id == platform::msg::kQuit) break;
            window->Dispatch(message);
        }
        Frame();
    }
}

bool Application::PreCreate() { return true; }

bool Application::Init() { return true; }

// Clears both pointers after deleting, so a repeated call does not free them twice.
void Application::Shutdown() {
    delete commandLine;
    commandLine = nullptr;
    delete renderer;
    renderer = nullptr;
}

void Application::OnMove(int newX, int newY) {
    x = newX;
    y = newY;
}

void Application::OnSize(int newWidth, int newHeight) {
    // A zero or negative size is ignored: after 800 x 600, a report of 0 x 0 leaves 800 x 600.
    if (newWidth > 0 && newHeight > 0) {
        width = newWidth;
        height = newHeight;
    }
}

void Application::OnPaint() {}

void Application::Frame() {}

bool Application::OnChar(int character, int, int) {
    // 27 is Escape.
    if (character != 27) return false;
    Quit();
    return true;
}

bool Application::OnKeyUp(int, int, int) { return false; }

bool Application::OnSpecialKeyDown(int, int, int) { return false; }

bool Application::OnSysKeyDown(int) { return false; }

bool Application::OnSpecialKeyUp(int, int, int) { return false; }

bool Application::OnMouseButton(int, bool, int, int, unsigned) { return false; }

bool Application::OnMouseDrag(int, int, int) { return false; }

bool Application::OnMouseMove(int, int) { return false; }

// Only posts a message, so the current frame still finishes; RunLoop ends when kQuit arrives.
void Application::Quit() {
    if (window) window->Post(platform::msg::kDestroy, 0, 0);
}

void Application::SetCommandLine(CommandLine* line) {
    delete commandLine;
    commandLine = line;
}

}  // namespace tessel
