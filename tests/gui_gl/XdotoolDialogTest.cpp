// Real X input into a real window reaching the GUI: xdotool moves the pointer over a button of a shown dialog
// and clicks it, and types into an edit box; the dialog's callback and the box see them through the window
// layer's event pump, the SDL devices and the input service of the engine's application layer, whose frame
// updates and draws the dialogs as the client's does. The tests run on an X server of their own, as does
// every test of this program, so the pointer they move is theirs alone; clicks and keys are sent to the window
// itself.
#include "support/Xdotool.h"

#include "core/DXApplication.h"
#include "core/GUI/DXButton.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXEditBox.h"
#include "core/Input/DXInputManager.h"
#include "core/LuaEnv.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Each test is its own process; the title names this one's window alone.
const std::string kTitle = "gravelmarch dialog probe " + std::to_string(getpid());
constexpr int kButtonId = 41, kEditId = 42;
const tessel::ColorRGB kClear(0.0f, 0.0f, 0.0f);

struct Event {
    int id, event, a;
};

// The application layer on a shown window at (800, 20), with its renderer, driven a frame at a time; its frame
// updates and draws the dialogs after the engine's part, as the client's does.
class DialogApplication : public tessel::DXApplication {
public:
    DialogApplication() : DXApplication(kTitle.c_str(), 800, 20, 200, 120, &kClear, false) {}

    bool Open() {
        platform::WindowDesc desc;
        desc.title = title;
        desc.x = x;
        desc.y = y;
        desc.width = width;
        desc.height = height;
        window = testsupport::OpenXdotoolWindow(desc);
        if (!window) return false;
        renderer = new tessel::DXRenderer(window.get(), width, height, false);
        return renderer->GetDevice() != nullptr;
    }

    void Frame() override {
        DXApplication::Frame();
        gui.Update();
        gui.Render();
    }

    void RunFrame() {
        platform::Message message;
        while (window->PeekMessage(message)) window->Dispatch(message);
        Frame();
    }

    tessel::DXDialogManager gui;
};

class XdotoolDialog : public ::testing::Test {
protected:
    void SetUp() override {
        tessel::Singleton<tessel::ResourceManager>::Instance().SetMediaPath(std::string(GM_RUN_DIR) + "/Media/");
        ASSERT_TRUE(app.Open());
        ASSERT_TRUE(app.Init());
        opened = true;
        tessel::Singleton<tessel::DXInputManager>::Instance().SetMouseExclusive(false);  // xdotool's pointer
        BuildDialog();
        windowId = testsupport::FindWindowByTitle(kTitle, [this] { app.RunFrame(); });
        ASSERT_FALSE(windowId.empty()) << "xdotool found no window named " << kTitle;
    }

    void TearDown() override {
        app.gui.Shutdown();
        if (opened) app.Shutdown();
        tessel::Singleton<tessel::LuaEnv>::Instance().Close();
    }

    // The client's own sheet table; the dialog's button at (20, 20) and edit box at (20, 70) in the window.
    void BuildDialog() {
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        if (!lua.IsInitialised()) lua.Init();
        ASSERT_EQ(lua.DoFile(std::string(GM_SOURCE_DIR) + "/content/Bin/Client/Scripts/CommonControls.lua"), 0);
        app.gui.Init(app.GetRenderer(), app.GetScene());
        ASSERT_TRUE(app.gui.AddSpriteSheet("commonControls"));
        tessel::DXDialog* dialog = app.gui.CreateDlg(1, "commonControls");
        button = dialog->AddButton(kButtonId, 0.1f, 20.0f / 120.0f, "Go");
        edit = dialog->AddEditBox(kEditId, 0.1f, 70.0f / 120.0f, 160);
        dialog->SetCallback([this](tessel::DXControl* sender, int event, int a, int) {
            events.push_back(Event{sender->GetID(), event, a});
        });
        dialog->SetVisible(true);
    }

    bool RunFramesUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 400; ++frame) {
            app.RunFrame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool Raised(int id, int event, int a = -1) const {
        for (const Event& e : events)
            if (e.id == id && e.event == event && (a < 0 || e.a == a)) return true;
        return false;
    }

    // Moves the real pointer over a point of the window and waits until the input service reports it there.
    void PointAt(int x, int y) {
        testsupport::Xdotool("mousemove --window " + windowId + " " + std::to_string(x) + " " + std::to_string(y));
        ASSERT_TRUE(RunFramesUntil([&] {
            int cx = 0, cy = 0;
            tessel::DXInputManager::GetCursorPosition(cx, cy);
            return cx == x && cy == y;
        })) << "the pointer never reached " << x << ", " << y;
    }

    void Click() {
        testsupport::Xdotool("mousedown --window " + windowId + " 1");
        testsupport::Xdotool("mouseup --window " + windowId + " 1");
    }

    DialogApplication app;
    bool opened = false;
    tessel::DXButton* button = nullptr;
    tessel::DXEditBox* edit = nullptr;
    std::string windowId;
    std::vector<Event> events;
};

TEST_F(XdotoolDialog, AClickOnAButtonReachesTheDialogsCallback) {
    ASSERT_EQ(button->GetPosition().x, 20.0f);
    ASSERT_EQ(button->GetPosition().y, 20.0f);
    PointAt(60, 30);
    EXPECT_TRUE(RunFramesUntil([&] { return Raised(kButtonId, tessel::EVENT_MOUSE_ENTER); }));
    Click();
    EXPECT_TRUE(RunFramesUntil([&] { return Raised(kButtonId, tessel::EVENT_CLICKED); }))
        << "the click never reached the button's callback";
    EXPECT_TRUE(Raised(kButtonId, tessel::EVENT_PRESSED));
    EXPECT_FALSE(Raised(kEditId, tessel::EVENT_CLICKED));
}

TEST_F(XdotoolDialog, TypedKeysFillAFocusedEditBox) {
    PointAt(60, 80);
    Click();
    ASSERT_TRUE(RunFramesUntil([&] { return edit->IsPressed(); })) << "the edit box never took the focus";
    // One character a frame reaches the box, so the keys come slower than the frames.
    testsupport::XdotoolInBackground("type --window " + windowId + " --delay 120 'go 42'");
    EXPECT_TRUE(RunFramesUntil([&] { return edit->GetText() == "go 42"; })) << "the box holds \"" << edit->GetText()
                                                                             << "\"";
    testsupport::Xdotool("key --window " + windowId + " Return");
    EXPECT_TRUE(RunFramesUntil([&] { return Raised(kEditId, tessel::EVENT_EDIT_KEY, 13); }));
    EXPECT_EQ(edit->GetText(), "go 42");
    EXPECT_TRUE(Raised(kEditId, tessel::EVENT_CHAR_TYPED, '4'));
}

}  // namespace
