/*
 * Implements the Window interface on one SDL window, kept as a raw pointer beside flags for video
 * start-up and a close request. SDL types appear here only behind pointers and references, so
 * includers need no SDL headers.
 */
#pragma once
// The window backend over SDL2: an OpenGL-capable window whose events become window messages and raw input.
#include "platform/window/Window.h"

struct SDL_Window;
// Must be declared as a union, as SDL does, or the two declarations would conflict.
union SDL_Event;

namespace platform {

class SdlWindow : public Window {
public:
    SdlWindow() = default;
    ~SdlWindow() override;
    // A copy would share the same raw m_window pointer, leaving two objects for one window.
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void Show() override;
    void GetCursorPosition(int& x, int& y) const override;
    void SetCursorPosition(int x, int y) override;
    void GetScreenPosition(int& x, int& y) const override;
    // This is the SDL_Window pointer, not the operating system's own handle, and it is null while
    // m_window is unset.
    void* NativeHandle() const override { return m_window; }

protected:
    bool CreateSystemWindow(const WindowDesc& desc) override;
    void PumpSystemEvents() override;

private:
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_Event& event);
    void TranslateKey(const SDL_Event& event, bool down);
    void TranslateText(const char* utf8);
    void TranslateMouseButton(const SDL_Event& event, bool down);
    void TranslateMouseMotion(const SDL_Event& event);
    void TranslateMouseWheel(const SDL_Event& event);
    void RequestClose();
    WParam MouseKeyFlags(std::uint32_t sdlButtons) const;

    SDL_Window* m_window = nullptr;
    bool m_videoStarted = false;
    bool m_closeRequested = false;
};

}  // namespace platform
