// Both programs as real processes: the server headless, the client on the test's X display.
#include "ChildProcess.h"
#include "PrivateDisplay.h"
#include "XDisplay.h"
#include "support/ClientRunTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <climits>
#include <cstdlib>
#include <memory>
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

// The client in its 800 x 600 window, straight into the main menu, from a run tree of the test's own.
struct WindowedMenuTree : testsupport::ClientRunTree {
    WindowedMenuTree() : ClientRunTree("e2e-windowed-menu") {
        AppendToConfig("startFullscreen = false\ninitialGameState = 1");
    }
};

class ClientWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(tree.Error(), "");
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "the client tests need an X display (the test command runs them under Xvfb)";
        ASSERT_TRUE(x.IsOpen()) << "cannot open the X display " << display;
        ASSERT_TRUE(client.Started());
        window = x.WaitForWindow("Gravelmarch Client", client.Pid(), kStartLimit);
        ASSERT_NE(window.id, 0u) << "no window titled \"Gravelmarch Client\" appeared";
    }

    WindowedMenuTree tree;
    e2e::XDisplay x;
    ChildProcess client{tree.ClientProgram(), {"SDL_VIDEODRIVER"}, {"ALSOFT_DRIVERS=null"}};
    e2e::WindowInfo window;
};

TEST_F(ClientWindow, HasAn800By600ClientArea) {
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
    client.Signal(SIGTERM);
    EXPECT_EQ(client.WaitForExit(kStartLimit), std::optional<int>(0));
}

TEST_F(ClientWindow, EscapeInTheMainMenuQuits) {
    // Only the press: the client may be gone before a release could be delivered.
    const std::string command = "xdotool keydown --window " + std::to_string(window.id) + " Escape 2>/dev/null";
    std::system(command.c_str());
    EXPECT_EQ(client.WaitForExit(kStartLimit), std::optional<int>(0));
}


TEST_F(ClientWindow, ClosingTheWindowQuits) {
    x.RequestClose(window.id);
    EXPECT_EQ(client.WaitForExit(kStartLimit), std::optional<int>(0));
}

// The client on an X server of the test's own: full screen covers the whole screen, which would get in the way of
// the windows other tests drive on the shared display.
class ClientOnItsOwnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(tree.Error(), "");
        ASSERT_TRUE(display.IsRunning()) << "Xvfb (package xvfb) did not start";
    }

    // Starts the program on the test's display and waits for its window.
    void StartClient(const std::string& program) {
        x = std::make_unique<e2e::XDisplay>(display.Name());
        ASSERT_TRUE(x->IsOpen()) << "cannot open the test's display " << display.Name();
        client = std::make_unique<ChildProcess>(program, std::vector<std::string>{"SDL_VIDEODRIVER"},
                                                std::vector<std::string>{"DISPLAY=" + display.Name(),
                                                                         "ALSOFT_DRIVERS=null"});
        ASSERT_TRUE(client->Started());
        window = x->WaitForWindow("Gravelmarch Client", client->Pid(), kStartLimit);
        ASSERT_NE(window.id, 0u) << "no window titled \"Gravelmarch Client\" appeared";
    }

    // xdotool on the test's display: keydown, keyup with the keys.
    void Keys(const std::string& action, const std::string& keys) {
        std::system(("DISPLAY=" + display.Name() + " xdotool " + action + " --window " + std::to_string(window.id) +
                     " " + keys + " 2>/dev/null").c_str());
    }

    // The test's screen as it is now, into build/test-output/<test>/<name>.png.
    void Screenshot(const std::string& name) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder =
            std::string(GM_BINARY_DIR) + "/test-output/" + test->test_suite_name() + "." + test->name();
        std::system(("mkdir -p '" + folder + "' && import -display " + display.Name() + " -window root '" + folder +
                     "/" + name + ".png' 2>/dev/null").c_str());
    }

    WindowedMenuTree tree;
    e2e::PrivateDisplay display{kScreenWidth, kScreenHeight, kStartLimit};
    std::unique_ptr<e2e::XDisplay> x;
    std::unique_ptr<ChildProcess> client;
    e2e::WindowInfo window;
    static constexpr int kScreenWidth = 1024, kScreenHeight = 768;
};

TEST_F(ClientOnItsOwnDisplay, StartsFullScreenAsShipped) {
    StartClient(ProgramPath("Client"));
    EXPECT_TRUE(x->WaitForSize(window.id, kScreenWidth, kScreenHeight, kStartLimit)) << "not full screen";
    std::this_thread::sleep_for(milliseconds(1500));  // the first splash picture fading in
    Screenshot("full-screen");
    x->RequestClose(window.id);
    EXPECT_EQ(client->WaitForExit(kStartLimit), std::optional<int>(0));
}

TEST_F(ClientOnItsOwnDisplay, AltEnterSwitchesToFullScreenAndBackOncePerPress) {
    StartClient(tree.ClientProgram());
    // Every press is held until the client has seen it: a press and release that both fall between two of its
    // frames are never seen held.
    Keys("keydown", "alt Return");
    EXPECT_TRUE(x->WaitForSize(window.id, kScreenWidth, kScreenHeight, kStartLimit)) << "not full screen";
    // Held on for many more frames: still one switch, not one a frame.
    std::this_thread::sleep_for(milliseconds(800));
    Keys("keyup", "Return alt");
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(x->Size(window.id).width, kScreenWidth) << "the held keys switched more than once";
    Screenshot("full-screen");
    Keys("keydown", "alt Return");
    EXPECT_TRUE(x->WaitForSize(window.id, 800, 600, kStartLimit)) << "not back in its window";
    Keys("keyup", "Return alt");
    Screenshot("windowed");
    client->Signal(SIGTERM);
    EXPECT_EQ(client->WaitForExit(kStartLimit), std::optional<int>(0));
}

}  // namespace
