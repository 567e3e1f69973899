#pragma once
// One hidden SDL window with an OpenGL 3.3 core context for the whole program, a fresh device per test, and
// pixel probes with a small tolerance (never whole pictures).
#include "platform/gfx/Device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace effectsgl {

namespace gfx = platform::gfx;

constexpr uint32_t kWidth = 96, kHeight = 64;

inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance) {
            std::ostringstream text;
            text << std::hex << "pixel 0x" << actual << " is not near 0x" << expected;
            return ::testing::AssertionFailure() << text.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// SDL cannot be started again once quit, so the window lives for the whole test program.
class GLEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        s_window = SDL_CreateWindow("effects test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(s_window, nullptr) << SDL_GetError();
    }

    void TearDown() override
    {
        if (s_window)
            SDL_DestroyWindow(s_window);
        s_window = nullptr;
        SDL_Quit();
    }

    static SDL_Window* s_window;
};

inline SDL_Window* GLEnvironment::s_window = nullptr;
inline ::testing::Environment* const kGLEnvironment = ::testing::AddGlobalTestEnvironment(new GLEnvironment);

class GLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDL_Window* window = GLEnvironment::s_window;
        ASSERT_NE(window, nullptr);
        gfx::PresentParams params;
        params.width = kWidth;
        params.height = kHeight;
        std::string error;
        device = gfx::Device::Create(gfx::BackendKind::OpenGL, window, params, &error);
        ASSERT_TRUE(device) << error;
        ASSERT_EQ(device->BeginScene(), gfx::Result::Ok);
    }

    void ClearTo(uint32_t argb) { device->Clear(gfx::ClearFlag::Target, nullptr, 0, argb, 1.0f, 0); }

    gfx::Image ReadBack()
    {
        device->EndScene();
        gfx::Image image;
        EXPECT_EQ(device->ReadBackBuffer(image), gfx::Result::Ok);
        device->BeginScene();
        return image;
    }

    // A white texture, opaque.
    std::unique_ptr<gfx::Texture> WhiteTexture(uint32_t size)
    {
        gfx::Image image;
        image.format = gfx::Format::A8R8G8B8;
        gfx::ImageLevel level;
        level.width = level.height = size;
        level.data.assign(size * size * 4, 0xFF);
        image.levels.push_back(level);
        return device->CreateTextureFromImage(image, 1, gfx::Pool::Managed);
    }

    std::unique_ptr<gfx::Device> device;
};

}  // namespace effectsgl
