#pragma once
// The window-and-loop base of both programs' applications. Run makes the window and the renderer, runs Init,
// then loops (frame time, at most one window message, Frame) until the quit message, and ends with Shutdown.
// The window procedure hands the window's messages to the virtual handlers below.
#include "core/IApplication.h"
#include "core/Math/ColorRGB.h"
#include "core/Timer.h"

#include <memory>

namespace platform {
class Window;
}

namespace tessel {

class CommandLine;
class Renderer;

class Application : public IApplication {
public:
    Application(const char* title, int x, int y, int width, int height, const ColorRGB* clearColour,
                bool startFullscreen);
    ~Application() override;

    // Runs the program: -1 when PreCreate refuses, 0 after an orderly quit, non-zero when start-up fails.
    virtual int Run(int argc, char** argv);
    virtual bool PreCreate();
    virtual bool Init();
    virtual void Shutdown();
    virtual void OnMove(int x, int y);
    virtual void OnSize(int width, int height);
    virtual void OnPaint();
    virtual void Frame();
    // The character comes first, then y, then x.
    virtual bool OnChar(int character, int y, int x);
    virtual bool OnKeyUp(int virtualKey, int x, int y);
    virtual bool OnSpecialKeyDown(int virtualKey, int x, int y);
    virtual bool OnSysKeyDown(int virtualKey);
    virtual bool OnSpecialKeyUp(int virtualKey, int x, int y);
    virtual bool OnMouseButton(int button, bool down, int x, int y, unsigned keyFlags);
    virtual bool OnMouseDrag(int button, int x, int y);
    virtual bool OnMouseMove(int x, int y);

    // Asks the window to close: its destruction message ends the loop.
    void Quit();

    void SetCommandLine(CommandLine* commandLine);
    CommandLine* GetCommandLine() const { return commandLine; }
    platform::Window* GetWindow() const { return window.get(); }
    Renderer* GetRenderer() const { return renderer; }
    bool IsInputEnabled() const { return inputEnabled; }
    void SetInputEnabled(bool enabled) { inputEnabled = enabled; }
    float GetFrameSeconds() const { return frameSeconds; }
    const char* GetTitle() const { return title; }
    int GetX() const { return x; }
    int GetY() const { return y; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    bool StartsFullscreen() const { return startFullscreen; }

protected:
    CommandLine* commandLine = nullptr;
    const char* title;
    int x;
    int y;
    int width;
    int height;
    ColorRGB clearColour;
    std::unique_ptr<platform::Window> window;
    Renderer* renderer = nullptr;
    Timer frameTimer;
    float frameSeconds = 0.0f;
    bool inputEnabled = true;
    bool startFullscreen;

private:
    bool CreateMainWindow();
    void RunLoop();
};

// The one application of the program, set by its creator and never deleted.
extern Application* g_application;

}  // namespace tessel
