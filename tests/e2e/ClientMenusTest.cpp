// The real Client in its window on an X server of the test's own, driven with xdotool as a player would: the
// splash pictures in turn, the main menu and every menu screen and back, the console, the first state the
// configuration names, and the quit button. Each screen is probed on the window's picture (the light top rim
// of each button the screen's dialog shows) and written to build/test-output/<test>/.
#include "ChildProcess.h"
#include "ClientWindowDriver.h"
#include "PrivateDisplay.h"
#include "MenuProbes.h"
#include "XDisplay.h"
#include "support/ClientRunTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

using e2e::ChildProcess;
using e2e::Picture;
using namespace e2e::probes;
using std::chrono::milliseconds;

// Bounds the start of the X server, the wait for the client's window and the wait for the client's
// exit.
constexpr milliseconds kStartLimit{15000};
constexpr milliseconds kScreenLimit{8000};

// A dark red warning stripe somewhere along the row.
bool StripeInRow(const Picture& p, int y)
{
    // Scans the 800 columns of the window and stops at the first match, so the stripe may lie
    // anywhere along the row.
    for (int px = 0; px < 800; ++px) {
        const uint32_t c = p.At(px, y);
        // The bounds are strict: (64, 10, 10) counts as stripe, while black fails on red 0 and
        // (90, 10, 10) is already too bright.
        if (Red(c) > 40 && Red(c) < 90 && Green(c) < 25 && Blue(c) < 25)
            return true;
    }
    return false;
}

