#pragma once
// One hidden SDL window with an OpenGL 3.3 core context for the whole program, a fresh device per test, and
// pixel probes with a small tolerance (never whole pictures).
#include "platform/gfx/Device.h"
#include "support/GLTestWindow.h"
#include "support/PixelProbe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace effectsgl {

namespace gfx = platform::gfx;

constexpr uint32_t kWidth = 96, kHeight = 64;

using testsupport::Near;

// SDL cannot be started again once quit, so the window lives for the whole test program.
class GLEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string error;
        s_window = testsupport::SharedGLTestWindow(kWidth, kHeight, &error);
        ASSERT_NE(s_window, nullptr) << error;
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

    // A quad of pre-transformed corners over the pixels left..right-1, top..bottom-1, its texture coordinates
    // running 0..1 across it.
    void DrawScreenQuad(float left, float top, float right, float bottom)
    {
        struct ScreenVertex {  // XYZRHW | TEX1
            float x, y, z, rhw;
            float u, v;
        } v[4] = {{left - 0.5f, top - 0.5f, 0, 1, 0, 0},
                  {right - 0.5f, top - 0.5f, 0, 1, 1, 0},
                  {left - 0.5f, bottom - 0.5f, 0, 1, 0, 1},
                  {right - 0.5f, bottom - 0.5f, 0, 1, 1, 1}};
        device->SetFvf(gfx::Fvf::XYZRHW | gfx::Fvf::Tex1);
        ASSERT_EQ(device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex)),
                  gfx::Result::Ok);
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
