// Dialogs and the dialog manager: lookups that never insert, sheets read from Lua, replaced ids, the
// sprites in the scene, callbacks handed down, and the update and draw order.
#include "GuiFixture.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXGUIContext.h"
#include "core/GUI/DXRadioButton.h"
#include "core/GUI/DXRadioGroup.h"
#include "core/GUI/DXSpriteSheet.h"
#include "core/GUI/DXStaticText.h"
#include "core/Renderer/SpriteNode.h"

#include <algorithm>

namespace gui_test {
namespace {

using tessel::DXDialog;

// Compares pointers and counts how often the node stands in the scene's list, so a test can tell
// one insertion from two. An absent node gives 0.
int CountInScene(const tessel::Scene& scene, const tessel::Node* node) {
    return static_cast<int>(std::count(scene.GetNodes().begin(), scene.GetNodes().end(), node));
}

class Dialogs : public GuiFixture {
protected:
    // Runs a chunk in the same Lua environment that SetUp filled with testSheet, so a test can
    // alter that table or add one of its own before asking the manager to load it. The result is 0
    // when the chunk ran.
    int Run(const std::string& lua) { return tessel::Singleton<tessel::LuaEnv>::Instance().DoString(lua); }
};

TEST_F(Dialogs, TheSheetIsReadFromItsLuaTable) {
    tessel::DXSpriteSheet* sheet = gui.GetSpriteSheet("testSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTextureFile(), "testsheet.dds");
    EXPECT_EQ(sheet->GetDefaultColor(), tessel::ColorRGBA(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(sheet->GetPressedColor(), tessel::ColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(sheet->GetHoverColor(), tessel::ColorRGBA(0, 1, 0, 1));
    EXPECT_EQ(sheet->GetSprite("editbox"), (tessel::DXRect{0, 20, 200, 40}));
    // The colour { 0.5, 0.5, 0.5, 1 } is also kept as a rectangle, each number cut to an integer,
    // which gives 0, 0, 0, 1.
    EXPECT_EQ(sheet->GetSprite("defaultColor"), (tessel::DXRect{0, 0, 0, 1})) << "colour tables are rectangles too";
    // Ten entries in the table less spriteSheet, which is a string: three colours and six sprite
    // rectangles make nine.
    EXPECT_EQ(sheet->GetSprites().size(), 9u);
}

TEST_F(Dialogs, BrokenSheetEntriesAreReportedAndTheRestIsKept) {
    // Good and bad entries are mixed on purpose: a number where the file name belongs, a colour of
    // two numbers, a colour given as a string, a rectangle of three numbers and one of four
    // strings. pressedColor and good are well formed and have to survive their neighbours.
    ASSERT_EQ(Run(R"(broken = { spriteSheet = 5, defaultColor = { 1, 1 }, pressedColor = { 1, 1, 1, 1 },
                                hoverColor = "red", good = { 1.9, 2, 3, -4.5 }, short = { 1, 2, 3 },
                                words = { "a", "b", "c", "d" }, note = "ignored" })"),
              0);
    testing::internal::CaptureStderr();
    // False means that something in the table was wrong, not that there is no sheet: the lookup
    // below still finds one under this name, holding the entries that could be read.
    EXPECT_FALSE(gui.AddSpriteSheet("broken"));
    const std::string messages = testing::internal::GetCapturedStderr();
    for (const char* named : {"spriteSheet", "defaultColor", "hoverColor", "short", "words"})
        EXPECT_NE(messages.find(named), std::string::npos) << named << " in: " << messages;
    tessel::DXSpriteSheet* sheet = gui.GetSpriteSheet("broken");
    ASSERT_NE(sheet, nullptr);
    // 1.9 becomes 1 and -4.5 becomes -4; rounding down would have given -5.
    EXPECT_EQ(sheet->GetSprite("good"), (tessel::DXRect{1, 2, 3, -4})) << "toward zero";
    EXPECT_EQ(sheet->GetPressedColor(), tessel::ColorRGBA(1, 1, 1, 1));
    EXPECT_FALSE(sheet->HasSprite("short"));
    EXPECT_FALSE(sheet->HasSprite("note"));
}

TEST_F(Dialogs, ASheetWithoutItsTableIsReported) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gui.AddSpriteSheet("noSuchTable"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("noSuchTable"), std::string::npos);
}

TEST_F(Dialogs, ASheetIsLoadedOnceUnderItsName) {
    // SetUp has already loaded the sheet, so this changes the Lua table behind its back. Adding
    // the name again succeeds without reading the table a second time, and the sheet keeps its
    // first texture file.
    ASSERT_EQ(Run("testSheet.spriteSheet = 'other.dds'"), 0);
    EXPECT_TRUE(gui.AddSpriteSheet("testSheet"));
    EXPECT_EQ(gui.GetSpriteSheet("testSheet")->GetTextureFile(), "testsheet.dds");
}

TEST_F(Dialogs, LookupsOfMissingIdsGiveNullAMessageOnceAndInsertNothing) {
    DXDialog* dialog = Dialog(1);
    dialog->AddButton(5, 0, 0, "");
    testing::internal::CaptureStderr();
    // The missing dialog and the missing control are both asked for twice, to show that a repeated
    // miss adds no second message.
    EXPECT_EQ(gui.GetDlg(2), nullptr);
    EXPECT_EQ(gui.GetDlg(2), nullptr);
    EXPECT_EQ(dialog->GetControl(6), nullptr);
    EXPECT_EQ(dialog->GetControl(6), nullptr);
    EXPECT_EQ(gui.GetSpriteSheet("nope"), nullptr);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gui.GetDialogs().size(), 1u);
    EXPECT_EQ(dialog->GetControls().size(), 1u);
    // Three lines for five failed lookups: one for dialog 2, one for control 6 and one for the
    // sheet.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 3) << messages;
    // A lookup that inserted a null entry would leave it in the walk, so a full update and render
    // are run after the misses.
    gui.Update();
    gui.Render();
    EXPECT_EQ(gui.GetDlg(1), dialog);
}

TEST_F(Dialogs, GetControlFindsTheFirstWithTheIdInCreationOrder) {
    DXDialog* dialog = Dialog(1);
    tessel::DXButton* first = dialog->AddButton(5, 0, 0, "");
    // Ids need not be unique within a dialog. The second button is made without complaint, but a
    // lookup by id gives the earlier one.
    dialog->AddButton(5, 0.5f, 0, "");
    EXPECT_EQ(dialog->GetControl(5), first);
}

TEST_F(Dialogs, ADialogOnAnUnknownSheetIsReportedAndItsControlsHaveNoImage) {
    testing::internal::CaptureStderr();
    DXDialog* dialog = gui.CreateDlg(4, "neverAdded");
    tessel::DXButton* button = dialog->AddButton(5, 0.5f, 0.5f, "OK");
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("neverAdded"), std::string::npos) << messages;
    // The button is still made, so a caller gets a usable pointer; with no sheet to cut a picture
    // from, its width is 0.
    EXPECT_EQ(button->GetWidth(), 0);
    EXPECT_EQ(button->GetSprite()->texture, nullptr);
    EXPECT_EQ(gui.GetSpriteSheet("neverAdded"), nullptr) << "nothing was registered under the name";
}

TEST_F(Dialogs, AReplacedIdLeavesTheOldDialogOutOfTheWalk) {
    DXDialog* old = Dialog(1);
    // Both buttons stand at half of 800 by 600, that is at (400, 300), so the click at (410, 305)
    // would hit the old one too if its dialog were still updated. Different ids, 5 and 6, tell the
    // senders apart.
    old->AddButton(5, 0.5f, 0.5f, "");
    DXDialog* replacement = Dialog(1);
    replacement->AddButton(6, 0.5f, 0.5f, "");
    EXPECT_EQ(gui.GetDlg(1), replacement);
    ClickAt(410, 305);
    for (const Event& e : TakeEvents()) EXPECT_EQ(e.id, 6) << e;
}

TEST_F(Dialogs, DialogsAreUpdatedAndDrawnInAscendingIdOrder) {
    // The ids are created out of order, so neither creation order nor its reverse could pass for
    // ascending order. The text of the label is its dialog's id, which lets the drawn texts be
    // read as an order.
    for (int id : {30, 10, 20}) Dialog(id)->AddStaticText(id, 0, 0, std::to_string(id));
    // The three buttons lie on top of one another. They must not consume the input, since a single
    // click has to reach all of them for the order to show.
    for (int id : {30, 10, 20}) gui.GetDlg(id)->AddButton(id, 0.5f, 0.5f, "")->SetConsumeInput(false);
    ClickAt(410, 305);
    std::vector<int> clicked;
    for (const Event& e : TakeEvents())
        if (e.event == tessel::EVENT_CLICKED) clicked.push_back(e.id);
    EXPECT_EQ(clicked, (std::vector<int>{10, 20, 30}));
    gui.Render();
    std::vector<std::string> drawn;
    for (const FakeDrawing::Text& t : drawing.texts)
        if (!t.text.empty()) drawn.push_back(t.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"10", "20", "30"}));
}