// Each test calls Start itself, because the configuration differs and must be written before the
// client runs. Until then x, client, window and driver are unset; SetUp checks only the run tree
// and the X server.
class ClientMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(tree.Error(), "");
        ASSERT_TRUE(display.IsRunning()) << "Xvfb (package xvfb) did not start";
    }

    void TearDown() override
    {
        // The client is null when the test ended before Start created it. When an assertion cut
        // the test short, the signal ends a client nobody has waited for.
        if (client && !exited)
            client->Signal(SIGTERM);
    }

    // Starts the client in its window with the configuration lines given.
    void Start(const std::string& config)
    {
        tree.AppendToConfig("startFullscreen = false\n" + config);
        x = std::make_unique<e2e::XDisplay>(display.Name());
        ASSERT_TRUE(x->IsOpen()) << "cannot open the test's display " << display.Name();
        // DISPLAY puts the client on this test's own server, and ALSOFT_DRIVERS=null selects
        // OpenAL Soft's null output, so no sound device is needed.
        client = std::make_unique<ChildProcess>(tree.ClientProgram(), std::vector<std::string>{"SDL_VIDEODRIVER"},
                                                std::vector<std::string>{"DISPLAY=" + display.Name(),
                                                                         "ALSOFT_DRIVERS=null"});
        ASSERT_TRUE(client->Started());
        window = x->WaitForWindow("Gravelmarch Client", client->Pid(), kStartLimit);
        ASSERT_NE(window.id, 0u) << "no window titled \"Gravelmarch Client\" appeared";
        // The driver needs the window id, so the default one is replaced only once the window is
        // known.
        driver = e2e::ClientWindowDriver(display.Name(), window.id);
    }

    void Key(const std::string& key) const { driver.Key(key); }
    void KeyThatQuits(const std::string& key) const { driver.KeyThatQuits(key); }
    void Type(const std::string& text) const { driver.Type(text); }
    void ClickAt(int px, int py) const { driver.ClickAt(px, py); }
    // Aims at the button's centre: for kFourth that is x 548 + 112 = 660 and y 418 + 22 = 440.
    void ClickButton(int top) { ClickAt(kButtonLeft + kButtonWidth / 2, top + kButtonHeight / 2); }

    // Waits until the window's picture shows what `shows` looks for.
    bool WaitFor(const std::function<bool(const Picture&)>& shows, milliseconds limit = kScreenLimit)
    {
        // Takes at least one picture even with a limit of zero. An empty capture counts as not
        // there yet, and the predicate may run many times, so it must bear being called again.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        do {
            const Picture picture = x->Capture(window.id);
            if (!picture.Empty() && shows(picture))
                return true;
            std::this_thread::sleep_for(milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    void Screenshot(const std::string& name) const { driver.Screenshot(name); }

    void ExpectQuitWithStatus0()
    {
        // A timeout gives no value and a failure gives another status, so both differ from 0 and
        // fail here.
        EXPECT_EQ(client->WaitForExit(kStartLimit), std::optional<int>(0));
        exited = true;
    }

    // Members are destroyed in reverse order, so the client and the connection go before the X
    // server, and the run tree goes last.
    testsupport::ClientRunTree tree{"e2e-client-menus"};
    e2e::PrivateDisplay display{1024, 768, kStartLimit};
    std::unique_ptr<e2e::XDisplay> x;
    std::unique_ptr<ChildProcess> client;
    e2e::WindowInfo window;
    e2e::ClientWindowDriver driver;
    bool exited = false;
};

// The splash's pictures hold until a key skips them, so each can be looked at.
constexpr const char* kHeldSplash = "initialGameState = 0";
constexpr const char* kHeldSplashTimes = "splashFadeInTime = 0.2\nsplashHoldTime = 600\nsplashFadeOutTime = 0.2";

TEST_F(ClientMenus, ShowsTheSplashPicturesInTurnAKeySkippingEachThenTheMainMenu)
{
    // The script must be in the run tree before Start launches the client.
    tree.AddClientScript("zz_HeldSplash.lua", kHeldSplashTimes);
    Start(kHeldSplash);
    // The trailing underscore keeps e2e::Picture visible to the lambdas, which take it as their
    // parameter.
    struct Picture_ {
        const char* name;
        std::function<bool(const Picture&)> shows;
    } pictures[] = {
        {"splash-1-harborline", [](const Picture& p) { const uint32_t c = p.At(300, 250); return Blue(c) > Red(c) + 40 && Blue(c) > 60; }},
        {"splash-2-loftgrove", [](const Picture& p) { const uint32_t c = p.At(400, 40); return Red(c) > 200 && Green(c) > 140 && Blue(c) < 150; }},
        {"splash-3-zw", [](const Picture& p) { const uint32_t c = p.At(400, 40); return Red(c) < 30 && Green(c) < 30 && Blue(c) < 30 && StripeInRow(p, 200); }},
        {"splash-4-tidewater", [](const Picture& p) { const uint32_t c = p.At(700, 40); return Blue(c) > 180 && Red(c) < 160; }},
    };
    for (const Picture_& picture : pictures) {
        // The key is sent only after the picture has been looked for, so that it skips this
        // picture and not the one before. A miss does not stop the loop, so the later pictures are
        // still tried.
        EXPECT_TRUE(WaitFor(picture.shows)) << picture.name;
        Screenshot(picture.name);
        Key("x");
    }
    EXPECT_TRUE(WaitFor(MainMenu)) << "the main menu after the last picture";
    Screenshot("main-menu");
    ClickButton(kFourth);
    ExpectQuitWithStatus0();
}

TEST_F(ClientMenus, LeadsToEachMenuScreenAndBackAndQuits)
{
    Start("initialGameState = 1");
    ASSERT_TRUE(WaitFor(MainMenu)) << "the main menu at once";
    Screenshot("main-menu");

    ClickButton(kFirst);
    EXPECT_TRUE(WaitFor(PlayerMode)) << "Start";
    Screenshot("player-mode");
    Key("Escape");
    EXPECT_TRUE(WaitFor(MainMenu)) << "Esc on the player-mode screen";

    ClickButton(kFirst);
    ASSERT_TRUE(WaitFor(PlayerMode));
    ClickButton(kSecond);
    EXPECT_TRUE(WaitFor(NotImplemented)) << "Single player";
    Screenshot("single-player");
    Key("Escape");
    // The old picture would satisfy the next probe at once, so the client first gets time to act
    // on the key, should it do so.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_TRUE(WaitFor(NotImplemented)) << "Esc does nothing on the single-player screen";
    ClickButton(kNotImplementedOk);
    EXPECT_TRUE(WaitFor(PlayerMode)) << "its OK button";
    ClickButton(kFourth);
    EXPECT_TRUE(WaitFor(MainMenu)) << "Back";

    ClickButton(kThird);
    EXPECT_TRUE(WaitFor(Credits)) << "Credits";
    Screenshot("credits");
    Key("Escape");
    EXPECT_TRUE(WaitFor(MainMenu)) << "Esc on the credits";

    ClickButton(kSecond);
    EXPECT_TRUE(WaitFor(OtherScreen)) << "Options";
    Screenshot("options");
    Key("Escape");
    EXPECT_TRUE(WaitFor(MainMenu)) << "Esc on the options screen";

    ClickButton(kFirst);
    ASSERT_TRUE(WaitFor(PlayerMode));
    ClickButton(kFirst);
    // This probe only needs the four menu rims to be gone; the screenshot shows which screen came
    // up.
    EXPECT_TRUE(WaitFor(OtherScreen)) << "Multiplayer passes to the join screen";
    Screenshot("join");
    Key("Escape");
    EXPECT_TRUE(WaitFor(PlayerMode)) << "Esc on the join screen returns to the player-mode screen";
    ClickButton(kFourth);
    EXPECT_TRUE(WaitFor(MainMenu)) << "Back";

    ClickButton(kFourth);
    ExpectQuitWithStatus0();
}

// Rows of the panel holding the console's green text, counted as lines of text.
int GreenLines(const Picture& p)
{
    // Counts the steps from a row without green to a row with it: rows no, yes, yes, no, yes make
    // 2 lines. Lines with no clear row between them would count as one.
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < 300; ++y) {
        bool green = false;
        for (int px = 0; px < 800 && !green; ++px) {
            const uint32_t c = p.At(px, y);
            // The caps on red and blue keep out white and grey: (80, 220, 80) is text, (220, 220,
            // 220) is not.
            green = Green(c) > 180 && Red(c) < 120 && Blue(c) < 120;
        }
        if (green && !inLine)
            ++lines;
        inLine = green;
    }
    return lines;
}

