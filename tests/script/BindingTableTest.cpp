// Every name the engine binding gives scripts, called from Lua: a table row a name, each with a script that
// uses it as a script of the game would. Then what a row cannot show: the key constants whole, one
// registration per state, virtual dispatch, and wrong values reported in the calling script.
#include "core/Bindings/EngineBindings.h"
#include "core/GUI/DXButton.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/Input/DXInputManager.h"
#include "core/Input/Input.h"
#include "core/LuaEnv.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/ScriptConsole.h"
#include "core/Singleton.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Gives the one environment that the engine bindings themselves register into, so Lua state
// outlives a test unless the fixture closes it.
tessel::LuaEnv& Lua() { return tessel::Singleton<tessel::LuaEnv>::Instance(); }

// Keeps whatever scripts print, in order, so a test can compare a whole vector and notice a
// missing, extra or misplaced line as well as a wrong one.
class RecordingConsole : public tessel::ScriptConsole {
public:
    void AppendLine(const std::string& text) override { lines.push_back(text); }
    // The coordinates are cut to whole numbers before they become text, because std::to_string on
    // a float would give "10.000000". A call with 10, 20 and "at ten" is kept as "10,20 at ten".
    void ShowForOneFrame(float x, float y, const std::string& text) override {
        shown.push_back(std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + " " + text);
    }
    std::vector<std::string> lines, shown;
};

// What the rows share: a sprite sheet, a dialog on it and an action map the script may bind.
constexpr const char* kPrelude = R"(
bindingSheet = {
    spriteSheet = "binding.dds",
    defaultColor = { 1, 1, 1, 1 }, pressedColor = { 1, 0, 0, 1 }, hoverColor = { 0, 1, 0, 1 },
    button = { 0, 0, 10, 10 }, editbox = { 0, 10, 20, 20 }, arrowUp = { 0, 20, 4, 24 }, arrowDown = { 4, 20, 8, 24 },
    thumb = { 8, 20, 12, 28 }, slider = { 12, 20, 16, 24 }, unchecked = { 16, 20, 20, 24 }, checked = { 20, 20, 24, 24 },
    radioUnselect = { 24, 20, 28, 24 }, radioSelect = { 28, 20, 32, 24 },
}
GetDlgMgr():AddSpriteSheet("bindingSheet")
dialog = GetDlgMgr():CreateDlg(3, "bindingSheet")
)";

// The name is looked up as a Lua global before the script runs, so an unbound name is told apart
// from a bound one that misbehaves.
struct Row {
    const char* name;
    const char* script;
};

