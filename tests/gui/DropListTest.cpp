// Drop lists: how the factory wires and lays out the parts, opening and closing with the arrow, choosing a
// row (its text in the edit box, the list closing), and what reaches the listener.
#include "CompositeFixture.h"

#include "core/GUI/DXDropList.h"
#include "core/GUI/DXEditBox.h"

#include <algorithm>

namespace gui_test {
namespace {

using tessel::DXDropList;

// A drop list at (80, 60), 100 wide and 80 high: the edit box 80..180 x 60..80, the arrow at (180, 60)
// 10 x 10, and the list below the edit box, 60 high: rows at 80, 100 and 120.
class DropLists : public CompositeFixture {
protected:
    // Builds the dialog with one drop list of three rows and hands back the list. The pointer is
    // captured by reference because the control is made inside the callback; the dialog is kept
    // for tests that hide and show it. The fractions 0.1 of 800 by 600 give the place (80, 60).
    DXDropList* Drop() {
        DXDropList* made = nullptr;
        dialog = Built([&](tessel::DXDialog* d) {
            made = d->AddDropList(30, 0.1f, 0.1f, 100, 80);
            for (const char* name : {"alpha", "beta", "gamma"}) made->AddItem(1, name);
        });
        return made;
    }
    // The middle of a row of the open list. With rows 20 high, index 1 gives 80 + 20 + 10 = 110.
    static int RowY(int index) { return 80 + kRow * index + kRow / 2; }
    void ClickArrow() { ClickAt(185, 65); }
    // Takes the events of one id and keeps only their codes, in the order they were raised.
    std::vector<int> CodesOf(int id) {
        std::vector<int> codes;
        for (const Event& e : TakeEventsOf(id)) codes.push_back(e.event);
        return codes;
    }

