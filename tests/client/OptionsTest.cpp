// The options screen driven through its dialog with the scripted mouse and keyboard: the bindings it shows
// from the key-binding file (the defaults when it is missing or damaged), a capture from the click on a box
// to the key that becomes its binding, the keys it refuses, the file written when the screen is left and read
// back by the next start, the volume sliders and the tooltip box.
#include "ClientFixture.h"

#include "core/Audio/AudioManager.h"
#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXSlider.h"
#include "core/Input/Input.h"
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "gravelmarch/Client/ControlBindings.h"
#include "gravelmarch/Client/KeyBindingFile.h"
#include "gravelmarch/Client/StateOptions.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace clienttest {
namespace {

// Edits key bindings on the running options screen and checks them in the boxes, in the bindings
// object and in the file written on leaving. A test that needs particular bindings writes
// KeyBinds.lua before StartOptions, which starts the client and sets the options pointer that
// later checks use. A capture takes several frames: a click sets a box waiting, a key or mouse
// button is accepted in one frame and shown in the next. SetUp points the user configuration
// folder at a test directory, where the file goes if the run tree refuses it. Boxes count from 1
// and bindings from 0, so box 3 is binding 2.
constexpr int kEscape = 1, kKeyQ = 0x10, kKeyW = 0x11, kKey2 = 0x03, kKeyF9 = 0x43;
constexpr int kLeftButton = 0, kRightButton = 1;

// Where the dialog script puts the binding boxes (220 x 32 from x 420, rows 40 apart from y 300) and Back.
Spot BoxSpot(int box) { return Spot{500, 300 + (box - 1) * 40 + 16}; }
constexpr Spot kBack{336 + 64, 550 + 16}, kTooltipBox{420 + 16, 242 + 16}, kAway{20, 580};

class Options : public ClientFixture {
protected:
    void SetUp() override
    {
        // The base runs first, because the path below is derived from the tree.
        ClientFixture::SetUp();
        userConfig = tree.ClientFolder().parent_path().parent_path() / "user-config";
        // The 1 replaces a value already in the environment, so the fallback file lands in the
        // test's folder and not in that of whoever runs the tests.
        setenv("XDG_CONFIG_HOME", userConfig.c_str(), 1);
    }
    void TearDown() override
    {
        // The client is taken down while the variable still points to the test's folder.
        ClientFixture::TearDown();
        unsetenv("XDG_CONFIG_HOME");
    }
    // The run tree's file replaced (or taken away, for null).
    void KeyBindsFile(const char* text)
    {
        // Removing a file that is not there is no error for this call, so null works whether or
        // not the tree has one.
        std::filesystem::remove(tree.ClientFolder() / "KeyBinds.lua");
        if (text != nullptr)
            std::ofstream(tree.ClientFolder() / "KeyBinds.lua") << text;
    }
    void StartOptions()
    {
        tree.AppendToConfig("initialGameState = 10");
        tree.AddClientScript("zz_SoundLog.lua", kSoundLog);
        ASSERT_TRUE(Start());
        // The cast itself checks nothing. The assertion on the next line establishes that the
        // current state is the options state before the pointer is used.
        options = static_cast<StateOptions*>(Current());
        ASSERT_EQ(Current(), StateOf(kStateOptions));
        MoveTo(kAway);
    }
    static tessel::DXDialog* Dialog()
    {
        return tessel::Singleton<tessel::DXDialogManager>::Instance().GetDlg(tessel::GetLuaInt("GUI_OPTIONS_DIALOG"));
    }
    template <class Control>
    static Control* ControlOf(const char* global)
    {
        // Gives null both for an id without a control and for a control of another class, so
        // callers assert on the result first.
        return dynamic_cast<Control*>(Dialog()->GetControl(tessel::GetLuaInt(global)));
    }
    static std::string BoxText(int box)
    {
        auto* edit = dynamic_cast<tessel::DXEditBox*>(Dialog()->GetControl(box));
        // A missing box gives a text no binding has, so a comparison fails with the box's number
        // instead of dereferencing null.
        return edit != nullptr ? edit->GetText() : "(no box " + std::to_string(box) + ")";
    }
    std::vector<std::string> AllBoxes() const
    {
        std::vector<std::string> texts;
        for (int box = 1; box <= 5; ++box)
            texts.push_back(BoxText(box));
        return texts;
    }
    // Runs exactly one frame with the key down and returns before the release is stepped, so a
    // test can look at the frame of the press. The release is picked up by the caller's next Step.
    void Press(int key)
    {
        devices->KeyDown(key);
        Step();
        devices->KeyUp(key);
    }
    // What the next start reads: a second set of bindings loaded from the files as they are now.
    static std::vector<int> ReadBack()
    {
        // A separate object, so the codes come from what Load finds and not from the bindings the
        // screen holds in memory.
        ControlBindings next;
        next.Load();
        std::vector<int> codes;
        for (int i = 0; i < 5; ++i)
            codes.push_back(next.GetCode(i));
        return codes;
    }