// The rows run from top to bottom in one Lua state, so their order matters: the
// LoadMaterialTexture row leaves its result in the global texture, which the Material row then
// passes to SetTexture. Locals end with their row, while the dialog from the prelude gathers
// controls from many rows. The conout and screenout rows are the ones that leave text in the
// recording console, and stackdump() without arguments adds none. A new row that prints must also
// be added to the expected output in EveryBoundNameAnswersFromLua.
const Row kTable[] = {
    // Math.
    {"ColorRGBA", "local c = ColorRGBA(1, 0, 0, 1)"},
    {"ColorRGB", "local c = ColorRGB(1, 0, 0)"},
    {"Matrix4", "local m = Matrix4()"},
    {"Matrix3", "local m = Matrix3()"},
    {"Vector4", "local v = Vector4(1, 2, 3, 4)"},
    {"Vector3", "local v = Vector3(1, 2, 3) - Vector3(1, 1, 1)\n"
                "assert(v.x == 0 and v.y == 1 and v.z == 2)\n"
                "local w = v * 2\n"
                "assert(w.x == 0 and w.y == 2 and w.z == 4)\n"
                "v.x = 5\n"
                "assert((v + w).x == 5 and v.x == 5)"},
    {"Vector3DotProduct", "assert(Vector3DotProduct(Vector3(1, 2, 0), Vector3(3, 1, 9)) == 5)"},
    {"Vector3Length", "assert(Vector3Length(Vector3(3, 4, 0)) == 5)"},
    {"DistBetweenVecs", "assert(DistBetweenVecs(Vector3(1, 1, 1), Vector3(1, 1, 3)) == 2)"},
    {"MAXINT", "assert(MAXINT == 2147483647)"},
    // Input.
    {"Input", "assert(testInput:MapActionToKey(3, Key(DIK_A, DIK_LSHIFT, 0)))\n"
              "assert(testInput:MapActionToMouse(4, Key(1, 0, 0)))\n"
              "assert(testInput:MapActionToMouseUp(5, Key(2, 0, 0)))\n"
              "assert(not testInput:MapActionToKey(6, Key(300, 0, 0)))"},
    {"Key", "local k = Key(DIK_RETURN, 0, 0)"},
    // Console and GUI.
    {"Console", "assert(Console ~= nil)\nassert(not pcall(Console), 'scripts cannot make a console')"},
    {"stackdump", "stackdump()"},
    {"screenout", "screenout(10, 20, 'at ten')"},
    {"conout", "conout('hello') conout(42) conout(nil)"},
    {"GetDlgMgr", "assert(GetDlgMgr() == GetDlgMgr())"},
    {"DXDialogManager", "assert(GetDlgMgr():AddSpriteSheet('bindingSheet'))\n"
                        "local d = GetDlgMgr():CreateDlg(4, 'bindingSheet')\n"
                        "assert(d:GetPosition().x == 0)"},
    {"DXDialog", "dialog:ShowBoundingBox(true)\n"
                 "dialog:SetVisible(true)\n"
                 "dialog:AddStaticText(1, 0.1, 0.1, 'text')\n"
                 "dialog:AddButton(2, 0.1, 0.2, 'button')\n"
                 "dialog:AddCustomButton(3, 0.1, 0.3, 'custom', 'thumb')\n"
                 "dialog:AddRadioGroup(4, 0.2, 0.1)\n"
                 "dialog:AddCheckBoxGroup(5, 0.2, 0.2)\n"
                 "dialog:AddEditBox(6, 0.2, 0.3, 100)\n"
                 "dialog:AddVScrollbar(7, 0.3, 0.1, 100, 0, 4, 2)\n"
                 "dialog:AddListBox(8, 0.3, 0.2, 100, 60)\n"
                 "dialog:AddDropList(9, 0.4, 0.2, 100, 80)\n"
                 "dialog:AddSlider(10, 0.4, 0.4, 200, 0, 10, 5)\n"
                 "dialog:SetVisible(false)"},
    {"DXControl", "local b = dialog:AddButton(2, 0, 0, 'b')\n"
                  "b:SetID(12) b:SetWidth(30) b:SetHeight(15) b:SetPosition(Vector3(5, 6, 0.1)) b:SetVisible(false)\n"
                  "assert(b:GetWidth() == 30 and b:GetHeight() == 15)\n"
                  "local p = b:GetPosition()\n"
                  "assert(p.x == 5 and p.y == 6)"},
    {"DXSpriteSheet", "assert(DXSpriteSheet ~= nil)"},
    {"DXSlider", "local s = dialog:AddSlider(10, 0, 0, 200, 0, 10, 5) s:SetWidth(100)"},
    {"DXDropList", "local d = dialog:AddDropList(9, 0, 0, 100, 80) d:AddItem(1, 'north') d:AddItem(2, '')"},
    {"DXListBox", "local l = dialog:AddListBox(8, 0, 0, 100, 60) for i = 1, 5 do l:AddItem(i, 'row') end"},
    {"DXListItem", "assert(DXListItem ~= nil)"},
    {"DXHScrollbar", "local h = DXHScrollbar() h:SetWidth(40) assert(h:GetWidth() == 40)"},
    {"DXVScrollbar", "local v = dialog:AddVScrollbar(7, 0, 0, 100, 0, 4, 9) v:SetHeight(50)"},
    {"DXEditBox", "local e = dialog:AddEditBox(6, 0, 0, 100) e:SetVisible(true)"},
    {"DXCheckBox", "assert(DXCheckBox ~= nil)"},
    {"DXCheckBoxGroup", "local g = dialog:AddCheckBoxGroup(5, 0, 0) g:AddBox(51) g:AddBox(52)"},
    {"DXRadioButton", "local r = dialog:AddRadioGroup(4, 0, 0):AddRadio(41) r:Select() r:Unselect()"},
    {"DXRadioGroup", "local g = dialog:AddRadioGroup(4, 0, 0) local r = g:AddRadio(41) g:SetSelected(r) g:SetSelected(nil)"},
    {"DXButton", "local b = dialog:AddButton(2, 0, 0, 'OK') b:SetHeight(30)"},
    {"DXStaticText", "dialog:AddStaticText(1, 0, 0, 'title'):SetTextColor(ColorRGBA(1, 1, 0, 1))"},
    // Audio: a manager without a device takes every call.
    {"GetAudioMgr", "assert(GetAudioMgr() == GetAudioMgr())"},
    {"AudioMgr", "local a = GetAudioMgr()\n"
                 "local sound = a:LoadSound('no-such-sound.wav', 1, 100)\n"
                 "local music = a:PreloadMusic('no-such-music.ogg')\n"
                 "a:PlaySound2D(sound, 0) a:PlaySound3D(sound, Vector3(0, 0, 0), Vector3(0, 0, 0), 0)\n"
                 "a:StopSound2D(sound) a:StopSound3D(sound) a:StopAllSound2D() a:StopAllSound3D()\n"
                 "a:PlayMusic(music) a:StopMusic()\n"
                 "a:SetMasterVolume(-100) a:SetSFXVolume(-200) a:SetMusicVolume(-300) a:SetStreamVolume(music, -400)\n"
                 "assert(a:GetBuffer2DSize() >= 0 and a:GetBuffer3DSize() >= 0)\n"
                 "assert(a:GetMasterVolume() == -100 and a:GetSFXVolume() == -200 and a:GetMusicVolume() == -300)\n"
                 "assert(a:GetStreamVolume(-1) == 1)\n"
                 "a:IsDoneStreaming(music)"},
    // Render nodes and materials.
    {"Node", "local n = Node() n:SetWeight(2) n:SetClampOffset(0.5)"},
    {"RenderNode", "local n = RenderNode() n:SetShadowRadius(2) n:SetWeight(1)"},
    {"TextureFromFile", "assert(TextureFromFile ~= nil)"},
    {"LoadMaterialTexture", "texture = LoadMaterialTexture('no-such-texture.dds')"},
    {"Material", "local m = Material()\n"
                 "m:SetAmbient(Vector4(0.1, 0.1, 0.1, 1)) m:SetDiffuse(Vector4(1, 1, 1, 1))\n"
                 "m:SetSpecular(Vector4(1, 1, 1, 1)) m:SetEmissive(Vector4(0, 0, 0, 1))\n"
                 "m:SetEffectPath('../../Shaders/none.effect') m:SetTexture(0, texture) m:SetSpecularPower(8)"},
};

