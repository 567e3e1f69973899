// Real X input into a real window: xdotool presses a key and a mouse button in the test's window, and the
// action map sees them through the window layer's event pump and the SDL devices. The events are sent to the
// window itself (xdotool --window), so the test neither takes the focus nor moves the pointer that other tests
// on the same display may be using.
#include "core/Input/DXInputManager.h"
#include "core/Input/KeyCodes.h"
#include "platform/window/Window.h"
#include "support/Xdotool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr const char* kTitle = "gravelmarch input probe";
constexpr unsigned kActionA = 0, kActionShiftZ = 1, kActionLeftPress = 2, kActionLeftRelease = 3;

class XdotoolInput : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WindowDesc desc;
        desc.title = kTitle;
        desc.width = 320;
        desc.height = 240;
        window = testsupport::OpenXdotoolWindow(desc);
        ASSERT_NE(window, nullptr);
        manager.Init(window.get(), 10);
        // Shared like the server's: an exclusive mouse would take the pointer from the other tests on this display.
        manager.SetMouseExclusive(false);
        input = manager.CreateInput();
        ASSERT_TRUE(input->MapActionToKey(kActionA, tessel::Key(tessel::FindKeyCode("DIK_A"))));
        ASSERT_TRUE(input->MapActionToKey(
            kActionShiftZ, tessel::Key(tessel::FindKeyCode("DIK_Z"), tessel::FindKeyCode("DIK_LSHIFT"))));
        ASSERT_TRUE(input->MapActionToMouse(kActionLeftPress, tessel::Key(1)));
        ASSERT_TRUE(input->MapActionToMouseUp(kActionLeftRelease, tessel::Key(1)));
        windowId = FindWindow();
        ASSERT_FALSE(windowId.empty()) << "xdotool found no window named " << kTitle;
    }

    void TearDown() override {
        manager.Release();
        window.reset();
    }

    std::string FindWindow() { return testsupport::FindWindowByTitle(kTitle, [this] { RunFrame(); }); }

    void Xdotool(const std::string& arguments) { testsupport::Xdotool(arguments); }

    // One turn of the program's loop: drain the window's messages, then read the devices.
    void RunFrame() {
        platform::Message message;
        while (window->PeekMessage(message)) window->Dispatch(message);
        manager.Update();
    }

    // Runs frames until `seen` says yes (the X server delivers asynchronously); false if it never does.
    bool RunFramesUntil(const std::function<bool()>& seen) {
        for (int frame = 0; frame < 300; ++frame) {
            RunFrame();
            manager.SetActiveInput(input);
            const bool done = seen();
            manager.SetActiveInput(nullptr);
            if (done) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::unique_ptr<platform::Window> window;
    tessel::DXInputManager manager;
    tessel::Input* input = nullptr;
    std::string windowId;
};

TEST_F(XdotoolInput, KeyAndClickReachTheActionMap) {

    Xdotool("keydown --window " + windowId + " a");
    char typed = 0;
    EXPECT_TRUE(RunFramesUntil([&] {
        if (!input->WasActionPressed(kActionA)) return false;
        typed = input->GetTypedChar();
        return true;
    })) << "the key press never reached the action map";
    EXPECT_EQ(typed, 'a');
    EXPECT_TRUE(RunFramesUntil([&] { return input->IsActionDown(kActionA); }));
    Xdotool("keyup --window " + windowId + " a");
    EXPECT_TRUE(RunFramesUntil([&] { return !input->IsActionDown(kActionA); }));

    Xdotool("keydown --window " + windowId + " shift");
    Xdotool("keydown --window " + windowId + " z");
    EXPECT_TRUE(RunFramesUntil([&] { return input->WasActionPressed(kActionShiftZ); })) << "Shift+Z never fired";
    Xdotool("keyup --window " + windowId + " z");
    Xdotool("keyup --window " + windowId + " shift");

    Xdotool("mousedown --window " + windowId + " 1");
    EXPECT_TRUE(RunFramesUntil([&] {
        input->IsActionDown(kActionLeftRelease);  // sees the button held, so its release will count
        return input->WasActionPressed(kActionLeftPress);
    })) << "the click never reached the action map";
    Xdotool("mouseup --window " + windowId + " 1");
    EXPECT_TRUE(RunFramesUntil([&] { return input->WasActionPressed(kActionLeftRelease); }))
        << "the release never reached the action map";
}

}  // namespace