TEST_F(Dialogs, ShowingPutsEverySpriteIntoTheSceneOnceAndHidingTakesThemOut) {
    // Made with CreateDlg and not with the Dialog helper, which would show the dialog at once and
    // hide the state of a new one.
    DXDialog* dialog = gui.CreateDlg(1, "testSheet");
    dialog->AddButton(5, 0, 0, "");
    dialog->AddEditBox(6, 0, 0.5f, 100);
    dialog->AddRadioGroup(7, 0.5f, 0)->AddRadio(8);
    dialog->AddCheckBoxGroup(9, 0.5f, 0.5f)->AddBox(10);
    // One sprite each for the button, the edit box, the radio button and the check box. The two
    // groups add none of their own.
    ASSERT_EQ(dialog->GetSprites().size(), 4u);
    EXPECT_TRUE(scene.GetNodes().empty()) << "a new dialog's sprites are not in the scene";
    dialog->SetVisible(true);
    // Showing a dialog that is already shown must not put its sprites in again; the count of 1
    // below depends on it.
    dialog->SetVisible(true);
    for (tessel::SpriteNode* sprite : dialog->GetSprites()) EXPECT_EQ(CountInScene(scene, sprite), 1);
    dialog->SetVisible(false);
    EXPECT_TRUE(scene.GetNodes().empty());
    // Shown once more so that the shutdown has sprites to take out of the scene.
    dialog->SetVisible(true);
    gui.Shutdown();
    EXPECT_TRUE(scene.GetNodes().empty()) << "a shown dialog takes its sprites out when it goes";
}