    tessel::DXDialog* dialog = nullptr;
};

TEST_F(DropLists, TheFactoryWiresAndLaysOutThePartsClosed) {
    DXDropList* drop = Drop();
    EXPECT_EQ(drop->GetArrow()->GetID(), 1);
    EXPECT_FALSE(drop->GetArrow()->GetConsumeInput());
    // The edit box and the list share the drop list's id 30, while the arrow has its own. A
    // listener that gets id 30 therefore has to look at the event code to tell a chosen row from
    // an edit box event.
    EXPECT_EQ(drop->GetEditBox()->GetID(), 30);
    EXPECT_EQ(drop->GetListBox()->GetID(), 30);
    EXPECT_FALSE(drop->GetListBox()->GetConsumeInput());
    EXPECT_FALSE(drop->GetConsumeInput());
    EXPECT_EQ(drop->GetParent(), dialog);
    EXPECT_EQ(drop->GetEditBox()->GetPosition(), math::Vector3(80, 60, 0.1f));
    EXPECT_EQ(drop->GetArrow()->GetPosition(), math::Vector3(180, 60, 0.1f));
    // The list begins where the edit box ends, at 60 + 20 = 80, and gets what is left of the
    // height: 80 - 20 = 60, room for three rows.
    EXPECT_EQ(drop->GetListBox()->GetPosition(), math::Vector3(80, 80, 0.1f));
    EXPECT_EQ(drop->GetListBox()->GetHeight(), 60);
    EXPECT_EQ(drop->GetListBox()->GetWidth(), 100);
    EXPECT_FALSE(drop->IsOpen());
    // The rows exist while the list is closed; they are merely hidden.
    EXPECT_EQ(Shown(drop->GetListBox()), std::vector<bool>(3, false));
    // The dialog's listener, installed after the drop list was made, reaches its three parts.
    for (const tessel::DXControl* part :
         {static_cast<const tessel::DXControl*>(drop->GetArrow()), static_cast<const tessel::DXControl*>(drop->GetEditBox()),
          static_cast<const tessel::DXControl*>(drop->GetListBox())})
        EXPECT_TRUE(part->GetCallback());
}

TEST_F(DropLists, TheArrowOpensAndClosesTheList) {
    DXDropList* drop = Drop();
    ClickArrow();
    EXPECT_TRUE(drop->IsOpen());
    EXPECT_EQ(Shown(drop->GetListBox()), std::vector<bool>(3, true));
    EXPECT_EQ(CodesOf(1), (std::vector<int>{5, 0, 3})) << "the arrow reports with id 1";
    ClickArrow();
    EXPECT_FALSE(drop->IsOpen());
    EXPECT_EQ(Shown(drop->GetListBox()), std::vector<bool>(3, false));
}

TEST_F(DropLists, ChoosingARowShowsItsTextAndClosesTheList) {
    DXDropList* drop = Drop();
    ClickArrow();
    // Drops the events of the arrow's click, so that the codes counted below belong to the choice
    // of the row.
    TakeEvents();
    ClickAt(130, RowY(1));
    EXPECT_FALSE(drop->IsOpen());
    EXPECT_EQ(drop->GetEditBox()->GetText(), "beta");
    // The caret goes behind the last of the four characters, as if the text had been typed.
    EXPECT_EQ(drop->GetEditBox()->GetCaret(), 4);
    const std::vector<int> codes = CodesOf(30);
    // Edit box events arrive under id 30 too, so the selection code is counted instead of
    // comparing the whole sequence.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int{tessel::EVENT_LIST_SELECT}), 1);
    ASSERT_EQ(drop->GetSelectedItems().size(), 1u);
    EXPECT_EQ(drop->GetSelectedItems()[0]->GetText(), "beta");
    // The same spot would hit row 2 of an open list; opening it first, as below, makes the same
    // click count.
    ClickAt(130, RowY(2));
    EXPECT_EQ(drop->GetEditBox()->GetText(), "beta") << "a closed list's rows take no clicks";
    ClickArrow();
    ClickAt(130, RowY(2));
    EXPECT_EQ(drop->GetEditBox()->GetText(), "gamma");
    EXPECT_FALSE(drop->IsOpen());
}

TEST_F(DropLists, TheChosenRowIsTheFirstSelectedAndOnlyAClickOnItCloses) {
    DXDropList* drop = Drop();
    // Choosing by index needs no open list. The text is checked after the arrow's click, whose
    // frames give the drop list its updates.
    ASSERT_TRUE(drop->SelectItem(0));
    ClickArrow();
    EXPECT_EQ(drop->GetEditBox()->GetText(), "alpha");
    // Left Ctrl stays down through both frames of the click, so row 2 joins row 0 in the selection
    // instead of replacing it. Row 0 is still the first selected, hence the unchanged text and the
    // open list.
    devices->KeyDown(0x1D);
    ClickAt(130, RowY(2));
    devices->KeyUp(0x1D);
    EXPECT_TRUE(drop->IsOpen()) << "the click landed on a row that is not the chosen one";
    EXPECT_EQ(drop->GetEditBox()->GetText(), "alpha");
    EXPECT_EQ(drop->GetSelectedItems().size(), 2u);
}

TEST_F(DropLists, ShowingTheDialogAgainClosesTheList) {
    DXDropList* drop = Drop();
    ClickArrow();
    ASSERT_TRUE(drop->IsOpen());
    dialog->SetVisible(false);
    // Showing passes the visible flag down to the parts, which by itself would bring up the rows.
    // The drop list has to come back closed, with only its edit box and arrow visible.
    dialog->SetVisible(true);
    EXPECT_FALSE(drop->IsOpen());
    EXPECT_TRUE(drop->GetEditBox()->IsVisible());
    EXPECT_TRUE(drop->GetArrow()->IsVisible());
}

TEST_F(DropLists, ClearEmptiesTheBoxAndTheListAndBadIndexesAreRefused) {
    DXDropList* drop = Drop();
    ASSERT_TRUE(drop->SelectItem(2));
    // A frame gives the drop list the update in which the chosen row's text can reach the edit
    // box.
    Frame();
    ASSERT_EQ(drop->GetEditBox()->GetText(), "gamma");
    testing::internal::CaptureStderr();
    // 3 is one past the last row. 200 and -56 have the same low eight bits, so an index cut to a
    // byte could not tell them apart.
    for (int index : {3, 200, -56, -1}) EXPECT_FALSE(drop->SelectItem(index)) << index;
    testing::internal::GetCapturedStderr();
    drop->Clear();
    EXPECT_EQ(drop->GetEditBox()->GetText(), "");
    EXPECT_EQ(drop->GetEditBox()->GetCaret(), 0);
    EXPECT_TRUE(drop->GetListBox()->GetItems().empty());
    // Rows are reused after a clear, so a new row could bring an old selection with it. The empty
    // edit box after a frame shows that it does not.
    drop->AddItem(1, "delta");
    Frame();
    EXPECT_EQ(drop->GetEditBox()->GetText(), "") << "nothing is chosen in the new rows";
}

}  // namespace
}  // namespace gui_test
