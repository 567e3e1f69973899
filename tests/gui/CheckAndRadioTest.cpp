// Check boxes and radio buttons with their groups: toggling, exclusivity, the events, and what each group
// passes on to its children.
#include "GuiFixture.h"

#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXRadioButton.h"
#include "core/GUI/DXRadioGroup.h"
#include "core/Renderer/SpriteNode.h"

namespace gui_test {
namespace {

using tessel::DXCheckBox;
using tessel::DXCheckBoxGroup;
using tessel::DXRadioButton;
using tessel::DXRadioGroup;

// Copies the sprite's four source coordinates into a vector, so that a rectangle can be compared
// as a whole in one expectation and is printed in full on a mismatch.
std::vector<int> SourceRect(const tessel::SpriteNode* sprite) {
    return std::vector<int>(sprite->sourceRect, sprite->sourceRect + 4);
}

// Left, top, right and bottom of the 16 x 16 images: the unchecked one spans x 100 to 116, and the
// checked one starts where it ends. A sprite's state is read below from which of these rectangles
// it shows.
const std::vector<int> kUnchecked{100, 0, 116, 16}, kChecked{116, 0, 132, 16};
const std::vector<int> kUnselected{132, 0, 148, 16}, kSelected{148, 0, 164, 16};

class CheckBoxes : public GuiFixture {
protected:
    // A group of three boxes at (80, 60), one under another, 16 high each.
    DXCheckBoxGroup* Group(int firstId = 11) {
        // The fractions come out as pixels: 0.1 of each screen dimension gives (80, 60). The group
        // has id 10 and its boxes count up from `firstId`, so by default they are 11, 12 and 13
        // and an event's id tells which box raised it.
        DXCheckBoxGroup* group = Dialog(1)->AddCheckBoxGroup(10, 0.1f, 0.1f);
        for (int i = 0; i < 3; ++i) group->AddBox(firstId + i);
        return group;
    }
    // The middle row of a box: index 1 gives 60 + 16 + 8 = 84. Keeping to the middle matters
    // because hit rectangles include their edges, so a click at y 76 would touch both box 0 and
    // box 1.
    static int BoxY(int index) { return 60 + 16 * index + 8; }
};

TEST_F(CheckBoxes, TheGroupStacksItsBoxesDownward) {
    DXCheckBoxGroup* group = Group();
    const std::vector<DXCheckBox*> boxes = group->GetBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    // The third box, for example, has to be at y 60 + 32 = 92. The sprite is checked as well as
    // the control, since the two hold their positions separately and the image must sit where the
    // clicks are tested.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i]->GetPosition(), math::Vector3(80, 60.0f + 16 * i, 0.1f));
        EXPECT_EQ(boxes[i]->GetSprite()->GetPosition(), math::Vector3(80, 60.0f + 16 * i, 0.1f));
        EXPECT_EQ(boxes[i]->GetID(), 11 + i);
        // A check box has no parent, unlike a radio button, whose parent is its group.
        EXPECT_EQ(boxes[i]->GetParent(), nullptr);
        EXPECT_EQ(SourceRect(boxes[i]->GetSprite()), kUnchecked);
    }
}

TEST_F(CheckBoxes, AListenedBoxRaisesItsClickButLeavesTheToggleToItsHandler) {
    DXCheckBoxGroup* group = Group();
    ClickAt(85, BoxY(1));
    EXPECT_FALSE(group->GetBoxes()[1]->IsChecked());
    // Keeps the middle box's events alone, so that anything raised under another id cannot upset
    // the exact comparison. The codes are 5 for mouse enter, 0 for clicked and 3 for pressed; the
    // check-changed code 8 must not be among them.
    std::vector<Event> fromBox;
    for (const Event& e : TakeEvents())
        if (e.id == 12) fromBox.push_back(e);
    EXPECT_EQ(fromBox, (std::vector<Event>{{12, 5, 0}, {12, 0, 0}, {12, 3, 0}}));
}

TEST_F(CheckBoxes, WithConsumeInputOffABoxTogglesItself) {
    DXCheckBoxGroup* group = Group();
    // The recorder stays attached, so this shows that a callback alone does not stop a box from
    // toggling: it does so only together with consume-input.
    group->SetConsumeInput(false);
    DXCheckBox* box = group->GetBoxes()[1];
    ClickAt(85, BoxY(1));
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(SourceRect(box->GetSprite()), kChecked);
    ClickAt(85, BoxY(1));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(SourceRect(box->GetSprite()), kUnchecked);
    int changes = 0;
    // The comparison is added as 0 or 1. Two clicks give two changes, one for checking and one for
    // unchecking.
    for (const Event& e : TakeEvents()) changes += e.id == 12 && e.event == tessel::EVENT_CHECK_CHANGED;
    EXPECT_EQ(changes, 2);
}

TEST_F(CheckBoxes, ABoxWithoutACallbackTogglesItself) {
    DXCheckBoxGroup* group = Group();
    // Removing the callback is the other way to make a box toggle itself; consume-input is left as
    // it was made.
    group->SetCallback(nullptr);
    ClickAt(85, BoxY(2));
    EXPECT_TRUE(group->GetBoxes()[2]->IsChecked());
    EXPECT_FALSE(group->GetBoxes()[0]->IsChecked());
}

TEST_F(CheckBoxes, CheckAndUncheckRaiseTheirEventEvenWithoutAChange) {
    DXCheckBox* box = Group()->GetBoxes()[0];
    box->Check();
    // The box is already checked here, yet the call raises code 8 again. A handler therefore
    // cannot take the event as proof that the state differs from before.
    box->Check();
    box->Uncheck();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{11, 8, 0}, {11, 8, 0}, {11, 8, 0}}));
}

