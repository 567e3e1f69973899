#pragma once
// Dialogs drawn by the program's renderer on OpenGL from the generated "commoncontrols.dds" with the client's
// sheet table, read back after each frame. Input comes from scripted devices, so the window stays hidden.
// Tests build their dialogs on `gui`, run frames with the cursor where they say, and compare probed pixels
// with the sheet's texels tinted by the state's colour (what a sprite puts on the black clear).
#include "ControlSheet.h"
#include "support/PixelProbe.h"
#include "support/TestPictures.h"

#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXSpriteSheet.h"
#include "core/Input/DXInputManager.h"
#include "core/LuaEnv.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"
#include "platform/input/scripted/ScriptedInputDevices.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace gui_gl_test {

namespace gfx = platform::gfx;
using tessel::ColorRGBA;

constexpr int kWidth = 320, kHeight = 240;

struct Point {
    int x, y;
};

class GuiPixelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "this test needs an X display (run it under xvfb-run)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        window = platform::CreatePlatformWindow();
        platform::WindowDesc desc;
        desc.title = "gravelmarch gui pixels";
        desc.width = kWidth;
        desc.height = kHeight;
        ASSERT_TRUE(window->Create(desc, nullptr));
        renderer = std::make_unique<tessel::DXRenderer>(window.get(), kWidth, kHeight, false);
        ASSERT_NE(renderer->GetDevice(), nullptr);
        ASSERT_EQ(renderer->GetDevice()->Kind(), gfx::BackendKind::OpenGL);
        Resources().SetMediaPath(std::string(GM_RUN_DIR) + "/Media/");
        Resources().SetRenderer(renderer.get());
        Resources().SetDevice(renderer->GetDevice());
        OpenInput();
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        if (!lua.IsInitialised()) lua.Init();
        ASSERT_EQ(lua.DoFile(std::string(GM_SOURCE_DIR) + "/content/Bin/Client/Scripts/CommonControls.lua"), 0);
        gui.Init(renderer.get(), &scene);
        ASSERT_TRUE(gui.AddSpriteSheet("commonControls"));
        sheet = gui.GetSpriteSheet("commonControls");
    }

    void TearDown() override {
        gui.Shutdown();
        Input().Release();
        Resources().ReleaseAll();
        renderer.reset();
        window.reset();
        tessel::Singleton<tessel::LuaEnv>::Instance().Close();
    }

    static tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }
    static tessel::DXInputManager& Input() { return tessel::Singleton<tessel::DXInputManager>::Instance(); }

    void OpenInput() {
        Input().Release();
        auto scripted = std::make_unique<platform::input::ScriptedInputDevices>();
        devices = scripted.get();
        Input().UseDevices(std::move(scripted));
        Input().Init(nullptr, 10);
    }

    static float X(Point p) { return static_cast<float>(p.x) / kWidth; }
    static float Y(Point p) { return static_cast<float>(p.y) / kHeight; }

    // One frame of the program: input, the dialogs' update and drawing, the renderer's frame; then the picture.
    void Frame(int cursorX, int cursorY, bool held) {
        devices->Motion(cursorX, cursorY, 0, 0);
        held ? devices->ButtonDown(0) : devices->ButtonUp(0);
        Input().Update();
        gui.Update();
        gui.Render();
        renderer->RenderFrame(&scene);
        ASSERT_EQ(renderer->GetDevice()->ReadBackBuffer(picture), gfx::Result::Ok);
    }
    // A press at the point in one frame and its release in the next.
    void Click(Point at) {
        Frame(at.x, at.y, true);
        Frame(at.x, at.y, false);
    }

    // Keeps the last picture as build/test-output/<test name>/<name>.dds, for a person to look at.
    void SavePicture(const std::string& name) const { testsupport::SaveTestPicture(picture, name); }

    // The sheet's texel at (dx, dy) of the named rectangle, tinted: what the sprite puts on the black clear.
    uint32_t Tinted(const char* sprite, int dx, int dy, const ColorRGBA& tint) const {
        const texgen::Box box = texgen::ControlSheetSprite(sprite);
        const uint32_t texel = sheetImage.Get(box.x + dx, box.y + dy);
        auto channel = [&](int shift, float scale) {
            const float t = static_cast<float>((texel >> shift) & 0xFF);
            const float c = std::floor(std::min(std::max(scale, 0.0f), 1.0f) * 255.0f + 0.5f);
            return static_cast<uint32_t>(std::lround(t * c / 255.0f)) << shift;
        };
        return 0xFF000000u | channel(16, tint.r) | channel(8, tint.g) | channel(0, tint.b);
    }

    uint32_t At(Point origin, int dx, int dy) const {
        return picture.PixelArgb(static_cast<uint32_t>(origin.x + dx), static_cast<uint32_t>(origin.y + dy)) |
               0xFF000000u;
    }

    // Pixels of the region whose every channel is above `least`.
    int PixelsAbove(int least, int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) {
                const uint32_t p = picture.PixelArgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                count += static_cast<int>((p >> 16) & 0xFF) > least && static_cast<int>((p >> 8) & 0xFF) > least &&
                         static_cast<int>(p & 0xFF) > least;
            }
        return count;
    }
    // White text is brighter than any tinted face (200).
    int BrightPixels(int x0, int y0, int x1, int y1) const { return PixelsAbove(200, x0, y0, x1, y1); }

    const ColorRGBA& Rest() const { return sheet->GetDefaultColor(); }
    const ColorRGBA& Hover() const { return sheet->GetHoverColor(); }
    const ColorRGBA& Held() const { return sheet->GetPressedColor(); }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<tessel::DXRenderer> renderer;
    platform::input::ScriptedInputDevices* devices = nullptr;
    tessel::Scene scene;
    tessel::DXDialogManager gui;
    tessel::DXSpriteSheet* sheet = nullptr;
    const texgen::Canvas sheetImage = texgen::DrawControlSheet();
    gfx::Image picture;
};

}  // namespace gui_gl_test