TEST_F(Dialogs, SetVisiblePassesTheFlagToTheListedControls) {
    DXDialog* dialog = Dialog(1);
    tessel::DXButton* button = dialog->AddButton(5, 0, 0, "");
    tessel::DXRadioGroup* radios = dialog->AddRadioGroup(7, 0.5f, 0);
    tessel::DXRadioButton* radio = radios->AddRadio(8);
    dialog->SetVisible(false);
    EXPECT_FALSE(button->IsVisible());
    // Besides leaving the scene with its dialog, a hidden control's sprite has its alpha set to 0.
    EXPECT_EQ(button->GetSprite()->color.a, 0.0f);
    EXPECT_FALSE(radios->IsVisible());
    EXPECT_TRUE(radio->IsVisible()) << "children of groups are not in the list";
}

TEST_F(Dialogs, SetCallbackReachesListedControlsAndCheckBoxesButNotRadioButtons) {
    DXDialog* dialog = gui.CreateDlg(1, "testSheet");
    tessel::DXButton* button = dialog->AddButton(5, 0, 0, "");
    tessel::DXRadioButton* radio = dialog->AddRadioGroup(7, 0.5f, 0)->AddRadio(8);
    tessel::DXCheckBox* box = dialog->AddCheckBoxGroup(9, 0.5f, 0.5f)->AddBox(10);
    // The callback is set after the controls exist, so it has to be handed down to them. CreateDlg
    // is used because the Dialog helper would have installed a recorder before the first control
    // was made.
    dialog->SetCallback(Recorder());
    button->Press();
    radio->Select();
    box->Check();
    // Button 5 raises event 3 and check box 10 raises event 8, although the box is a child of its
    // group. Selecting the radio button leaves nothing between them, since it was given no
    // callback.
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{5, 3, 0}, {10, 8, 0}}));
}

