// The client's start-up: the first state "initialGameState" names, the screen setting, scripts that fail, and
// the scripts' UpdateTracks as the frames call it.
#include "ClientFixture.h"

#include "core/LuaEnv.h"
#include "core/Renderer/SpriteNode.h"
#include "gravelmarch/Client/StateInGame.h"
#include "gravelmarch/Client/StateMainMenu.h"
#include "gravelmarch/Client/StateSplash.h"

namespace clienttest {
namespace {

// Starts the client in a run tree of the test's own and checks what Init leaves behind: the
// current state, the scripts that ran, the screen mode, the console and the Lua globals. Each test
// first appends settings or adds scripts to the tree, then calls Start, then looks at the
// application and its singletons or runs frames on the stepped clock. Changes to the tree must
// come before Start to have an effect on it. The fixture's SetUp has already asked for windowed
// mode, and later lines in the configuration override it.
struct FirstStateCase {
    const char* setting;  // Lua appended to config.lua
    int entered;          // the state current after Init, -1 for none
};

// googletest finds this by argument-dependent lookup and prints the Lua setting for a failed case
// instead of the raw bytes of the struct.
void PrintTo(const FirstStateCase& c, std::ostream* out) { *out << c.setting; }

// Takes its parameter through WithParamInterface because ClientFixture already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class FirstState : public ClientFixture, public ::testing::WithParamInterface<FirstStateCase> {};

TEST_P(FirstState, IsTheOneInitialGameStateNames)
{
    tree.AppendToConfig(GetParam().setting);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Current(), GetParam().entered < 0 ? nullptr : StateOf(GetParam().entered));
    // The frames go on whatever was entered.
    RunFor(0.2f);
    EXPECT_FALSE(app->QuitPosted());
}

// Numbers outside the known states, 13 and -1, leave no state current, while a value that is not a
// number falls back to the splash. The string '1' counts as no number, although Lua itself would
// convert it in arithmetic. 2.9 shows that a fraction is cut and not rounded.
INSTANTIATE_TEST_SUITE_P(
    Settings, FirstState,
    ::testing::Values(FirstStateCase{"initialGameState = 0", kStateSplash},
                      FirstStateCase{"initialGameState = 1", kStateMainMenu},
                      FirstStateCase{"initialGameState = 4", kStateSinglePlayer},
                      FirstStateCase{"initialGameState = 5", kStateInternetJoin},
                      FirstStateCase{"initialGameState = 11", kStateCredits},
                      FirstStateCase{"initialGameState = 2.9", kStatePlayerMode},
                      // A screen still to be written returns to the main menu.
                      FirstStateCase{"initialGameState = 12", kStateMainMenu},
                      FirstStateCase{"initialGameState = 13", -1},
                      FirstStateCase{"initialGameState = -1", -1},
                      FirstStateCase{"initialGameState = nil", kStateSplash},
                      FirstStateCase{"initialGameState = 'abc'", kStateSplash},
                      FirstStateCase{"initialGameState = '1'", kStateSplash}));

TEST_F(ClientFixture, TheShippedScriptsAllRunTheSharedEnumerationsFirstThenTheGuiConstantsAndTheSheet)
{
    ASSERT_TRUE(Start());
    const tessel::ScriptLoader& loader = app->GetScriptLoader();
    EXPECT_TRUE(loader.GetBadScripts().empty());
    // Compares the whole list, so an extra critical script or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(loader.GetCriticalScripts(),
              (std::vector<std::string>{"../Scripts/Enumerations.lua", "Scripts/GUIEnumerations.lua",
                                        "Scripts/FrontEndSheet.lua"}));
    EXPECT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().GetGlobalInt("FACTION_ROBOT"), 0);
    EXPECT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().GetGlobalInt("FACTION_ZOMBIE"), 1);
}

TEST_F(ClientFixture, ShutDownClosesTheScriptsStateOnceTheWorldHasLetGoOfItsValues)
{
    ASSERT_TRUE(Start());
    RunFor(0.2f);
    // Ten frames have run by now, so the world and the states may hold Lua values that must be
    // released before the Lua state closes.
    app->Shutdown();
    EXPECT_FALSE(tessel::Singleton<tessel::LuaEnv>::Instance().IsInitialised());
    // TearDown calls Shutdown on a non-null app, so clearing the pointer prevents a second call.
    app = nullptr;  // shut down once, as the program does
}

TEST_F(ClientFixture, WithTheMainMenuFirstTheSplashExistsButLoadsNoPicture)
{
    tree.AppendToConfig("initialGameState = 1");
    ASSERT_TRUE(Start());
    // FindState is used so that the lookup shows what Init has made. The cast relies on
    // kStateSplash being registered with a StateSplash.
    auto* splash = static_cast<StateSplash*>(Factory().FindState(kStateSplash));
    ASSERT_NE(splash, nullptr) << "made by Init";
    EXPECT_TRUE(splash->GetPending().empty());
    EXPECT_TRUE(splash->GetDone().empty());
    // Checks again after 25 frames, in case loading is only put off until the frames run.
    RunFor(0.5f);
    EXPECT_TRUE(splash->GetPending().empty());
}