TEST_F(CheckBoxes, TheBoxesFollowTheGroupsVisibilityCallbackAndConsumeInput) {
    DXCheckBoxGroup* group = Group();
    group->SetVisible(false);
    group->SetConsumeInput(false);
    int calls = 0;
    // Replaces the recorder the boxes were made with. Setting it on the group after the boxes
    // exist is the point: it has to reach children that are already there.
    group->SetCallback([&](tessel::DXControl*, int, int, int) { ++calls; });
    for (DXCheckBox* box : group->GetBoxes()) {
        EXPECT_FALSE(box->IsVisible());
        EXPECT_EQ(box->GetSprite()->color.a, 0.0f);
        EXPECT_FALSE(box->GetConsumeInput());
        // Raises the event from code, which works on a hidden box too and so shows which callback
        // the box holds.
        box->Check();
    }
    // Three boxes with one `Check` apiece: a box that had kept its old callback would leave the
    // count short.
    EXPECT_EQ(calls, 3);
    DXCheckBox* late = group->AddBox(20);
    EXPECT_FALSE(late->IsVisible()) << "a box added later takes the group's visibility";
}

TEST_F(CheckBoxes, AHiddenGroupsBoxesDoNothing) {
    DXCheckBoxGroup* group = Group();
    group->SetVisible(false);
    // Without this line the box would stay unchecked because it has a listener, and the test would
    // pass whether or not hiding had an effect.
    group->SetConsumeInput(false);
    ClickAt(85, BoxY(0));
    EXPECT_FALSE(group->GetBoxes()[0]->IsChecked());
}

class RadioButtons : public GuiFixture {
protected:
    // The same layout as the check boxes, with the group under id 20 and its buttons under 21, 22
    // and 23.
    DXRadioGroup* Group() {
        DXRadioGroup* group = Dialog(1)->AddRadioGroup(20, 0.1f, 0.1f);
        for (int i = 0; i < 3; ++i) group->AddRadio(21 + i);
        return group;
    }
    static int RadioY(int index) { return 60 + 16 * index + 8; }
    // The radio-changed events, in order, as the ids that raised them.
    std::vector<int> Changes() {
        // Taking the events also empties the record, so a call reports what has happened since the
        // previous one. Events of other kinds are dropped on the way.
        std::vector<int> ids;
        for (const Event& e : TakeEvents())
            if (e.event == tessel::EVENT_RADIO_CHANGED) ids.push_back(e.id);
        return ids;
    }
};

TEST_F(RadioButtons, TheGroupStacksItsButtonsAndIsTheirParent) {
    DXRadioGroup* group = Group();
    ASSERT_EQ(group->GetRadios().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        DXRadioButton* radio = group->GetRadios()[i];
        EXPECT_EQ(radio->GetPosition(), math::Vector3(80, 60.0f + 16 * i, 0.1f));
        // The parent link is to the group and not to the dialog.
        EXPECT_EQ(radio->GetParent(), group);
        EXPECT_EQ(SourceRect(radio->GetSprite()), kUnselected);
    }
}