    std::filesystem::path userConfig;
    StateOptions* options = nullptr;
};

const std::vector<std::string> kDefaultNames{"W", "S", "A", "D", "Middle Button"};

TEST_F(Options, WithoutAKeyBindingFileTheBoxesShowTheDefaults)
{
    KeyBindsFile(nullptr);
    StartOptions();
    EXPECT_EQ(AllBoxes(), kDefaultNames);
    EXPECT_EQ(options->GetBindings().GetKind(4), ControlBindings::kKindMouse);
    EXPECT_EQ(options->GetBindings().GetCode(0), kKeyW);
}

TEST_F(Options, ADamagedKeyBindingFileFallsBackToTheDefaults)
{
    // The last input type, 9, is the damage. The first key is 16, which is Q and not the default
    // W, so a file accepted in part would show up in box 1.
    KeyBindsFile("keyBinds = { 16, 31, 30, 32, 3 }\ninputType = { 4, 4, 4, 4, 9 }\n");
    StartOptions();
    EXPECT_EQ(AllBoxes(), kDefaultNames);
}

TEST_F(Options, AFileOfOtherKeysShowsTheirNames)
{
    // Type 4 marks a key and 5 a mouse button. The code 2 appears under both: as a key it shows as
    // \"1\", as a mouse button as \"Right Button\".
    KeyBindsFile("keyBinds = { 67, 2, 57, 200, 2 }\ninputType = { 4, 4, 4, 4, 5 }\n");
    StartOptions();
    EXPECT_EQ(AllBoxes(), (std::vector<std::string>{"F9", "1", "Space Bar", "Up", "Right Button"}));
}

TEST_F(Options, AClickedBoxWaitsThenTakesTheKeyPressedAndLeavingWritesIt)
{
    StartOptions();
    MoveTo(BoxSpot(1));
    // Pressed and released by hand instead of through ClickAt, so that the box can be read in the
    // frame the button goes down.
    devices->ButtonDown(kLeftButton);
    Step();
    EXPECT_EQ(BoxText(1), ControlBindings::kWaitingText) << "in the frame of the click";
    devices->ButtonUp(kLeftButton);
    Step();
    Press(kKeyQ);
    // Accepting a key takes two frames: this one leaves the capture in kApplying, and the next
    // Step puts the new name into the box.
    EXPECT_EQ(options->GetBindings().GetCaptureState(), ControlBindings::kApplying) << "the frame the key is pressed in";
    Step();
    EXPECT_EQ(BoxText(1), "Q") << "the frame after";
    EXPECT_EQ(options->GetBindings().GetCode(0), kKeyQ);
    // The capture is over by now, so Esc leaves the screen instead of becoming a binding, and
    // leaving is what writes the file.
    TapKey(kEscape);
    ASSERT_EQ(Current(), StateOf(kStateMainMenu));
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    // Table elements are copied into globals to be read as integers. Lua's keyBinds[1] is binding
    // 0 here.
    EXPECT_EQ(lua.DoString("firstBind = keyBinds[1]; firstType = inputType[1]"), 0);
    EXPECT_EQ(lua.GetGlobalInt("firstBind"), 16);
    EXPECT_EQ(lua.GetGlobalInt("firstType"), 4);
    EXPECT_EQ(ReadBack(), (std::vector<int>{kKeyQ, 0x1F, 0x1E, 0x20, 3})) << "the next start reads it back";
}

struct Refusal {
    const char* what;
    int key;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.what; }

class RefusedKey : public Options, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedKey, KeepsTheBoxWaiting)
{
    StartOptions();
    ClickAt(BoxSpot(1));
    Press(GetParam().key);
    Step();
    EXPECT_EQ(BoxText(1), ControlBindings::kWaitingText);
    EXPECT_EQ(options->GetBindings().GetCaptureState(), ControlBindings::kCapturing);
    // The refusal must not end the capture: without another click on the box, a free key is still
    // accepted.
    Press(kKeyF9);
    Step();
    EXPECT_EQ(BoxText(1), "F9") << "a free key is still taken";
}

