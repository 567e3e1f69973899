#pragma once
// Driving a test's own window with real X input through xdotool: commands, their output, and finding the
// window by its title while the test keeps its frames running.
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

// A shown SDL window on the X display for xdotool to drive; null (the test failed) when there is no display,
// no xdotool, or the window cannot be made.
inline std::unique_ptr<platform::Window> OpenXdotoolWindow(const platform::WindowDesc& desc)
{
    const char* display = std::getenv("DISPLAY");
    EXPECT_TRUE(display && *display) << "this test needs an X display (run it under xvfb-run)";
    EXPECT_EQ(std::system("command -v xdotool > /dev/null"), 0) << "xdotool is not installed";
    if (!display || !*display || ::testing::Test::HasFailure())
        return nullptr;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::unique_ptr<platform::Window> window = platform::CreatePlatformWindow();
    if (!window->Create(desc, nullptr) || window->NativeHandle() == nullptr) {
        ADD_FAILURE() << "no window could be made on the display";
        return nullptr;
    }
    window->Show();
    return window;
}

// The command's standard output without its trailing line break.
inline std::string RunAndRead(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

inline void Xdotool(const std::string& arguments)
{
    ASSERT_EQ(std::system(("xdotool " + arguments + " > /dev/null 2>&1").c_str()), 0) << arguments;
}

// Starts xdotool and returns at once, for input that must arrive while the test's frames run (typing at the
// pace of a person, one key a frame).
inline void XdotoolInBackground(const std::string& arguments)
{
    ASSERT_EQ(std::system(("xdotool " + arguments + " > /dev/null 2>&1 &").c_str()), 0) << arguments;
}

// The X id of the window with this title; `runFrame` keeps the program's loop turning while the window
// comes up. Empty when none shows within about two seconds.
inline std::string FindWindowByTitle(const std::string& title, const std::function<void()>& runFrame)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        runFrame();
        std::string id = RunAndRead("xdotool search --name '" + title + "' 2>/dev/null | head -n1");
        if (!id.empty())
            return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

}  // namespace testsupport