TEST_F(Dialogs, FactoriesGiveTheDialogsFlagsColoursAndCallback) {
    DXDialog* dialog = gui.CreateDlg(1, "testSheet");
    // Flag and callback are set before any control is made, the reverse of the test above: here
    // the factories have to copy them.
    dialog->ShowBoundingBox(true);
    dialog->SetCallback(Recorder());
    // The braces make the factories run from left to right, so made[i] holds the control with id i
    // + 1.
    std::vector<tessel::DXControl*> made{dialog->AddButton(1, 0, 0, "x"), dialog->AddEditBox(2, 0, 0, 50),
                                         dialog->AddRadioGroup(3, 0, 0), dialog->AddCheckBoxGroup(4, 0, 0)};
    for (tessel::DXControl* control : made) {
        EXPECT_EQ(control->GetParent(), dialog) << control->GetID();
        EXPECT_TRUE(control->IsBoundingBoxShown()) << control->GetID();
        control->Press();
    }
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, 3, 0}, {2, 3, 0}, {3, 3, 0}, {4, 3, 0}}));
    // Just the first two, the button and the edit box, are checked for the hover colour of the
    // sheet.
    for (int i : {0, 1}) EXPECT_EQ(made[i]->GetHoverColor(), tessel::ColorRGBA(0, 1, 0, 1));
    tessel::DXStaticText* text = dialog->AddStaticText(5, 0, 0, "t");
    EXPECT_TRUE(text->IsBoundingBoxShown());
    EXPECT_FALSE(text->GetCallback()) << "static texts get no callback";
}

TEST_F(Dialogs, InitMakesTheContextOnce) {
    tessel::DXGUIContext* context = gui.GetContext();
    FakeDrawing other;
    tessel::Scene otherScene;
    // A second Init with another drawing and scene changes nothing: the context and both of its
    // pointers stay those of SetUp.
    gui.Init(&other, &otherScene);
    EXPECT_EQ(gui.GetContext(), context);
    EXPECT_EQ(context->GetDrawing(), &drawing);
    EXPECT_EQ(context->GetScene(), &scene);
}

TEST_F(Dialogs, AHandlerMayShowHideAndCreateDialogsWhileTheyAreUpdated) {
    DXDialog* menu = Dialog(1);
    DXDialog* next = Dialog(2);
    // Hidden first, so that its being visible at the end can come only from the handler.
    next->SetVisible(false);
    menu->AddButton(5, 0.5f, 0.5f, "");
    menu->SetCallback([&](tessel::DXControl*, int event, int, int) {
        if (event != tessel::EVENT_CLICKED) return;
        menu->SetVisible(false);
        next->SetVisible(true);
        // The handler was called from a button of this very dialog, so the replaced dialog has to
        // stay alive until its update returns. The menu pointer is not used after this call.
        gui.CreateDlg(1, "testSheet");  // replaces the dialog being updated
        // A new id added during the walk must not upset it, even one that sorts after the dialogs
        // still to come.
        gui.CreateDlg(99, "testSheet");
    });
    ClickAt(410, 305);
    // Ids 1, 2 and 99: the replacement takes over an existing entry and adds none.
    EXPECT_EQ(gui.GetDialogs().size(), 3u);
    EXPECT_TRUE(next->IsVisible());
}

}  // namespace
}  // namespace gui_test
