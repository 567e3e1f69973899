// A dialog holding a button, an edit box, check boxes, radio buttons and texts, drawn by the program's renderer
// on OpenGL from the generated "commoncontrols.dds" and read back: each control's image in each of its states
// is the sheet's texel tinted with the state's colour from the client's sheet table, the toggles show their
// marks, and text stays inside its control. Input comes from scripted devices, so the window stays hidden.
#include "ControlSheet.h"
#include "support/PixelProbe.h"
#include "support/TestPictures.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXRadioButton.h"
#include "core/GUI/DXRadioGroup.h"
#include "core/GUI/DXSpriteSheet.h"
#include "core/GUI/DXStaticText.h"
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
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace gfx = platform::gfx;
using tessel::ColorRGBA;

constexpr int kWidth = 320, kHeight = 240;

struct Point {
    int x, y;
};

// Where each control's sprite's top-left corner is, in pixels of the back buffer.
constexpr Point kButton{16, 16}, kEdit{16, 64}, kBoxes{16, 112}, kRadios{96, 112}, kText{200, 16}, kNarrow{16, 196};
constexpr int kToggleSize = 32;

class DialogPixels : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "this test needs an X display (run it under xvfb-run)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        window = platform::CreatePlatformWindow();
        platform::WindowDesc desc;
        desc.title = "gravelmarch dialog pixels";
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
        BuildDialog();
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

    // No callback: nobody takes a press, so a control shows the pressed colour in the frame of the press and the
    // toggles toggle themselves.
    void BuildDialog() {
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        if (!lua.IsInitialised()) lua.Init();
        ASSERT_EQ(lua.DoFile(std::string(GM_SOURCE_DIR) + "/content/Bin/Client/Scripts/CommonControls.lua"), 0);
        gui.Init(renderer.get(), &scene);
        ASSERT_TRUE(gui.AddSpriteSheet("commonControls"));
        sheet = gui.GetSpriteSheet("commonControls");
        tessel::DXDialog* dialog = gui.CreateDlg(1, "commonControls");
        button = dialog->AddButton(1, X(kButton), Y(kButton), "OK");
        edit = dialog->AddEditBox(2, X(kEdit), Y(kEdit), 256);
        tessel::DXCheckBoxGroup* boxes = dialog->AddCheckBoxGroup(3, X(kBoxes), Y(kBoxes));
        boxes->SetConsumeInput(false);
        box = boxes->AddBox(4);
        checkedBox = boxes->AddBox(5);
        checkedBox->Check();
        tessel::DXRadioGroup* radios = dialog->AddRadioGroup(6, X(kRadios), Y(kRadios));
        radio = radios->AddRadio(7);
        selectedRadio = radios->AddRadio(8);
        selectedRadio->Select();
        radios->SetSelected(selectedRadio);
        text = dialog->AddStaticText(9, X(kText), Y(kText), "Text");
        narrow = dialog->AddEditBox(10, X(kNarrow), Y(kNarrow), 64);
        narrow->SetText("WWWWWWWWWWWWWWWWWWWW");
        dialog->SetVisible(true);
        ASSERT_NE(button->GetSprite()->texture, nullptr) << "commoncontrols.dds was not generated into the run tree";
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

    // Pixels of the region whose every channel is above `least`: white text is brighter than any tinted face
    // (200), a tinted white mark brighter than the dark well it is drawn on (100).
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
    tessel::DXButton* button = nullptr;
    tessel::DXEditBox* edit = nullptr;
    tessel::DXCheckBox* box = nullptr;
    tessel::DXCheckBox* checkedBox = nullptr;
    tessel::DXRadioButton* radio = nullptr;
    tessel::DXRadioButton* selectedRadio = nullptr;
    tessel::DXStaticText* text = nullptr;
    tessel::DXEditBox* narrow = nullptr;
    const texgen::Canvas sheetImage = texgen::DrawControlSheet();
    gfx::Image picture;
};

// Probe points inside flat parts of each image: the button's face, the edit box's and check box's frames, the
// radio button's ring.
struct Probe {
    const char* sprite;
    int dx, dy;
};
constexpr Probe kButtonFace{"button", 8, 8}, kEditFrame{"editbox", 1, 16}, kBoxRim{"unchecked", 5, 16},
    kRadioRing{"radioUnselect", 25, 16};