TEST_F(ClientFixture, InitHandsTheMatchTheSceneAndTheCamera)
{
    ASSERT_TRUE(Start());
    auto* inGame = static_cast<StateInGame*>(Factory().FindState(kStateInGame));
    ASSERT_NE(inGame, nullptr);
    EXPECT_EQ(inGame->GetScene(), app->GetScene());
    EXPECT_EQ(inGame->GetCamera(), &app->GetCamera());
}

// Needs no setting of its own, because SetUp has appended startFullscreen = false.
TEST_F(ClientFixture, StartsInItsWindowWhenTheConfigurationSaysSo)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(app->GetRenderer()->IsFullscreen());
    EXPECT_EQ(app->GetRenderer()->GetWidth(), 800);
    EXPECT_EQ(app->GetRenderer()->GetHeight(), 600);
}

TEST_F(ClientFixture, StartsFullScreenByDefault)
{
    // Setting the name to nil after SetUp's false leaves it undefined, as in a configuration that
    // never mentions it, so the default applies.
    tree.AppendToConfig("startFullscreen = nil");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(app->GetRenderer()->IsFullscreen());
    EXPECT_EQ(app->GetRenderer()->GetWidth(), 800) << "the back buffer keeps its size";
}

TEST_F(ClientFixture, TheEngineDebugKeysAreOff)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(app->showFps || app->showAxes || app->showGrid || app->escQuits || app->debugCamera);
    EXPECT_TRUE(app->showCursor);
    EXPECT_TRUE(app->renderScene);
}

// Start returns the result of Init, so one script with a syntax error is enough to make the
// start-up fail. The application exists all the same, and TearDown shuts it down.
TEST_F(ClientFixture, AScriptThatFailsEndsTheStartUp)
{
    tree.AddClientScript("Broken.lua", "this is not Lua");
    EXPECT_FALSE(Start());
}

TEST_F(ClientFixture, TheConsoleIsPlacedOverTheBackBuffer)
{
    ASSERT_TRUE(Start());
    tessel::Console& console = tessel::Singleton<tessel::Console>::Instance();
    ASSERT_NE(console.GetBackground(), nullptr);
    EXPECT_EQ(console.GetMaximumLines(), 15u);
    EXPECT_TRUE(app->GetScene()->Contains(console.GetBackground()));
}

TEST_F(ClientFixture, UpdateTracksRunsOnceAFrameAsItWasWhenTheClientStarted)
{
    tree.AddClientScript("zz_Tracks.lua", "tracksCalls = 0\nfunction UpdateTracks() tracksCalls = tracksCalls + 1 end");
    ASSERT_TRUE(Start());
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    Step();
    Step();
    EXPECT_EQ(lua.GetGlobalInt("tracksCalls"), 2);
    // Replaces the global after start-up. The next frame must still raise tracksCalls to 3, which
    // shows that the client holds on to the function itself and does not look up the name each
    // frame.
    ASSERT_EQ(lua.DoString("function UpdateTracks() replacedCalls = 1 end"), 0);
    Step();
    EXPECT_EQ(lua.GetGlobalInt("tracksCalls"), 3) << "the function taken at start-up";
    // GetGlobalInt gives -1 for a global that was never set, so the replacement has not run.
    EXPECT_EQ(lua.GetGlobalInt("replacedCalls"), -1);
}

TEST_F(ClientFixture, AnUpdateTracksThatFailsIsSaidOnceAndTheFramesGoOn)
{
    // The counter goes up before the error is raised, so the failing call is counted too. A total
    // of 1 after five frames means that the function was not called again after it failed.
    tree.AddClientScript("zz_Tracks.lua",
                         "tracksCalls = 0\nfunction UpdateTracks() tracksCalls = tracksCalls + 1; error('no tracks') end");
    ASSERT_TRUE(Start());
    ::testing::internal::CaptureStderr();
    RunFor(0.1f);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no tracks"), std::string::npos) << said;
    EXPECT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().GetGlobalInt("tracksCalls"), 1);
}

// A global of the right name but the wrong type must neither stop the start-up nor end the program
// during the five frames that follow.
TEST_F(ClientFixture, AnUpdateTracksThatIsNoFunctionIsNeverCalled)
{
    tree.AddClientScript("zz_Tracks.lua", "UpdateTracks = 5");
    ASSERT_TRUE(Start());
    RunFor(0.1f);
    EXPECT_FALSE(app->QuitPosted());
}

}  // namespace
}  // namespace clienttest
