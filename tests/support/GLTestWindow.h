#pragma once
// The hidden SDL window with an OpenGL 3.3 core context that a gl test program draws into. SDL cannot be started
// again once quit, so the window is made once and kept until the process ends. Under Xvfb it uses SDL's x11
// driver; with no display, SDL's offscreen EGL driver.
#include <SDL.h>

#include <cstdlib>
#include <string>

namespace testsupport {

// The window, made on the first call with the given client size; null (with `error` set) when it cannot be made.
inline SDL_Window* SharedGLTestWindow(int width, int height, std::string* error = nullptr)
{
    static SDL_Window* window = nullptr;
    if (window)
        return window;
    const char* display = std::getenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("gl test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window && error)
        *error = SDL_GetError();
    return window;
}

}  // namespace testsupport