TEST_F(DialogPixels, EveryControlAtRestShowsTheDefaultTint) {
    Frame(300, 230, false);
    SavePicture("at-rest");
    EXPECT_TRUE(testsupport::Near(At(kButton, 8, 8), Tinted("button", 8, 8, Rest())));
    EXPECT_TRUE(testsupport::Near(At(kEdit, 1, 16), Tinted("editbox", 1, 16, Rest())));
    for (int row = 0; row < 2; ++row) {
        const Point boxAt{kBoxes.x, kBoxes.y + row * kToggleSize}, radioAt{kRadios.x, kRadios.y + row * kToggleSize};
        EXPECT_TRUE(testsupport::Near(At(boxAt, 5, 16), Tinted("unchecked", 5, 16, Rest()))) << "box " << row;
        EXPECT_TRUE(testsupport::Near(At(radioAt, 25, 16), Tinted("radioUnselect", 25, 16, Rest())))
            << "radio " << row;
    }
}

TEST_F(DialogPixels, EachControlShowsTheHoverAndThePressedTintUnderTheCursor) {
    struct Case {
        const char* what;
        Point origin;
        Probe probe;
    } cases[] = {{"button", kButton, kButtonFace},
                 {"edit box", kEdit, kEditFrame},
                 {"check box", kBoxes, kBoxRim},
                 {"radio button", kRadios, kRadioRing}};
    for (const Case& k : cases) {
        const int cx = k.origin.x + 10, cy = k.origin.y + 10;
        Frame(cx, cy, false);
        SavePicture(std::string(k.what) + " hover");
        EXPECT_TRUE(testsupport::Near(At(k.origin, k.probe.dx, k.probe.dy),
                                      Tinted(k.probe.sprite, k.probe.dx, k.probe.dy, Hover())))
            << k.what << " under the cursor";
        Frame(cx, cy, true);
        SavePicture(std::string(k.what) + " held");
        EXPECT_TRUE(testsupport::Near(At(k.origin, k.probe.dx, k.probe.dy),
                                      Tinted(k.probe.sprite, k.probe.dx, k.probe.dy, Held())))
            << k.what << " held";
        Frame(cx, cy, false);
        Frame(300, 230, false);
        EXPECT_TRUE(testsupport::Near(At(k.origin, k.probe.dx, k.probe.dy),
                                      Tinted(k.probe.sprite, k.probe.dx, k.probe.dy, Rest())))
            << k.what << " left";
    }
}

TEST_F(DialogPixels, TheTogglesShowTheirMarksAndAClickMovesThem) {
    const Point second{kBoxes.x, kBoxes.y + kToggleSize}, secondRadio{kRadios.x, kRadios.y + kToggleSize};
    auto boxMark = [&](Point at) { return PixelsAbove(100, at.x + 7, at.y + 7, at.x + 25, at.y + 25); };
    Frame(300, 230, false);
    EXPECT_EQ(boxMark(kBoxes), 0) << "unchecked";
    EXPECT_GT(boxMark(second), 20) << "checked";
    EXPECT_TRUE(testsupport::Near(At(secondRadio, 16, 16), Tinted("radioSelect", 16, 16, Rest()))) << "the dot";
    EXPECT_TRUE(testsupport::Near(At(kRadios, 16, 16), Tinted("radioUnselect", 16, 16, Rest()))) << "no dot";

    Frame(kBoxes.x + 10, kBoxes.y + 10, true);  // click the unchecked box
    Frame(kRadios.x + 10, kRadios.y + 10, false);
    Frame(kRadios.x + 10, kRadios.y + 10, true);  // and the unselected radio button
    Frame(300, 230, false);
    SavePicture("after-clicks");
    EXPECT_TRUE(box->IsChecked());
    EXPECT_GT(boxMark(kBoxes), 20) << "checked by the click";
    EXPECT_TRUE(testsupport::Near(At(kRadios, 16, 16), Tinted("radioSelect", 16, 16, Rest()))) << "selected";
    EXPECT_TRUE(testsupport::Near(At(secondRadio, 16, 16), Tinted("radioUnselect", 16, 16, Rest())))
        << "the other lost its dot";
}

TEST_F(DialogPixels, TextIsDrawnInsideItsControlAndNoFurther) {
    Frame(300, 230, false);
    SavePicture("text");
    const int textBottom = kText.y + text->GetHeight();
    EXPECT_GT(BrightPixels(kText.x, kText.y, kText.x + text->GetWidth(), textBottom), 10) << "the static text";
    EXPECT_GT(BrightPixels(kButton.x, kButton.y, kButton.x + 128, kButton.y + 40), 10) << "the button's label";
    const int right = kNarrow.x + narrow->GetWidth();
    EXPECT_GT(BrightPixels(kNarrow.x, kNarrow.y, right, kHeight), 20) << "the narrow box's text";
    EXPECT_EQ(BrightPixels(right + 1, kNarrow.y, kWidth, kHeight), 0) << "nothing of it past the box";
}

}  // namespace