// Each test gets a new Lua state with the engine registered, a new dialog manager and its own
// scene and console. The state and the manager are process-wide singletons, so both ends of the
// fixture must reset them or one test would see the dialogs and globals of another.
class BindingTable : public testing::Test {
protected:
    // The order is fixed: registration opens the Lua state, so everything that touches globals or
    // runs a script comes after it, and the dialog manager must be initialised before the prelude
    // creates a dialog. If an assertion fails in here, GoogleTest skips the test body but still
    // calls TearDown.
    void SetUp() override {
        // Material textures write their log where the process stands: a folder of this process's own.
        folder = std::filesystem::temp_directory_path() / ("gravelmarch-binding-table-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Saved before the change of folder, since TearDown has to return to it.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        // Drops any state an earlier test in the process left open, so the registration below
        // starts from nothing.
        Lua().Close();
        tessel::RegisterEngineLuaBindings();
        // No drawing object is given, only the scene. The nodes that dialogs add to that scene can
        // then be counted without a renderer.
        tessel::Singleton<tessel::DXDialogManager>::Instance().Init(static_cast<tessel::GUIDrawing*>(nullptr), &scene);
        // The binding gets a pointer to a member of this fixture, so TearDown has to take it back
        // before the fixture is destroyed.
        tessel::SetScriptConsole(&console);
        // An input made in C++ and handed over as a global. The Input row maps actions on it, and
        // the conout test uses it as its example of user data.
        luabind::globals(Lua().GetState())["testInput"] =
            tessel::Singleton<tessel::DXInputManager>::Instance().CreateInput();
        // Defined before the prelude runs, so that errors in the prelude are caught too. A failing
        // DoString passes its message to _ALERT, which stores it where LastError can read it.
        ASSERT_EQ(Lua().DoString("function _ALERT(message) lastError = message end"), 0);
        ASSERT_EQ(Lua().DoString(kPrelude), 0) << Lua().GetGlobalString("lastError");
    }
    // The Lua state closes while the dialog manager still exists, so whatever scripts still hold
    // is collected before the dialogs go away.
    void TearDown() override {
        tessel::SetScriptConsole(nullptr);
        Lua().Close();
        tessel::Singleton<tessel::DXDialogManager>::Instance().Shutdown();
        // Shutdown is followed by destroying the singleton itself, so the sheet and dialog 3 that
        // the prelude creates are not carried into the next test.
        tessel::lifetime<tessel::DXDialogManager>::holder()->destroy_instance();
        // The process must leave the folder before it is deleted, or it would be left standing in
        // a directory that no longer exists.
        std::filesystem::current_path(previous);
        // With an error code remove_all reports trouble instead of throwing, so a leftover folder
        // does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // 0 when the script ran through; the error is kept in lastError.
    int Run(const std::string& script) { return Lua().DoString(script); }
    // Gives an empty string when lastError is nil. The text stays until the next error or an
    // explicit reset, so it means something only right after a failed Run.
    std::string LastError() const { return Lua().GetGlobalString("lastError"); }

    // Members outlive TearDown, so the pointers to scene and console handed out in SetUp stay
    // valid until the singletons have let go of them.
    tessel::Scene scene;
    RecordingConsole console;
    std::filesystem::path previous, folder;
};

// Uses EXPECT rather than ASSERT inside the loop, so one broken row does not hide the result of
// the rows after it.
TEST_F(BindingTable, EveryBoundNameAnswersFromLua) {
    for (const Row& row : kTable) {
        // Builds a script such as "assert(Key ~= nil, 'unbound')", which makes a missing name fail
        // with that word in place of a less direct error from the row's own script.
        EXPECT_EQ(Run(std::string("assert(") + row.name + " ~= nil, 'unbound')"), 0) << row.name << ": " << LastError();
        EXPECT_EQ(Run(row.script), 0) << row.name << ": " << LastError();
    }
    // The three conout calls of one row, each a line of its own. The number 42 appears as
    // "42.000000" because numbers are written with six decimals.
    EXPECT_EQ(console.lines, (std::vector<std::string>{"\"hello\"", "\"42.000000\"", "\"nil\""}));
    EXPECT_EQ(console.shown, std::vector<std::string>{"10,20 at ten"});
}

// Strings, numbers, booleans and nil show their value, whereas tables, functions, threads and user
// data show only their kind. The expected text therefore holds no address that would change from
// run to run.
TEST_F(BindingTable, ConoutWritesTheTextOfEachKindOfValueBetweenQuotes) {
    const struct {
        const char* script;
        const char* line;
    } cases[] = {
        {"conout(nil)", "\"nil\""},
        {"conout(true)", "\"true\""},
        {"conout(1)", "\"1.000000\""},
        {"conout(-0.5)", "\"-0.500000\""},
        {"conout('text')", "\"text\""},
        {"conout({})", "\"lua table\""},
        {"conout(print)", "\"lua function\""},
        {"conout(coroutine.create(print))", "\"lua thread\""},
        {"conout(testInput)", "\"user data\""},
    };
    for (const auto& c : cases) {
        // Without this the lines of earlier cases would remain, and the comparison with a single
        // line would fail from the second case on.
        console.lines.clear();
        ASSERT_EQ(Run(c.script), 0) << c.script << ": " << LastError();
        EXPECT_EQ(console.lines, std::vector<std::string>{c.line}) << c.script;
    }
}

// The two functions format differently from conout. Neither adds quotes, and a table is "table" to
// stackdump but "lua table" to conout.
TEST_F(BindingTable, ScreenoutShowsTheTextWithoutQuotesAndStackdumpALineASlot) {
    ASSERT_EQ(Run("screenout(5, 6, 7)"), 0) << LastError();
    EXPECT_EQ(console.shown, std::vector<std::string>{"5,6 7.000000"});
    // Five arguments must give five lines from first to last. The final nil is there because an
    // explicit nil still takes a stack slot and must not be dropped.
    ASSERT_EQ(Run("stackdump(true, 2, 'x', {}, nil)"), 0) << LastError();
    EXPECT_EQ(console.lines, (std::vector<std::string>{"true", "2.000000", "x", "table", "nil"}));
}

// Without a console, conout writes its quoted text and a newline to standard output, while
// screenout writes nothing. Comparing the whole captured text proves both, since any trace of
// 'dropped' would make it differ.
TEST_F(BindingTable, ConsoleTextFallsBackToStandardOutput) {
    tessel::SetScriptConsole(nullptr);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run("conout('to the terminal') screenout(1, 2, 'dropped')"), 0) << LastError();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"to the terminal\"\n");
}

