// List boxes: the window of rows the scroll bar shows, selection by click with and without Ctrl, the row
// highlight, and the guards: indexes outside the rows, a refill after a clear, rows measured 0 high, and
// rows kept across clears so a list refilled again and again makes no more sprites.
#include "CompositeFixture.h"

#include "core/GUI/DXSpriteSheet.h"
#include "core/GUI/DXStaticText.h"

namespace gui_test {
namespace {

using tessel::DXListBox;
using tessel::DXListItem;

constexpr int kLeftCtrl = 0x1D, kRightCtrl = 0x9D;

// A list at (80, 60), 100 wide and 60 high: three rows of 20 fit. Its bar stands at (180, 60): up arrow
// 60..70, track 70..110 (a thumb of 20 leaves 20 of travel), down arrow 110..120.
class ListBoxes : public CompositeFixture {
protected:
    // Builds a dialog with one list of the given number of rows; 0 gives an empty list. Row i gets
    // id 100 + i and a text of four characters, 32 wide for the row counts used here, while the
    // list itself has id 20.
    DXListBox* List(int rows) {
        DXListBox* made = nullptr;
        dialog = Built([&](tessel::DXDialog* d) {
            made = d->AddListBox(20, 0.1f, 0.1f, 100, 60);
            for (int i = 0; i < rows; ++i) made->AddItem(100 + i, "row" + std::to_string(i));
        });
        return made;
    }
    // The middle of a row while the list is at its top. Index 3 gives 60 + 60 + 10 = 130, which is
    // already below the list's end at 120.
    static int RowY(int index) { return 60 + kRow * index + kRow / 2; }
    // Counts the selections raised since the last call: the list's events are taken out as they
    // are counted, so tests compare the number for each step and not a running total.
    int ListSelections() {
        int count = 0;
        for (const Event& e : TakeEventsOf(20)) count += e.event == tessel::EVENT_LIST_SELECT;
        return count;
    }

