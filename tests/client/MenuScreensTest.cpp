// The menu screens driven through their dialogs with the scripted mouse and keyboard: where each button leads,
// what Esc does on each screen, and the hover and click sounds the handlers ask the scripts for.
#include "ClientFixture.h"

#include "core/GUI/DXDialog.h"
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"

#include <vector>

namespace clienttest {
namespace {

// Starts the client in a chosen state, clicks or taps at it as a player would, and compares the
// state it ends in with the expected one. StartAt comes before the input, because the starting
// state and the sound log go into the run tree that Start runs from. Dialogs are looked up in the
// dialog manager by the id a script global holds, and sounds are read back from the Lua table
// emitted, which Sounds empties. Plain walks between screens are rows of a parameter table;
// visibility, sounds and missing dialogs have tests of their own.
constexpr int kEscape = 1;
constexpr int kLeftButton = 0;

// Where the dialog scripts put the buttons (224 x 44 each) and a line of the credits.
constexpr int kColumn = 548 + 112;
// A button's spot is its middle: half of 224 is 112 and half of 44 is 22, so the first is (660,
// 272) and the next three follow 56 apart. The main menu and the player mode screen share these
// spots, so what a click means depends on the current state.
constexpr Spot kFirstButton{kColumn, 250 + 22}, kSecondButton{kColumn, 306 + 22}, kThirdButton{kColumn, 362 + 22},
    kFourthButton{kColumn, 418 + 22}, kNotImplementedOk{kColumn, 330 + 22}, kCreditsBack{kColumn, 470 + 22},
    kCreditsLine{120, 170 + 28 + 8}, kAway{20, 580};

class MenuScreens : public ClientFixture {
protected:
    void StartAt(int first)
    {
        tree.AppendToConfig("initialGameState = " + std::to_string(first));
        tree.AddClientScript("zz_SoundLog.lua", kSoundLog);
        ASSERT_TRUE(Start());
        // The pointer starts clear of the buttons, so that the next move onto one counts as an
        // entry.
        MoveTo(kAway);
    }
    // The sounds asked for since the last call.
    std::vector<int> Sounds()
    {
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        std::vector<int> sounds;
        // DoString gives 0 on success. If the log table is not there the chunk fails, the count is
        // 0 and the result is an empty vector.
        const int count = lua.DoString("emittedCount = #emitted") == 0 ? lua.GetGlobalInt("emittedCount") : 0;
        for (int i = 1; i <= count; ++i) {
            // The test reads Lua integers through globals, so each element is first copied into
            // one. Lua counts from 1, hence the loop from 1 up to and including count.
            lua.DoString("emittedOne = emitted[" + std::to_string(i) + "]");
            sounds.push_back(lua.GetGlobalInt("emittedOne"));
        }
        // Emptying the table is what makes the next call return just the newer sounds.
        lua.DoString("emitted = {}");
        return sounds;
    }
    static int Sound(const char* name) { return tessel::GetLuaInt(name); }
    static bool Visible(const char* dialog)
    {
        // False means either hidden or not made at all, so an EXPECT_FALSE on this does not prove
        // that the dialog exists.
        tessel::DXDialog* found = tessel::Singleton<tessel::DXDialogManager>::Instance().GetDlg(tessel::GetLuaInt(dialog));
        return found != nullptr && found->IsVisible();
    }
};

struct Route {
    const char* what;
    int from;
    Spot button;
    int to;
};

// GoogleTest finds this by argument-dependent lookup and prints the route's words instead of the
// raw bytes of the struct.
void PrintTo(const Route& route, std::ostream* out) { *out << route.what; }

class MenuRoutes : public MenuScreens, public ::testing::WithParamInterface<Route> {};

TEST_P(MenuRoutes, AClickOnAButtonLeadsToItsScreen)
{
    StartAt(GetParam().from);
    ClickAt(GetParam().button);
    EXPECT_EQ(Current(), StateOf(GetParam().to)) << GetParam().what;
    // The main menu's fourth button posts a quit, so a route must also be shown not to have ended
    // the program.
    EXPECT_FALSE(app->QuitPosted());
}

// Rows that pass through an intermediate state name the last one, since the check is made after
// the click has run its course. One spot can appear with two results: the second button leads from
// the main menu to the options and from player mode to single player.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuRoutes,
    ::testing::Values(Route{"main menu Start", kStateMainMenu, kFirstButton, kStatePlayerMode},
                      Route{"main menu Options", kStateMainMenu, kSecondButton, kStateOptions},
                      Route{"main menu Credits", kStateMainMenu, kThirdButton, kStateCredits},
                      Route{"player mode Multiplayer, through to the join screen", kStatePlayerMode, kFirstButton,
                            kStateDCJoin},
                      Route{"player mode Single player", kStatePlayerMode, kSecondButton, kStateSinglePlayer},
                      Route{"player mode Back", kStatePlayerMode, kFourthButton, kStateMainMenu},
                      Route{"single player OK", kStateSinglePlayer, kNotImplementedOk, kStatePlayerMode},
                      Route{"internet OK, through the multiplayer entry to the join screen", kStateInternetJoin,
                            kNotImplementedOk, kStateDCJoin},
                      Route{"credits Back", kStateCredits, kCreditsBack, kStateMainMenu},
                      Route{"the panel of the credits, under a line", kStateCredits, kCreditsLine, kStateMainMenu}));

struct EscapeCase {
    int screen;
    int after;  // the screen Esc leaves current
};

class MenuEscape : public MenuScreens, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(MenuEscape, EscapeGoesBackOrDoesNothing)
{
    StartAt(GetParam().screen);
    TapKey(kEscape);
    EXPECT_EQ(Current(), StateOf(GetParam().after));
    EXPECT_FALSE(app->QuitPosted());
}

// Where Esc does nothing, the screen and the state after it are the same, as in the last two rows.
INSTANTIATE_TEST_SUITE_P(Screens, MenuEscape,
                         ::testing::Values(EscapeCase{kStatePlayerMode, kStateMainMenu},
                                           EscapeCase{kStateCredits, kStateMainMenu},
                                           EscapeCase{kStateSinglePlayer, kStateSinglePlayer},
                                           EscapeCase{kStateInternetJoin, kStateInternetJoin}));

TEST_F(MenuScreens, QuitEndsTheProgram)
{
    StartAt(kStateMainMenu);
    // This button leads to no state, so it has a test of its own instead of a row among the
    // routes.
    ClickAt(kFourthButton);
    EXPECT_TRUE(app->QuitPosted());
}

TEST_F(MenuScreens, EachScreenShowsItsDialogsAndHidesThemWhenLeft)
{
    StartAt(kStateMainMenu);
    EXPECT_TRUE(Visible("GUI_MAINMENU_DIALOG"));
    ClickAt(kFirstButton);
    EXPECT_FALSE(Visible("GUI_MAINMENU_DIALOG"));
    EXPECT_TRUE(Visible("GUI_PLAYERMODE_DIALOG"));
    ClickAt(kSecondButton);
    EXPECT_FALSE(Visible("GUI_PLAYERMODE_DIALOG"));
    EXPECT_TRUE(Visible("GUI_NOTIMPLEMENTED_DIALOG"));
    // OK leads back to player mode, whose fourth button is Back to the main menu, whose third is
    // Credits. The next two clicks depend on that order.
    ClickAt(kNotImplementedOk);
    EXPECT_FALSE(Visible("GUI_NOTIMPLEMENTED_DIALOG"));
    ClickAt(kFourthButton);
    ClickAt(kThirdButton);
    EXPECT_TRUE(Visible("GUI_CREDITS_DIALOG"));
    EXPECT_TRUE(Visible("GUI_CREDITS_FLORISH_DIALOG"));
    TapKey(kEscape);
    EXPECT_FALSE(Visible("GUI_CREDITS_DIALOG"));
    EXPECT_FALSE(Visible("GUI_CREDITS_FLORISH_DIALOG"));
    EXPECT_TRUE(Visible("GUI_MAINMENU_DIALOG"));
    for (const char* never : {"GUI_MP_DIALOG", "GUI_MP_FLORISH_DIALOG"})
        EXPECT_FALSE(Visible(never)) << never;
}

TEST_F(MenuScreens, ThePointerEnteringAButtonPlaysTheHoverSoundOncePerEntry)
{
    StartAt(kStateMainMenu);
    // Drops whatever was logged during the start, so that the comparison below sees the hover
    // alone.
    Sounds();
    MoveTo(kFirstButton);
    // Ten to the right of the middle is still inside, as the button reaches 112 to either side, so
    // this move must add no second sound.
    MoveTo(Spot{kFirstButton.x + 10, kFirstButton.y});
    // Reading also empties the log, so the later comparison counts the second entry by itself.
    EXPECT_EQ(Sounds(), std::vector<int>{Sound("HUD_MOUSEOVER")});
    MoveTo(kAway);
    MoveTo(kFirstButton);
    EXPECT_EQ(Sounds(), std::vector<int>{Sound("HUD_MOUSEOVER")}) << "once more for the second entry";
}

TEST_F(MenuScreens, AClickPlaysTheClickSound)
{
    StartAt(kStatePlayerMode);
    MoveTo(kSecondButton);
    // The move onto the button has logged its hover sound. Without this call that sound would be
    // at the front instead of the click's.
    Sounds();
    Click(kLeftButton);
    const std::vector<int> sounds = Sounds();
    ASSERT_FALSE(sounds.empty());
    // Just the first sound is compared; the click also changes the screen, and what may follow is
    // left open.
    EXPECT_EQ(sounds.front(), Sound("HUD_BUTTONCLICK"));
}

TEST_F(MenuScreens, EveryDialogScriptLeavesItsDialogHidden)
{
    StartAt(-1);  // no state: nothing shows a dialog
    for (const char* dialog : {"GUI_MAINMENU_DIALOG", "GUI_PLAYERMODE_DIALOG", "GUI_NOTIMPLEMENTED_DIALOG",
                               "GUI_MP_DIALOG", "GUI_MP_FLORISH_DIALOG", "GUI_CREDITS_DIALOG",
                               "GUI_CREDITS_FLORISH_DIALOG", "GUI_OPTIONS_DIALOG", "GUI_DC_DIALOG",
                               "GUI_SERVERLIST_DIALOG"}) {
        // Checked before Visible, which would answer false for a missing dialog as well and let
        // the test pass.
        ASSERT_NE(tessel::Singleton<tessel::DXDialogManager>::Instance().GetDlg(tessel::GetLuaInt(dialog)), nullptr)
            << dialog;
        EXPECT_FALSE(Visible(dialog)) << dialog;
    }
    tessel::DXDialog* notImplemented =
        tessel::Singleton<tessel::DXDialogManager>::Instance().GetDlg(tessel::GetLuaInt("GUI_NOTIMPLEMENTED_DIALOG"));
    EXPECT_NE(notImplemented->GetControl(1), nullptr) << "its way out has the fixed id 1";
    tessel::DXDialog* lobby = tessel::Singleton<tessel::DXDialogManager>::Instance().GetDlg(300);
    ASSERT_NE(lobby, nullptr) << "the lobby's fixed id";
    EXPECT_FALSE(lobby->IsVisible());
}

// The dialog scripts left empty: each screen is entered and left without its dialogs, each missing dialog said
// once however often its screen comes back, and the menu still answers Esc.
TEST_F(MenuScreens, ScreensWhoseDialogsTheScriptsDidNotMakeAreEnteredAndLeftAndSaySoOnce)
{
    // A script holding nothing but a comment still loads as valid Lua but makes no dialog.
    for (const char* script : {"MainMenuDialog.lua", "PlayerModeDialog.lua", "NotImplementedDialog.lua",
                               "MultiPlayerDialog.lua", "CreditsDialog.lua"})
        tree.AddClientScript(script, "-- left empty");
    ::testing::internal::CaptureStderr();
    tree.AppendToConfig("initialGameState = 1");
    // The result is kept and asserted after the capture ends: a failing ASSERT here would return
    // with stderr still captured and its text unseen.
    const bool started = Start();
    // Two rounds bring the screens back a second time, which is what shows that a message is not
    // repeated. The main menu comes last in the list, so that the Esc at the end is sent to it.
    for (int round = 0; round < 2; ++round)
        for (int id : {kStatePlayerMode, kStateSinglePlayer, kStateInternetJoin, kStateCredits, kStateMainMenu}) {
            app->GetStateMachine().ChangeState(StateOf(id));
            RunFor(0.1f);
        }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << errors;
    for (const char* dialog : {"GUI_MAINMENU_DIALOG", "GUI_PLAYERMODE_DIALOG", "GUI_NOTIMPLEMENTED_DIALOG",
                               "GUI_CREDITS_DIALOG", "GUI_CREDITS_FLORISH_DIALOG"}) {
        // The trailing space ends the name, so a longer name that begins the same way would not
        // match.
        const std::string said = std::string("made no dialog ") + dialog + " ";
        const size_t first = errors.find(said);
        EXPECT_NE(first, std::string::npos) << dialog << " in\n" << errors;
        // If the message was not found at all, first is npos and first + 1 wraps to 0. The search
        // then covers the whole text, finds nothing and passes, leaving the line above to report
        // the failure.
        EXPECT_EQ(errors.find(said, first + 1), std::string::npos) << dialog << " said more than once";
    }
    EXPECT_EQ(Current(), StateOf(kStateMainMenu));
    TapKey(kEscape);
    EXPECT_TRUE(app->QuitPosted());
}

}  // namespace
}  // namespace clienttest
