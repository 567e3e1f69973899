// A list box scrolled by its own bar with a row chosen, and a slider at a set value, drawn by the program's
// renderer on OpenGL and read back: the rows of the window show the highlight in the rest and the pressed
// tint, the rows outside it nothing, the bar's thumb stands where the value puts it, and the slider's knob
// stands at its value. Screen sprites stack with the larger depth in front, so the knob and a panel (0.1) both
// cover the black track (0.05).
#include "GuiPixelFixture.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXListBox.h"
#include "core/GUI/DXListItem.h"
#include "core/GUI/DXSlider.h"
#include "core/GUI/DXVScrollbar.h"

namespace gui_gl_test {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr int kRows = 11, kShownRows = 8;  // rows one line high: eight leave the bar room to travel
// The list's top-left corner, its width; the slider's left end on its track, its width; a panel behind the track.
constexpr Point kList{16, 16}, kSlider{16, 208}, kPanel{40, 176};
constexpr int kListWidth = 128, kSliderWidth = 200, kArrow = 32, kThumb = 32;
constexpr Point kAway{300, 8};

class ListAndSliderPixels : public GuiPixelFixture {
protected:
    void SetUp() override {
        GuiPixelFixture::SetUp();
        if (HasFatalFailure()) return;
        rowHeight = renderer->MeasureTextHeight(renderer->GetFont(), "Row");
        ASSERT_GT(rowHeight, 0);
        dialog = gui.CreateDlg(1, "commonControls");
        list = dialog->AddListBox(1, X(kList), Y(kList), kListWidth, kShownRows * rowHeight);
        for (int i = 0; i < kRows; ++i) list->AddItem(10 + i, "Row " + std::to_string(i));
        dialog->AddCustomButton(2, X(kPanel), Y(kPanel), "", "panel");
        slider = dialog->AddSlider(3, X(kSlider), Y(kSlider), kSliderWidth, 0, 10, 0);
        dialog->SetVisible(true);
        slider->SetValue(5);
        ASSERT_NE(slider->GetKnob()->GetSprite()->texture, nullptr) << "commoncontrols.dds is not in the run tree";
    }

    int RowTop(int index) const { return kList.y + (index - ScrollValue()) * rowHeight; }
    int ScrollValue() const { return list->GetScrollbar()->GetValue(); }
    Point Bar() const { return Point{kList.x + kListWidth, kList.y}; }
    Point DownArrow() const { return Point{Bar().x + kArrow / 2, Bar().y + kShownRows * rowHeight - kArrow / 2}; }

    int rowHeight = 0;
    tessel::DXDialog* dialog = nullptr;
    tessel::DXListBox* list = nullptr;
    tessel::DXSlider* slider = nullptr;
};

TEST_F(ListAndSliderPixels, AScrolledListShowsItsWindowAndItsChosenRow) {
    Frame(kAway.x, kAway.y, false);
    Click(DownArrow());
    Click(DownArrow());
    ASSERT_EQ(ScrollValue(), 2);
    Click(Point{kList.x + kListWidth / 2, RowTop(3) + rowHeight / 2});
    Frame(kAway.x, kAway.y, false);
    SavePicture("scrolled-list");
    ASSERT_EQ(list->GetSelectedItems().size(), 1u);
    EXPECT_EQ(list->GetSelectedItems()[0]->GetID(), 13);

    // The highlight's flat face, near a row's top between the strokes of its text.
    const int dx = 20, dy = 6;
    for (int row = 2; row < 2 + kShownRows; ++row) {
        const ColorRGBA& tint = row == 3 ? Held() : Rest();
        EXPECT_TRUE(testsupport::Near(At(Point{kList.x, RowTop(row)}, dx, dy), Tinted("thumb", dx / 4, dy, tint)))
            << "row " << row;
        EXPECT_GT(BrightPixels(kList.x, RowTop(row), kList.x + kListWidth, RowTop(row) + rowHeight), 5)
            << "row " << row << "'s text";
    }
    const int past = 2 + kShownRows;
    EXPECT_TRUE(testsupport::Near(At(Point{kList.x, RowTop(past)}, dx, dy), kBlack)) << "the row past the window";
    EXPECT_TRUE(testsupport::Near(At(Point{kList.x, 0}, dx, kList.y / 2), kBlack)) << "row 1, scrolled off";
    EXPECT_EQ(BrightPixels(kList.x, RowTop(past), kList.x + kListWidth, RowTop(past) + rowHeight), 0)
        << "the text of the row past the window";
}

TEST_F(ListAndSliderPixels, TheBarsThumbStandsWhereItsValuePutsIt) {
    Frame(kAway.x, kAway.y, false);
    Click(DownArrow());
    Click(DownArrow());
    Frame(kAway.x, kAway.y, false);
    SavePicture("scroll-bar");
    const tessel::DXVScrollbar* bar = list->GetScrollbar();
    ASSERT_EQ(bar->GetMax(), kRows - kShownRows);
    const int travel = kShownRows * rowHeight - 2 * kArrow - kThumb;
    const int thumbTop = Bar().y + kArrow + travel * 2 / bar->GetMax();
    ASSERT_FLOAT_EQ(bar->GetThumbOffset(), static_cast<float>(thumbTop - Bar().y));
    EXPECT_TRUE(testsupport::Near(At(Bar(), 4, 4), Tinted("arrowUp", 4, 4, Rest()))) << "the up arrow";
    EXPECT_TRUE(testsupport::Near(At(Point{Bar().x, thumbTop}, 16, 16), Tinted("thumb", 16, 16, Rest())))
        << "the thumb at value 2";
    EXPECT_TRUE(testsupport::Near(At(Bar(), 16, kArrow + 4), kBlack)) << "no thumb at the top of the track";
}

TEST_F(ListAndSliderPixels, TheKnobStandsAtItsValueOverTheBlackTrack) {
    Frame(kAway.x, kAway.y, false);
    SavePicture("slider");
    // (200 - 16) / 10 x 5 = 92 right of the left end, centred on the track.
    const Point knob{kSlider.x + 92, kSlider.y - 16};
    ASSERT_FLOAT_EQ(slider->GetKnobOffset(), 92.0f);
    EXPECT_TRUE(testsupport::Near(At(knob, 8, 8), Tinted("slider", 8, 8, Rest()))) << "the knob's face";
    EXPECT_TRUE(testsupport::Near(At(knob, 8, 16), Tinted("slider", 8, 16, Rest()))) << "the knob over the track";
    EXPECT_TRUE(testsupport::Near(At(knob, 8, 17), Tinted("slider", 8, 17, Rest()))) << "over both of its rows";
    EXPECT_TRUE(testsupport::Near(At(kPanel, 32, 24), Tinted("panel", 32, 24, Rest()))) << "the panel";
    EXPECT_TRUE(testsupport::Near(At(kPanel, 32, kSlider.y - kPanel.y), Tinted("panel", 32, kSlider.y - kPanel.y, Rest())))
        << "the panel over the track";
    EXPECT_TRUE(testsupport::Near(At(kSlider, 8, -8), kBlack)) << "no knob at the left end";
}

}  // namespace
}  // namespace gui_gl_test