    tessel::DXDialog* dialog = nullptr;
};

TEST_F(ListBoxes, RowsStackDownwardWithTheirLabelsCentredOnAStretchedHighlight) {
    DXListBox* list = List(2);
    ASSERT_EQ(list->GetItems().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const DXListItem* row = list->GetItems()[i];
        EXPECT_EQ(row->GetPosition(), math::Vector3(80, 60.0f + kRow * i, 0.1f));
        EXPECT_EQ(row->GetWidth(), 100);
        EXPECT_EQ(row->GetHeight(), kRow);
        EXPECT_EQ(row->GetParent(), list);
        EXPECT_FALSE(row->GetCallback()) << "its list answers for it";
        EXPECT_EQ(row->GetText(), "row" + std::to_string(i));
        // "row0" is 32 wide: (100 - 32) x 0.5 across, (20 - 20) x 0.5 down.
        EXPECT_EQ(row->GetLabel()->GetPosition(), math::Vector3(114, 60.0f + kRow * i, 0.1f));
        // The highlight is stretched to fill the row: ten times its own width gives 100, while its
        // height already matches the 20 of the row.
        EXPECT_FLOAT_EQ(row->GetSprite()->scale[0], 10.0f);
        EXPECT_FLOAT_EQ(row->GetSprite()->scale[1], 1.0f);
    }
    // The bar stands outside the list's width, at 80 + 100 = 180.
    EXPECT_EQ(list->GetScrollbar()->GetPosition(), math::Vector3(180, 60, 0.1f));
    EXPECT_EQ(list->GetScrollbar()->GetID(), 0);
    EXPECT_EQ(list->GetScrollbar()->GetParent(), list);
}

TEST_F(ListBoxes, AWindowOfTheRowsThatFitIsShownAndTheBarCountsTheRest) {
    struct Case {
        int rows;
        // The largest scroll value is the number of rows less the three that fit, and not below 0:
        // 5 - 3 = 2. The bar is visible only when there is something to scroll.
        int max;
        std::vector<bool> shown;
        bool bar;
    } cases[] = {{1, 0, {true}, false},
                 {3, 0, {true, true, true}, false},
                 {4, 1, {true, true, true, false}, true},
                 {5, 2, {true, true, true, false, false}, true}};
    for (const Case& k : cases) {
        // The fixture is set up and torn down by hand so that a case starts with a new dialog
        // manager. The framework also runs SetUp before the first case and TearDown after the
        // last, so both have to bear being run twice in a row.
        SetUp();
        DXListBox* list = List(k.rows);
        Frame();
        EXPECT_EQ(list->GetScrollbar()->GetMax(), k.max) << k.rows << " rows";
        EXPECT_EQ(list->GetScrollbar()->GetValue(), 0) << k.rows << " rows";
        EXPECT_EQ(Shown(list), k.shown) << k.rows << " rows";
        EXPECT_EQ(list->GetScrollbar()->IsVisible(), k.bar) << k.rows << " rows";
        TearDown();
    }
}

TEST_F(ListBoxes, TheBarsArrowsAndTrackMoveTheWindow) {
    DXListBox* list = List(5);
    ClickAt(185, 115);  // down arrow
    EXPECT_EQ(list->GetScrollbar()->GetValue(), 1);
    EXPECT_EQ(Shown(list), (std::vector<bool>{false, true, true, true, false}));
    // Scrolling moves the rows themselves: row i stands at 60 + 20 x (i - value). At value 1 row 1
    // is at the list's top, and row 0 is hidden above it at 40.
    EXPECT_EQ(list->GetItems()[1]->GetPosition(), math::Vector3(80, 60, 0.1f));
    EXPECT_EQ(list->GetItems()[0]->GetPosition(), math::Vector3(80, 40, 0.1f));
    // The thumb's 20 of travel spread over two steps makes cells of 10, at 70, 80 and 90. The
    // press at 95 falls in the third cell, which is value 2.
    MoveTo(185, 95);  // the track's last cell, 90..100
    Down();
    Frame();
    Up();
    Frame();
    EXPECT_EQ(list->GetScrollbar()->GetValue(), 2);
    EXPECT_EQ(Shown(list), (std::vector<bool>{false, false, true, true, true}));
    ClickAt(185, 65);  // up arrow
    EXPECT_EQ(Shown(list), (std::vector<bool>{false, true, true, true, false}));
}

TEST_F(ListBoxes, AnAddedRowTakesTheListBackToItsTop) {
    DXListBox* list = List(5);
    ClickAt(185, 115);
    ClickAt(185, 115);
    ASSERT_EQ(list->GetScrollbar()->GetValue(), 2);
    // The list is scrolled to its end when the row comes. Six rows make the largest value 3, the
    // value returns to 0, and the rows move back with it; the new row waits hidden at 60 + 5 x 20
    // = 160.
    list->AddItem(200, "late");
    EXPECT_EQ(list->GetScrollbar()->GetMax(), 3);
    EXPECT_EQ(list->GetScrollbar()->GetValue(), 0);
    EXPECT_EQ(Shown(list), (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(list->GetItems()[0]->GetPosition(), math::Vector3(80, 60, 0.1f));
    EXPECT_EQ(list->GetItems()[5]->GetPosition(), math::Vector3(80, 160, 0.1f));
}

TEST_F(ListBoxes, HidingTheListHidesItsRowsAndBarAndShowingItBringsTheWindowBack) {
    DXListBox* list = List(5);
    ClickAt(185, 115);
    dialog->SetVisible(false);
    EXPECT_EQ(Shown(list), std::vector<bool>(5, false));
    EXPECT_FALSE(list->GetScrollbar()->IsVisible());
    // The scroll value of 1 outlives the hiding. Showing must bring back only the rows in that
    // window, not all five.
    dialog->SetVisible(true);
    EXPECT_EQ(Shown(list), (std::vector<bool>{false, true, true, true, false}));
    EXPECT_TRUE(list->GetScrollbar()->IsVisible());
}

TEST_F(ListBoxes, AClickSelectsTheRowAloneAndCtrlTogglesItAmongTheOthers) {
    DXListBox* list = List(3);
    ClickAt(130, RowY(0));
    EXPECT_EQ(Selected(list), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ListSelections(), 1);
    ClickAt(130, RowY(2));
    EXPECT_EQ(Selected(list), (std::vector<bool>{false, false, true}));
    // Without Ctrl a click on the selected row does not clear it, yet it still raises a selection
    // event; that is why two are counted for the clicks on row 2.
    ClickAt(130, RowY(2));
    EXPECT_EQ(Selected(list), (std::vector<bool>{false, false, true})) << "the only selected row stays selected";
    EXPECT_EQ(ListSelections(), 2);
    for (int ctrl : {kLeftCtrl, kRightCtrl}) {
        // The key stays down over two clicks: the first adds row 0 to row 2, the second takes it
        // out again. Both raise a selection, so removing a row is reported like adding one.
        devices->KeyDown(ctrl);
        ClickAt(130, RowY(0));
        EXPECT_TRUE(list->IsMultiSelect());
        EXPECT_EQ(Selected(list), (std::vector<bool>{true, false, true})) << ctrl;
        ClickAt(130, RowY(0));
        EXPECT_EQ(Selected(list), (std::vector<bool>{false, false, true})) << ctrl;
        devices->KeyUp(ctrl);
        EXPECT_EQ(ListSelections(), 2) << ctrl;
    }
}

TEST_F(ListBoxes, AClickOnAHiddenRowChangesNothing) {
    DXListBox* list = List(5);
    // Row 3 stands at 120..140, right under the list, and this click hits its middle. Hidden rows
    // keep a real place, so being hidden is what must stop the click.
    ClickAt(130, RowY(3));  // below the list, where row 3 waits hidden
    ClickAt(185, 115);
    // One step of scrolling has put row 0 at 40..60, so the click at 50 lands on it.
    ClickAt(130, 50);  // above the list, where row 0 was scrolled to
    EXPECT_EQ(Selected(list), std::vector<bool>(5, false));
    EXPECT_EQ(ListSelections(), 0);
}

TEST_F(ListBoxes, TheHighlightShowsHoverUnderTheCursorAndPressedWhileSelected) {
    DXListBox* list = List(3);
    // Selected by index, so its pressed colour owes nothing to the mouse, which rests on row 0.
    list->SelectItem(1);
    MoveTo(130, RowY(0));
    Frame();
    const tessel::DXSpriteSheet* sheet = gui.GetSpriteSheet("compositeSheet");
    EXPECT_EQ(list->GetItems()[0]->GetSprite()->color, sheet->GetHoverColor());
    EXPECT_EQ(list->GetItems()[1]->GetSprite()->color, sheet->GetPressedColor());
    EXPECT_EQ(list->GetItems()[2]->GetSprite()->color, sheet->GetDefaultColor());
    // The button goes down and is not released. Row 0 keeps its hover colour, so a press alone
    // neither selects the row nor shows it as pressed.
    Down();
    Frame();
    EXPECT_EQ(list->GetItems()[0]->GetSprite()->color, sheet->GetHoverColor()) << "the list holds the input";
}

TEST_F(ListBoxes, IndexesOutsideTheRowsAreRefused) {
    DXListBox* list = List(3);
    testing::internal::CaptureStderr();
    // The three rows have indexes 0 to 2; 3 is the first one past the end. A refused index leaves
    // the selection as it was.
    for (int index : {200, -1, 3}) EXPECT_FALSE(list->SelectItem(index)) << index;
    const std::string messages = testing::internal::GetCapturedStderr();
    // The message has to give the index as a number, as it was passed.
    EXPECT_NE(messages.find("no row 200"), std::string::npos) << messages;
    EXPECT_EQ(Selected(list), std::vector<bool>(3, false));
    EXPECT_TRUE(list->SelectItem(2));
    EXPECT_EQ(list->GetSelectedItems(), std::vector<DXListItem*>{list->GetItems()[2]});
    testing::internal::CaptureStderr();
    list->Clear();
    EXPECT_FALSE(list->SelectItem(0)) << "an empty list has no row 0";
    testing::internal::GetCapturedStderr();
}

TEST_F(ListBoxes, ARefillShorterThanTheWindowAfterAnOverflowShowsEveryRow) {
    DXListBox* list = List(5);
    list->Clear();
    // With no rows left the scroll range has to fall back from 2 to 0, or the refill would be
    // placed by the range of the old rows.
    EXPECT_EQ(list->GetScrollbar()->GetMax(), 0);
    EXPECT_FALSE(list->GetScrollbar()->IsVisible());
    list->AddItem(300, "only");
    Frame();
    ASSERT_EQ(list->GetItems().size(), 1u);
    EXPECT_EQ(Shown(list), std::vector<bool>{true});
    EXPECT_EQ(list->GetItems()[0]->GetText(), "only");
    // The row may be one kept from before the clear, so its text, id and place have to be those of
    // the new item.
    EXPECT_EQ(list->GetItems()[0]->GetID(), 300);
    EXPECT_EQ(list->GetItems()[0]->GetPosition(), math::Vector3(80, 60, 0.1f));
    list->Clear();
    Frame();
    EXPECT_TRUE(list->GetItems().empty());
}

TEST_F(ListBoxes, RefreshingAgainAndAgainReusesTheRows) {
    DXListBox* list = List(0);
    std::size_t sprites = 0;
    for (int round = 0; round < 100; ++round) {
        list->Clear();
        for (int i = 0; i < 5; ++i) list->AddItem(i, "server" + std::to_string(round));
        Frame();
        // The first round makes the rows; the later 99 are measured against the sprite count it
        // leaves.
        if (round == 0) sprites = dialog->GetSprites().size();
    }
    EXPECT_EQ(dialog->GetSprites().size(), sprites);
    // As many rows as were ever in the list at one time, not the 500 that were added.
    EXPECT_EQ(list->GetRowsMade(), 5u);
    EXPECT_EQ(Selected(list), std::vector<bool>(5, false));
    EXPECT_EQ(list->GetItems()[4]->GetText(), "server99");
    EXPECT_EQ(Shown(list), (std::vector<bool>{true, true, true, false, false}));
}

// Without a drawing (a renderer without fonts measures every text 0 high) the rows are 0 high.
TEST_F(ListBoxes, RowsMeasuredZeroHighDivideByNothing) {
    // This manager gets no Init and so has no drawing to measure with. Its sheet still loads, as
    // that comes from the Lua table.
    tessel::DXDialogManager unmeasured;
    ASSERT_TRUE(unmeasured.AddSpriteSheet("compositeSheet"));
    tessel::DXListBox* list = unmeasured.CreateDlg(1, "compositeSheet")->AddListBox(20, 0.1f, 0.1f, 100, 60);
    for (const char* text : {"", "a", ""}) ASSERT_NE(list->AddItem(1, text), nullptr);
    EXPECT_EQ(list->GetItems()[0]->GetHeight(), 0);
    // The number of rows that fit is the list's height over a row's height, here 60 over 0. All
    // rows then count as fitting: there is nothing to scroll and all three are shown.
    EXPECT_EQ(list->GetScrollbar()->GetMax(), 0);
    EXPECT_EQ(Shown(list), std::vector<bool>(3, true));
}

TEST_F(ListBoxes, AListWithoutADialogMakesNoRows) {
    // Made directly and not by a dialog's factory, so it has no parent to make rows with.
    DXListBox orphan;
    testing::internal::CaptureStderr();
    EXPECT_EQ(orphan.AddItem(1, "lost"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no dialog"), std::string::npos);
    EXPECT_TRUE(orphan.GetItems().empty());
    // An update must also cope with the missing dialog and the empty list.
    orphan.Update();
}

}  // namespace
}  // namespace gui_test