// Several names may share a code, so names and codes are counted apart. DIK_BACKSPACE and DIK_BACK
// are both 14: together they add two to count but one to distinct. With 160 names and 144 codes,
// 16 names repeat a code already seen. Adding or removing a constant means changing these totals.
TEST_F(BindingTable, TheKeyConstantsAreAllNumbersWith144Codes) {
    ASSERT_EQ(Run(R"(
        local count, codes, distinct = 0, {}, 0
        for name, value in pairs(_G) do
            if type(name) == "string" and name:sub(1, 4) == "DIK_" then
                assert(type(value) == "number", name)
                count = count + 1
                if not codes[value] then codes[value] = true distinct = distinct + 1 end
            end
        end
        assert(count == 160, "names: " .. count)
        assert(distinct == 144, "codes: " .. distinct)
        assert(DIK_BACKSPACE == DIK_BACK and DIK_BACK == 14)
        assert(DIK_PGDN == DIK_NEXT and DIK_NEXT == 209)
        assert(DIK_ESCAPE == 1 and DIK_RETURN == 28 and DIK_SPACE == 57 and DIK_F12 == 88)
        assert(DIK_RCONTROL == 157 and DIK_MEDIASELECT == 237 and DIK_CIRCUMFLEX == DIK_PREVTRACK)
    )"),
              0)
        << LastError();
}

