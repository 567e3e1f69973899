#pragma once
// The GUI on scripted input devices, a fake drawing with fixed metrics and a stepped clock: tests move the
// cursor, press buttons and keys, run frames (input read, then the dialogs' update) and read the events
// the controls raised, the sprites' state and what was queued for drawing.
#include "FakeDrawing.h"

#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/Input/DXInputManager.h"
#include "core/LuaEnv.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "platform/clock.h"
#include "platform/input/scripted/ScriptedInputDevices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gui_test {

// The sheet the control tests cut their sprites from.
constexpr const char* kTestSheet = R"(
testSheet = {
    spriteSheet = "testsheet.dds",
    defaultColor = { 0.5, 0.5, 0.5, 1 },
    pressedColor = { 1, 0, 0, 1 },
    hoverColor = { 0, 1, 0, 1 },
    button = { 0, 0, 100, 20 },
    editbox = { 0, 20, 200, 40 },
    unchecked = { 100, 0, 116, 16 },
    checked = { 116, 0, 132, 16 },
    radioUnselect = { 132, 0, 148, 16 },
    radioSelect = { 148, 0, 164, 16 },
}
)";

struct Event {
    int id;
    int event;
    int a;
    bool operator==(const Event& o) const { return id == o.id && event == o.event && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{id " << e.id << ", event " << e.event << ", a " << e.a << "}";
}

class GuiFixture : public ::testing::Test {
protected:
    static constexpr int kLeftButton = 0, kRightButton = 1;

    void SetUp() override {
        tessel::DXInputManager& input = Input();
        input.Release();
        auto scripted = std::make_unique<platform::input::ScriptedInputDevices>();
        devices = scripted.get();
        input.UseDevices(std::move(scripted));
        input.Init(nullptr, 10);
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        if (!lua.IsInitialised()) lua.Init();
        ASSERT_EQ(lua.DoString(kTestSheet), 0);
        gui.Init(&drawing, &scene);
        ASSERT_TRUE(gui.AddSpriteSheet("testSheet"));
    }

    void TearDown() override {
        gui.Shutdown();
        Input().Release();
        tessel::Singleton<tessel::LuaEnv>::Instance().Close();
    }

    static tessel::DXInputManager& Input() { return tessel::Singleton<tessel::DXInputManager>::Instance(); }

    tessel::DXDialog* Dialog(int id) {
        tessel::DXDialog* dialog = gui.CreateDlg(id, "testSheet");
        dialog->SetCallback(Recorder());
        dialog->SetVisible(true);
        return dialog;
    }

    tessel::DXEventCallback Recorder() {
        return [this](tessel::DXControl* sender, int event, int a, int) {
            events.push_back(Event{sender->GetID(), event, a});
        };
    }

    // One frame: what the devices got since the last reaches the input service, then the dialogs update.
    void Frame() {
        Input().Update();
        Updated().Update();
    }
    // The manager whose dialogs a frame updates.
    virtual tessel::DXDialogManager& Updated() { return gui; }
    void MoveTo(int x, int y) { devices->Motion(x, y, 0, 0); }
    void Down(int button = kLeftButton) { devices->ButtonDown(button); }
    void Up(int button = kLeftButton) { devices->ButtonUp(button); }
    // A press at (x, y) seen in one frame and its release in the next.
    void ClickAt(int x, int y, int button = kLeftButton) {
        MoveTo(x, y);
        Down(button);
        Frame();
        Up(button);
        Frame();
    }
    std::vector<Event> TakeEvents() {
        std::vector<Event> taken;
        taken.swap(events);
        return taken;
    }

    platform::ManualClock clock{1'000'000'000};
    platform::input::ScriptedInputDevices* devices = nullptr;
    FakeDrawing drawing;
    tessel::Scene scene;
    tessel::DXDialogManager gui;
    std::vector<Event> events;
};

}  // namespace gui_test
