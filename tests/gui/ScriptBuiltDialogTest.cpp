// A dialog built by a script through the engine binding, with a control of every class, driven by scripted
// input as the program drives it: the button clicked, a scroll bar stepped and dragged, a list scrolled and
// a row chosen, a drop list opened and an entry taken, a slider dragged, text typed; the listener installed
// afterwards (as a program state installs its own) hears the events with the controls' ids and values.
#include "GuiFixture.h"

#include "core/Bindings/EngineBindings.h"
#include "core/GUI/DXButton.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDropList.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXListBox.h"
#include "core/GUI/DXListItem.h"
#include "core/GUI/DXRadioGroup.h"
#include "core/GUI/DXSlider.h"
#include "core/GUI/DXStaticText.h"
#include "core/GUI/DXVScrollbar.h"

#include <algorithm>

namespace gui_test {
namespace {

// Positions on the 800 x 600 back buffer, as the script's fractions place them.
constexpr const char* kScript = R"(
scriptSheet = {
    spriteSheet = "script.dds",
    defaultColor = { 0.5, 0.5, 0.5, 1 }, pressedColor = { 1, 0, 0, 1 }, hoverColor = { 0, 1, 0, 1 },
    button = { 0, 0, 100, 20 }, editbox = { 0, 20, 200, 40 },
    unchecked = { 100, 0, 116, 16 }, checked = { 116, 0, 132, 16 },
    radioUnselect = { 132, 0, 148, 16 }, radioSelect = { 148, 0, 164, 16 },
    arrowUp = { 0, 40, 10, 50 }, arrowDown = { 10, 40, 20, 50 }, thumb = { 20, 40, 30, 60 }, slider = { 30, 40, 50, 50 },
}
GUI_TEST_DIALOG = 70

local manager = GetDlgMgr()
manager:AddSpriteSheet("scriptSheet")
local dialog = manager:CreateDlg(GUI_TEST_DIALOG, "scriptSheet")
dialog:AddStaticText(1, 10 / 800, 10 / 600, "Title"):SetTextColor(ColorRGBA(1, 1, 0, 1))
dialog:AddButton(2, 10 / 800, 60 / 600, "OK")                         -- 10..110 x 60..80
dialog:AddCustomButton(3, 160 / 800, 60 / 600, "", "thumb")
local radios = dialog:AddRadioGroup(4, 10 / 800, 120 / 600)
radios:SetSelected(radios:AddRadio(41))
radios:AddRadio(42):Select()
dialog:AddCheckBoxGroup(5, 80 / 800, 120 / 600):AddBox(51)
dialog:AddEditBox(6, 240 / 800, 60 / 600, 150)                        -- 240..390 x 60..80
dialog:AddVScrollbar(7, 400 / 800, 60 / 600, 100, 0, 4, 0)            -- arrows 60..70 and 150..160
local list = dialog:AddListBox(8, 10 / 800, 240 / 600, 100, 60)        -- rows of 20; its bar at x 110
for i, name in ipairs({ "a", "b", "c", "d", "e" }) do list:AddItem(80 + i, name) end
local drop = dialog:AddDropList(9, 240 / 800, 240 / 600, 100, 80)     -- arrow at 340; rows from y 260
drop:AddItem(91, "north")
drop:AddItem(92, "south")
dialog:AddSlider(10, 10 / 800, 420 / 600, 200, 0, 10, 0)              -- band 10..210 x 415..425
spare = DXHScrollbar()
dialog:SetVisible(false)
)";

class ScriptBuiltDialog : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        tessel::RegisterEngineLuaBindings();
        Manager().Init(&drawing, &scene);
        ASSERT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().DoString(kScript), 0);
        dialog = Manager().GetDlg(70);
        ASSERT_NE(dialog, nullptr);
        dialog->SetCallback(Recorder());
        dialog->SetVisible(true);
    }
    void TearDown() override {
        tessel::Singleton<tessel::LuaEnv>::Instance().DoString("spare = nil; collectgarbage()");
        Manager().Shutdown();
        tessel::lifetime<tessel::DXDialogManager>::holder()->destroy_instance();
        GuiFixture::TearDown();
    }
    static tessel::DXDialogManager& Manager() { return tessel::Singleton<tessel::DXDialogManager>::Instance(); }
    tessel::DXDialogManager& Updated() override { return Manager(); }

    template <class T>
    T* Control(int id) {
        return dynamic_cast<T*>(dialog->GetControl(id));
    }
    // The codes one id raised, in order, leaving out the enter, leave and press-outside events of the cursor's way.
    std::vector<int> CodesOf(int id) {
        std::vector<int> codes;
        for (const Event& e : events)
            if (e.id == id && e.event != 4 && e.event != 5 && e.event != 6) codes.push_back(e.event);
        return codes;
    }

    tessel::DXDialog* dialog = nullptr;
};