TEST_F(BindingTable, ASecondRegistrationOnTheStateChangesNothing) {
    // DIK_ESCAPE is given a value the registration would never choose. If the second call wrote
    // the constants again it would be 1 instead of 99, and if it registered the classes again they
    // would no longer equal the saved ones.
    ASSERT_EQ(Run("dialogClass, keyClass, escape = DXDialog, Key, DIK_ESCAPE DIK_ESCAPE = 99"), 0);
    tessel::RegisterEngineLuaBindings();
    EXPECT_EQ(Run("assert(DXDialog == dialogClass and Key == keyClass and DIK_ESCAPE == 99)"), 0) << LastError();
}

TEST_F(BindingTable, DialogCallsRunTheDialogsOwnOverrides) {
    ASSERT_EQ(Run("dialog:AddButton(1, 0.5, 0.5, 'OK') dialog:SetVisible(true)"), 0) << LastError();
    // The C++ side of the global called dialog: the prelude created it with id 3.
    tessel::DXDialog* dialog = tessel::Singleton<tessel::DXDialogManager>::Instance().GetDlg(3);
    ASSERT_NE(dialog, nullptr);
    // The scene holds nothing but what this dialog adds, so the two sizes can be compared
    // directly. The next check rules out that they agree merely because both are zero.
    EXPECT_EQ(scene.GetNodes().size(), dialog->GetSprites().size()) << "the dialog put its sprites in the scene";
    EXPECT_FALSE(scene.GetNodes().empty());
    ASSERT_EQ(Run("dialog:SetVisible(false)"), 0) << LastError();
    EXPECT_TRUE(scene.GetNodes().empty());
    // SetWidth is bound once, on the base: a button's own override stretches its image.
    ASSERT_EQ(Run("dialog:AddButton(2, 0, 0, 'wide'):SetWidth(25)"), 0) << LastError();
    // GetControl returns the base type. The cast is needed to reach the sprite, and it also
    // confirms that the control is a button.
    auto* button = dynamic_cast<tessel::DXButton*>(dialog->GetControl(2));
    ASSERT_NE(button, nullptr);
    // The button rectangle in bindingSheet is 10 wide, so a width of 25 gives a scale of 25 / 10 =
    // 2.5. Had the call stopped at the base SetWidth, the sprite would not have been stretched.
    EXPECT_FLOAT_EQ(button->GetSprite()->scale[0], 2.5f);
}