bool ConsoleOpen(const Picture& p)
{
    // One pixel near the top right corner stands for the whole panel; (160, 40, 40) reads as open.
    const uint32_t panel = p.At(780, 20);
    return Red(panel) > 140 && Green(panel) < 70 && Blue(panel) < 70;
}

TEST_F(ClientMenus, TheGraveKeyOpensTheConsoleWhichRunsALineAndShowsAnError)
{
    Start("initialGameState = 1");
    ASSERT_TRUE(WaitFor(MainMenu));
    Key("grave");
    ASSERT_TRUE(WaitFor(ConsoleOpen)) << "the panel slid down over the menu";
    // The driver wraps the text in single quotes for the shell, so the Lua strings use [[ ]]
    // instead. The typed text holds no 42, so finding it in the file proves the product was worked
    // out.
    Type("f = io.open([[console-ran.txt]], [[w]]) f:write(6 * 7) f:close()");
    Key("Return");
    const std::string ran = (tree.ClientFolder() / "console-ran.txt").string();
    std::string written;
    // Tries up to 100 times, 50 ms apart, about 5 seconds; a file that is missing or still empty
    // leaves the string empty and the loop goes on.
    for (int attempt = 0; attempt < 100 && written.empty(); ++attempt) {
        std::this_thread::sleep_for(milliseconds(50));
        std::ifstream(ran) >> written;
    }
    EXPECT_EQ(written, "42") << "the typed line ran in the client's Lua";
    // The predicate stores its latest count as it looks, so the baseline is the count from the
    // picture that ended the wait, or 0 if no green text came.
    const int before = [&] {
        int lines = 0;
        WaitFor([&](const Picture& p) { return (lines = GreenLines(p)) >= 1; });
        return lines;
    }();
    Type("conout(6 * 7)");
    Key("Return");
    // With a baseline of 1, this waits for 3 lines and the error below for 5, as each command adds
    // its echo and one line of result.
    EXPECT_TRUE(WaitFor([&](const Picture& p) { return GreenLines(p) == before + 2; }))
        << "the line and what it wrote";
    Screenshot("console-output");
    Type("error([[boom]])");
    Key("Return");
    EXPECT_TRUE(WaitFor([&](const Picture& p) { return GreenLines(p) == before + 4; }))
        << "the line and its error message";
    Screenshot("console-error");
    EXPECT_FALSE(client->WaitForExit(milliseconds(200)).has_value()) << "the client goes on";
    Key("grave");
    // The menu must be back before Escape is sent, since it is the main menu that quits on that
    // key.
    EXPECT_TRUE(WaitFor([](const Picture& p) { return !ConsoleOpen(p) && MainMenu(p); })) << "closed again";
    KeyThatQuits("Escape");
    ExpectQuitWithStatus0();
}

TEST_F(ClientMenus, AFirstStateOutsideTheTwelveEntersNothingAndTheWindowStillCloses)
{
    Start("initialGameState = 13");
    // Nothing is expected to appear, so there is nothing to poll for; a menu gets a fixed time to
    // show up before its absence counts.
    std::this_thread::sleep_for(milliseconds(1500));
    Screenshot("no-state");
    const Picture picture = x->Capture(window.id);
    ASSERT_FALSE(picture.Empty());
    EXPECT_FALSE(ButtonAt(picture, kFirst)) << "no menu";
    EXPECT_FALSE(client->WaitForExit(milliseconds(100)).has_value()) << "still running";
    x->RequestClose(window.id);
    ExpectQuitWithStatus0();
}

}  // namespace