// The last row shows that codes are compared without their kind: key 2 has code 3, which is also
// the code of the middle mouse button in the fifth box.
INSTANTIATE_TEST_SUITE_P(Keys, RefusedKey,
                         ::testing::Values(Refusal{"the key the box holds", kKeyW},
                                           Refusal{"a key another box holds", 0x1F},
                                           Refusal{"key 2, whose code the middle button has", kKey2}));

TEST_F(Options, EscapeWhileABoxWaitsBecomesItsBindingAndStaysOnTheScreen)
{
    StartOptions();
    ClickAt(BoxSpot(2));
    Press(kEscape);
    // Checked in the frame of the press and again after the next one, since the same Esc must not
    // also leave the screen once the capture has finished.
    EXPECT_EQ(Current(), StateOf(kStateOptions));
    Step();
    EXPECT_EQ(BoxText(2), "Escape");
    EXPECT_EQ(Current(), StateOf(kStateOptions));
}

TEST_F(Options, AMouseButtonWhileABoxWaitsBecomesItsBinding)
{
    StartOptions();
    ClickAt(BoxSpot(3));
    int x = 0, y = 0;
    tessel::DXInputManager::GetCursorPosition(x, y);
    EXPECT_EQ(x, -1000) << "the cursor is parked off the screen";
    devices->ButtonDown(kRightButton);
    Step();
    devices->ButtonUp(kRightButton);
    Step();
    EXPECT_EQ(BoxText(3), "Right Button");
    EXPECT_EQ(options->GetBindings().GetKind(2), ControlBindings::kKindMouse);
    // Once the capture is over the cursor is back on the screen at (400, 300), so the player can
    // point again.
    tessel::DXInputManager::GetCursorPosition(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
}

TEST_F(Options, ARunTreeThatRefusesTheFileSendsItToThePlayersConfigurationFolder)
{
    KeyBindsFile(nullptr);
    // A folder that is not empty takes the file's name, so the file can be neither opened for
    // writing nor simply removed. The real file has to go first, or the folder could not be
    // created.
    std::filesystem::create_directories(tree.ClientFolder() / "KeyBinds.lua" / "in-the-way");
    StartOptions();
    ClickAt(BoxSpot(1));
    Press(kKeyQ);
    Step();
    ClickAt(kBack);
    ASSERT_EQ(Current(), StateOf(kStateMainMenu));
    EXPECT_TRUE(std::filesystem::exists(userConfig / "gravelmarch" / "KeyBinds.lua"));
    EXPECT_EQ(ReadBack()[0], kKeyQ);
}

TEST_F(Options, TheBindingsGoIntoAnActionMapAsKeysAndMouseButtons)
{
    KeyBindsFile("keyBinds = { 16, 31, 30, 32, 2 }\ninputType = { 4, 4, 4, 4, 5 }\n");
    StartOptions();
    tessel::Input* map = tessel::Singleton<tessel::DXInputManager>::Instance().CreateInput();
    // Action 70 holds a key beforehand, which shows that ApplyBindings adds to a map: the old key
    // stays at index 0 and the new one, 16, comes at index 1.
    map->MapActionToKey(70, tessel::Key(0x39, 0, 0));
    options->ApplyBindings(map, {70, 71, 72, 73, 74});
    ASSERT_EQ(map->GetBindings(70).size(), 2u) << "added to what the map held";
    EXPECT_EQ(map->GetBindings(70)[1].code, 16);
    ASSERT_EQ(map->GetBindings(74).size(), 1u);
    // Mouse codes are moved up by 256 in the map, so the right button, 2, becomes 258 and cannot
    // be taken for the key with code 2.
    EXPECT_EQ(map->GetBindings(74)[0].code, 256 + 2) << "the right button held";
}

struct VolumeCase {
    int volume, slider;
};

// The conversion is a static function, so these cases need no running client.
class VolumeSlider : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeSlider, ShowsTheVolumeInHundredthsOfADecibel)
{
    EXPECT_EQ(StateOptions::SliderValueOf(GetParam().volume), GetParam().slider);
}