TEST_F(ScriptBuiltDialog, TheScriptMadeAControlOfEveryClassWhereItSaid) {
    EXPECT_EQ(dialog->GetControls().size(), 10u);
    EXPECT_NE(Control<tessel::DXStaticText>(1), nullptr);
    EXPECT_EQ(Control<tessel::DXStaticText>(1)->GetTextColor(), tessel::ColorRGBA(1, 1, 0, 1));
    ASSERT_NE(Control<tessel::DXButton>(2), nullptr);
    EXPECT_EQ(Control<tessel::DXButton>(2)->GetPosition(), math::Vector3(10, 60, 0.1f));
    EXPECT_EQ(Control<tessel::DXButton>(3)->GetWidth(), 10) << "the custom sprite's size";
    ASSERT_NE(Control<tessel::DXRadioGroup>(4), nullptr);
    EXPECT_EQ(Control<tessel::DXRadioGroup>(4)->GetRadios().size(), 2u);
    EXPECT_EQ(Control<tessel::DXRadioGroup>(4)->GetSelected(), Control<tessel::DXRadioGroup>(4)->GetRadios()[0]);
    ASSERT_NE(Control<tessel::DXCheckBoxGroup>(5), nullptr);
    EXPECT_EQ(Control<tessel::DXCheckBoxGroup>(5)->GetBoxes().size(), 1u);
    EXPECT_NE(Control<tessel::DXEditBox>(6), nullptr);
    EXPECT_EQ(Control<tessel::DXVScrollbar>(7)->GetMax(), 4);
    EXPECT_EQ(Control<tessel::DXListBox>(8)->GetItems().size(), 5u);
    EXPECT_EQ(Control<tessel::DXDropList>(9)->GetListBox()->GetItems().size(), 2u);
    EXPECT_EQ(Control<tessel::DXSlider>(10)->GetMax(), 10);
    for (tessel::DXControl* control : dialog->GetControls())  // a scroll bar's factory gives it no parent
        EXPECT_EQ(control->GetParent(), control->GetID() == 7 ? nullptr : dialog) << control->GetID();
    EXPECT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().DoString("assert(spare ~= nil)"), 0);
}

TEST_F(ScriptBuiltDialog, ScrollingChoosingDraggingAndTypingReachTheListener) {
    ClickAt(50, 70);  // the button
    EXPECT_EQ(CodesOf(2), (std::vector<int>{0, 3}));

    auto* bar = Control<tessel::DXVScrollbar>(7);
    ClickAt(405, 155);  // its down arrow
    EXPECT_EQ(bar->GetValue(), 1);
    MoveTo(405, 60 + 47);  // its track, the cell of value 2
    Down();
    Frame();
    Up();
    Frame();
    EXPECT_EQ(bar->GetValue(), 2);
    EXPECT_EQ(CodesOf(7), (std::vector<int>{0, 3, 10, 0, 3, 11}));

    auto* list = Control<tessel::DXListBox>(8);
    ClickAt(115, 295);  // the list's own down arrow
    EXPECT_EQ(list->GetScrollbar()->GetValue(), 1);
    ClickAt(60, 250);  // the row now at the top, "b"
    ASSERT_EQ(list->GetSelectedItems().size(), 1u);
    EXPECT_EQ(list->GetSelectedItems()[0]->GetText(), "b");
    EXPECT_EQ(list->GetSelectedItems()[0]->GetID(), 82);
    const std::vector<int> listCodes = CodesOf(8);
    EXPECT_EQ(std::count(listCodes.begin(), listCodes.end(), int{tessel::EVENT_LIST_SELECT}), 1);

    auto* drop = Control<tessel::DXDropList>(9);
    ClickAt(345, 245);  // the arrow
    EXPECT_TRUE(drop->IsOpen());
    EXPECT_EQ(CodesOf(1), (std::vector<int>{0, 3})) << "the arrow reports with id 1";
    ClickAt(290, 290);  // "south"
    EXPECT_FALSE(drop->IsOpen());
    EXPECT_EQ(drop->GetEditBox()->GetText(), "south");
    const std::vector<int> dropCodes = CodesOf(9);
    EXPECT_EQ(std::count(dropCodes.begin(), dropCodes.end(), int{tessel::EVENT_LIST_SELECT}), 1);

    auto* slider = Control<tessel::DXSlider>(10);
    MoveTo(10 + 95, 423);
    Down();
    Frame();
    Frame();
    Up();
    Frame();
    EXPECT_EQ(slider->GetValue(), 5);
    EXPECT_EQ(CodesOf(10), (std::vector<int>{15, 0, 15}));

    ClickAt(250, 70);  // the edit box takes the focus
    events.clear();
    devices->KeyDown(0x2D);  // x
    devices->KeyUp(0x2D);
    Frame();
    EXPECT_EQ(Control<tessel::DXEditBox>(6)->GetText(), "x");
    std::vector<Event> typed;
    for (const Event& e : events)
        if (e.id == 6) typed.push_back(e);
    EXPECT_EQ(typed, (std::vector<Event>{{6, 17, 'x'}, {6, 18, 'x'}}));
}

TEST_F(ScriptBuiltDialog, HidingTheDialogTakesItsSpritesOutOfTheSceneAndSilencesIt) {
    const std::size_t shown = scene.GetNodes().size();
    EXPECT_EQ(shown, dialog->GetSprites().size());
    ASSERT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().DoString("GetDlgMgr():CreateDlg(71, 'scriptSheet')"), 0);
    dialog->SetVisible(false);
    EXPECT_TRUE(scene.GetNodes().empty());
    ClickAt(50, 70);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace gui_test
