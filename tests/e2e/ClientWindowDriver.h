#pragma once
// Drives the real Client's window on a test's X server with xdotool, as a player would: keys held for several
// frames (a press and release between two frames would go unseen), typed text, clicks, and screenshots written
// to build/test-output/<test>/. The client holds the mouse and reads how it moves, not where the system pointer
// is, so a click first pushes the pointer to the window's top-left corner (at the screen's) and then moves it by
// the place's offset.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace e2e {

class ClientWindowDriver {
public:
    ClientWindowDriver() = default;
    ClientWindowDriver(std::string display, unsigned long window) : display(std::move(display)), window(window) {}

    void Xdotool(const std::string& arguments) const
    {
        const std::string command = "DISPLAY=" + display + " xdotool " + arguments + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << arguments;
    }
    void Key(const std::string& key, std::chrono::milliseconds held = std::chrono::milliseconds(200)) const
    {
        Xdotool("keydown --window " + std::to_string(window) + " " + key);
        std::this_thread::sleep_for(held);
        Xdotool("keyup --window " + std::to_string(window) + " " + key);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Only the press: the client may be gone before a release could be delivered.
    void KeyThatQuits(const std::string& key) const { Xdotool("keydown --window " + std::to_string(window) + " " + key); }
    // The client takes one typed character a frame, so a slow frame (a busy machine) needs a slower hand.
    void Type(const std::string& text, int millisecondsPerKey = 120) const
    {
        Xdotool("type --window " + std::to_string(window) + " --delay " + std::to_string(millisecondsPerKey) + " '" +
                text + "'");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    void ClickAt(int x, int y) const
    {
        using std::chrono::milliseconds;
        Xdotool("mousemove_relative -- -4000 -4000");
        std::this_thread::sleep_for(milliseconds(100));
        Xdotool("mousemove_relative -- " + std::to_string(x) + " " + std::to_string(y));
        std::this_thread::sleep_for(milliseconds(150));
        Xdotool("mousedown 1");
        std::this_thread::sleep_for(milliseconds(200));
        Xdotool("mouseup 1");  // without a window: it may be gone (a quit button)
        std::this_thread::sleep_for(milliseconds(150));
    }
    void Screenshot(const std::string& name) const
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder =
            std::string(GM_BINARY_DIR) + "/test-output/" + test->test_suite_name() + "." + test->name();
        std::system(("mkdir -p '" + folder + "' && import -display " + display + " -window " + std::to_string(window) +
                     " '" + folder + "/" + name + ".png' 2>/dev/null")
                        .c_str());
    }

private:
    std::string display;
    unsigned long window = 0;
};

}  // namespace e2e
