// Both programs as real processes: the server headless, the client on the test's X display.
#include "ChildProcess.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using e2e::ChildProcess;
using e2e::ProgramPath;
using std::chrono::milliseconds;

constexpr milliseconds kStartLimit{10000};
constexpr milliseconds kQuitLimit{1000};

TEST(ServerProcess, RunsWithoutADisplayAndQuitsOnTermination) {
    ChildProcess server(ProgramPath("Server"), {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.WaitUntilCatching(SIGTERM, kStartLimit)) << "the server never took over SIGTERM";
    // Still running: without a display it loops on the null window.
    EXPECT_FALSE(server.WaitForExit(milliseconds(100)).has_value());
    // It works from its own folder, whatever folder it was started from.
    char started[4096];
    ASSERT_NE(getcwd(started, sizeof(started)), nullptr);
    char resolved[4096];
    ASSERT_NE(realpath((std::string(GM_RUN_DIR) + "/Bin/Server").c_str(), resolved), nullptr);
    const std::string own = resolved;
    ASSERT_NE(std::string(started), own);
    EXPECT_EQ(server.WorkingFolder(), own);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.WaitForExit(kQuitLimit), std::optional<int>(0));
}

TEST(ServerProcess, QuitsOnInterrupt) {
    ChildProcess server(ProgramPath("Server"), {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_TRUE(server.WaitUntilCatching(SIGINT, kStartLimit));
    server.Signal(SIGINT);
    EXPECT_EQ(server.WaitForExit(kQuitLimit), std::optional<int>(0));
}

class ClientWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "the client tests need an X display (the test command runs them under Xvfb)";
        ASSERT_TRUE(x.IsOpen()) << "cannot open the X display " << display;
        ASSERT_TRUE(client.Started());
        window = x.WaitForWindow("Gravelmarch Client", client.Pid(), kStartLimit);
        ASSERT_NE(window.id, 0u) << "no window titled \"Gravelmarch Client\" appeared";
    }

    e2e::XDisplay x;
    ChildProcess client{ProgramPath("Client"), {"SDL_VIDEODRIVER"}};
    e2e::WindowInfo window;
};

TEST_F(ClientWindow, HasAn800By600ClientArea) {
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
    client.Signal(SIGTERM);
    EXPECT_EQ(client.WaitForExit(kStartLimit), std::optional<int>(0));
}

TEST_F(ClientWindow, EscapeQuits) {
    // Only the press: the client may be gone before a release could be delivered.
    const std::string command = "xdotool keydown --window " + std::to_string(window.id) + " Escape 2>/dev/null";
    std::system(command.c_str());
    EXPECT_EQ(client.WaitForExit(kStartLimit), std::optional<int>(0));
}

// The whole screen as it is now, into build/test-output/<test>/<name>.png.
void Screenshot(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = std::string(GM_BINARY_DIR) + "/test-output/" + test->test_suite_name() + "." + test->name();
    std::system(("mkdir -p '" + folder + "' && import -window root '" + folder + "/" + name + ".png' 2>/dev/null").c_str());
}

void XdotoolKeys(unsigned long window, const std::string& action, const std::string& keys) {
    std::system(("xdotool " + action + " --window " + std::to_string(window) + " " + keys + " 2>/dev/null").c_str());
}

TEST_F(ClientWindow, AltEnterSwitchesToFullScreenAndBackOncePerPress) {
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(x.ScreenSize(screenWidth, screenHeight));
    // Every press is held until the client has seen it: a press and release that both fall between two of its
    // frames are never seen held.
    XdotoolKeys(window.id, "keydown", "alt Return");
    EXPECT_TRUE(x.WaitForSize(window.id, screenWidth, screenHeight, kStartLimit)) << "not full screen";
    // Held on for many more frames: still one switch, not one a frame.
    std::this_thread::sleep_for(milliseconds(800));
    XdotoolKeys(window.id, "keyup", "Return alt");
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(x.Size(window.id).width, screenWidth) << "the held keys switched more than once";
    Screenshot("full-screen");
    XdotoolKeys(window.id, "keydown", "alt Return");
    EXPECT_TRUE(x.WaitForSize(window.id, 800, 600, kStartLimit)) << "not back in its window";
    XdotoolKeys(window.id, "keyup", "Return alt");
    Screenshot("windowed");
    client.Signal(SIGTERM);
    EXPECT_EQ(client.WaitForExit(kStartLimit), std::optional<int>(0));
}

TEST_F(ClientWindow, ClosingTheWindowQuits) {
    x.RequestClose(window.id);
    EXPECT_EQ(client.WaitForExit(kStartLimit), std::optional<int>(0));
}

}  // namespace