// Covers wrong types, a missing argument, an object of the wrong class and numbers that are not
// finite. In Lua 0 / 0 is NaN and 1 / 0 is infinity, and neither raises an error by itself, so the
// binding has to refuse them.
TEST_F(BindingTable, WrongValuesFromScriptsAreScriptErrors) {
    struct Case {
        const char* script;
        const char* said;  // a part of the error, where ours
    } cases[] = {
        {"Key('a', 0, 0)", ""},
        {"dialog:AddButton('one', 0, 0, 'OK')", ""},
        {"dialog:AddButton(1, 0, 0)", ""},
        {"dialog:SetVisible(1)", ""},
        {"dialog:AddButton(1, 0 / 0, 0.5, 'OK')", "finite"},
        {"dialog:AddSlider(1, 1 / 0, 0, 100, 0, 10, 5)", "finite"},
        {"dialog:AddButton(1, 0, 0, 'OK'):SetPosition(Vector3(0 / 0, 0, 0))", "finite"},
        {"GetDlgMgr():CreateDlg(1, 'bindingSheet'):AddRadioGroup(1, 0, 0):SetSelected(dialog)", ""},
        {"GetAudioMgr():PlaySound2D('loud', 0)", ""},
    };
    // Fetched by id because one case creates a second dialog, whose radio group must not count
    // towards the check at the end.
    tessel::DXDialog* dialog = tessel::Singleton<tessel::DXDialogManager>::Instance().GetDlg(3);
    for (const Case& k : cases) {
        // Clears the previous message, so that a case expecting "finite" cannot pass on the text
        // left by the case before it.
        ASSERT_EQ(Run("lastError = nil"), 0);
        EXPECT_NE(Run(k.script), 0) << k.script;
        // An empty said is found at position 0 of any string, so for those cases only the failing
        // Run above is decisive.
        EXPECT_NE(LastError().find(k.said), std::string::npos) << k.script << ": " << LastError();
    }
    // The SetPosition case makes its button before the position is refused, hence one control. The
    // button at NaN and the slider at infinity must be refused before anything is added, or the
    // count would be higher.
    EXPECT_TRUE(dialog->GetControls().size() == 1u) << "only the button whose position was refused was made";
}

}  // namespace