TEST_F(RadioButtons, SelectingAnotherUnselectsThePreviousFirst) {
    DXRadioGroup* group = Group();
    // A button with a listener that consumes input leaves the selection to its handler. Turning
    // that off on the buttons themselves is necessary, as the group does not pass the setting on.
    for (DXRadioButton* radio : group->GetRadios()) radio->SetConsumeInput(false);
    ClickAt(85, RadioY(0));
    // Nothing was selected before, so there is no button to unselect and a single event comes.
    EXPECT_EQ(Changes(), std::vector<int>{21});
    ClickAt(85, RadioY(2));
    EXPECT_EQ(Changes(), (std::vector<int>{21, 23})) << "the old one's event first";
    EXPECT_FALSE(group->GetRadios()[0]->IsSelected());
    EXPECT_TRUE(group->GetRadios()[2]->IsSelected());
    // The group's record has to agree with the buttons' own flags, which are kept apart from it.
    EXPECT_EQ(group->GetSelected(), group->GetRadios()[2]);
    EXPECT_EQ(SourceRect(group->GetRadios()[0]->GetSprite()), kUnselected);
    EXPECT_EQ(SourceRect(group->GetRadios()[2]->GetSprite()), kSelected);
    ClickAt(85, RadioY(2));
    EXPECT_TRUE(Changes().empty()) << "clicking the selected one changes nothing";
}

TEST_F(RadioButtons, AListenedButtonDoesNotSelectItself) {
    DXRadioGroup* group = Group();
    ClickAt(85, RadioY(1));
    EXPECT_FALSE(group->GetRadios()[1]->IsSelected());
    EXPECT_TRUE(Changes().empty());
}

TEST_F(RadioButtons, SetSelectedRecordsWithoutChangingAnyImage) {
    DXRadioGroup* group = Group();
    for (DXRadioButton* radio : group->GetRadios()) radio->SetConsumeInput(false);
    // Stores the button as the group's selection and does nothing more: its image stays unselected
    // and no event is raised.
    group->SetSelected(group->GetRadios()[1]);
    EXPECT_EQ(SourceRect(group->GetRadios()[1]->GetSprite()), kUnselected);
    EXPECT_TRUE(Changes().empty());
    // The next click shows what the record is for. The group unselects button 22, which raises its
    // event although it never looked selected, and then 21 raises its own.
    ClickAt(85, RadioY(0));
    EXPECT_EQ(Changes(), (std::vector<int>{22, 21})) << "the recorded one is unselected";
    EXPECT_EQ(group->GetSelected(), group->GetRadios()[0]);
}

TEST_F(RadioButtons, TheGroupPassesNothingOn) {
    DXRadioGroup* group = Group();
    int calls = 0;
    group->SetCallback([&](tessel::DXControl*, int, int, int) { ++calls; });
    group->SetVisible(false);
    group->SetConsumeInput(false);
    group->ShowBoundingBox(true);
    for (DXRadioButton* radio : group->GetRadios()) {
        EXPECT_TRUE(radio->IsVisible());
        EXPECT_TRUE(radio->GetConsumeInput());
        EXPECT_FALSE(radio->IsBoundingBoxShown());
        // Selecting from code does not unselect the previous button through the group, so the
        // result is 21, 22, 23. Clicks on the three in turn would give 21, 21, 22, 22, 23.
        radio->Select();
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Changes(), (std::vector<int>{21, 22, 23})) << "they keep the factory's copy of the dialog's";
}

TEST_F(RadioButtons, AHiddenRadioGroupStillUpdatesItsButtons) {
    DXRadioGroup* group = Group();
    for (DXRadioButton* radio : group->GetRadios()) radio->SetConsumeInput(false);
    // The buttons stay visible when their group is hidden, and the click still reaches them. A
    // hidden check box group behaves the other way, because it hides its boxes.
    group->SetVisible(false);
    ClickAt(85, RadioY(1));
    EXPECT_TRUE(group->GetRadios()[1]->IsSelected());
}

TEST_F(RadioButtons, DialogLookupsDoNotFindGroupedChildren) {
    tessel::DXDialog* dialog = gui.CreateDlg(1, "testSheet");
    DXRadioGroup* radios = dialog->AddRadioGroup(20, 0, 0);
    radios->AddRadio(21);
    DXCheckBoxGroup* boxes = dialog->AddCheckBoxGroup(30, 0.5f, 0);
    boxes->AddBox(31);
    // Holds back whatever the failing lookups write to stderr. The matching call at the end stops
    // the capture and throws the text away.
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog->GetControl(20), radios);
    EXPECT_EQ(dialog->GetControl(30), boxes);
    // Children are reached through their group, so a handler that knows just a child's id cannot
    // get the control from the dialog.
    EXPECT_EQ(dialog->GetControl(21), nullptr);
    EXPECT_EQ(dialog->GetControl(31), nullptr);
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace gui_test