// The rows follow 100 + volume / 25: -1000 gives 60 and -2500 gives 0. For -1012 the exact value
// is 59.52 and the fraction is dropped. There is no clamping at this stage, so -10000 gives -300.
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeSlider,
                         ::testing::Values(VolumeCase{0, 100}, VolumeCase{-1000, 60}, VolumeCase{-2500, 0},
                                           VolumeCase{-1012, 59}, VolumeCase{-10000, -300}));

TEST_F(Options, TheSlidersShowTheVolumesAndDraggingSetsThem)
{
    StartOptions();
    tessel::AudioManager& audio = tessel::Singleton<tessel::AudioManager>::Instance();
    audio.SetSFXVolume(-1000);
    audio.SetMusicVolume(-10000);
    // Leaving and entering again makes the screen take over the volumes set above; it was first
    // entered before they changed.
    app->GetStateMachine().ChangeState(StateOf(kStateMainMenu));
    app->GetStateMachine().ChangeState(StateOf(kStateOptions));
    auto* sfx = ControlOf<tessel::DXSlider>("GUI_OPTIONS_SFXVOL");
    auto* music = ControlOf<tessel::DXSlider>("GUI_OPTIONS_MUSICVOL");
    ASSERT_NE(sfx, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(sfx->GetValue(), 60);
    EXPECT_EQ(music->GetValue(), 0) << "-300 clamped to the slider's range";
    sfx->SetValue(80);
    // The event is handed over directly after setting the value, standing for a drag. The
    // conversion runs backwards: (80 - 100) * 25 is -500.
    options->OnEvent(sfx, tessel::EVENT_SLIDER_DRAG);
    EXPECT_EQ(audio.GetSFXVolume(), -500);
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    lua.DoString("lastSound = emitted[#emitted]");
    EXPECT_EQ(lua.GetGlobalInt("lastSound"), tessel::GetLuaInt("SFX_MINIGUN_FIRE1")) << "a sample of the new volume";
}

TEST_F(Options, TheTooltipBoxTurnsTheTooltipsOffAndOn)
{
    StartOptions();
    auto* group = ControlOf<tessel::DXCheckBoxGroup>("GUI_OPTIONS_TOGGLE_TOOLTIPS");
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->GetBoxes().empty());
    EXPECT_TRUE(group->GetBoxes().front()->IsChecked());
    EXPECT_TRUE(options->AreTooltipsEnabled());
    ClickAt(kTooltipBox);
    // The setting and the mark in the box are checked together, as one click has to change both.
    EXPECT_FALSE(options->AreTooltipsEnabled());
    EXPECT_FALSE(group->GetBoxes().front()->IsChecked());
    ClickAt(kTooltipBox);
    EXPECT_TRUE(options->AreTooltipsEnabled());
}

TEST_F(Options, BackAndEscapeReturnToTheMainMenu)
{
    StartOptions();
    ClickAt(kBack);
    EXPECT_EQ(Current(), StateOf(kStateMainMenu));
    app->GetStateMachine().ChangeState(StateOf(kStateOptions));
    TapKey(kEscape);
    EXPECT_EQ(Current(), StateOf(kStateMainMenu));
}

}  // namespace
}  // namespace clienttest
