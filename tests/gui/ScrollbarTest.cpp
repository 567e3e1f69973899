// The vertical scroll bar: where the thumb sits for a value, the value the cursor picks on the track, the
// arrows' steps and events at and inside the limits, and ranges that would divide by nothing or wrap.
#include "CompositeFixture.h"

#include <climits>
#include <cmath>

namespace gui_test {
namespace {

using tessel::DXVScrollbar;

// A bar at (80, 60), 100 high: up arrow 60..70, track 70..150 with a thumb of 20, down arrow 150..160.
class Scrollbars : public CompositeFixture {
protected:
    // Makes a bar with id 7 through the fixture's Built, which hands the lambda the dialog to
    // fill. The fractions put it at (80, 60) on the 800 x 600 back buffer.
    DXVScrollbar* Bar(int min, int max, int value) {
        DXVScrollbar* made = nullptr;
        Built([&](tessel::DXDialog* d) { made = d->AddVScrollbar(7, 0.1f, 0.1f, 100, min, max, value); });
        return made;
    }
    // Keeps just the codes 9 (up), 10 (down) and 11 (track), dropping the bar's ordinary press and
    // hover events. Reading takes the events away, so a second call reports only what was raised
    // since the first.
    std::vector<int> ScrollEvents() {
        std::vector<int> codes;
        for (const Event& e : TakeEventsOf(7))
            if (e.event >= tessel::EVENT_SCROLL_UP && e.event <= tessel::EVENT_SCROLL_TRACK) codes.push_back(e.event);
        return codes;
    }
    // The middle of each arrow, 60..70 and 150..160, and of the bar's width, 80..90.
    static constexpr int kUpY = 65, kDownY = 155, kX = 85;
};

TEST_F(Scrollbars, TheFactoryLaysThePartsOutAlongTheBar) {
    DXVScrollbar* bar = Bar(0, 4, 2);
    EXPECT_EQ(bar->GetWidth(), 10) << "as wide as the thumb";
    EXPECT_EQ(bar->GetHeight(), 100);
    EXPECT_EQ(bar->GetUpArrow()->GetPosition(), math::Vector3(80, 60, 0.1f));
    EXPECT_EQ(bar->GetDownArrow()->GetPosition(), math::Vector3(80, 150, 0.1f));
    for (const tessel::DXButton* part : {bar->GetUpArrow(), bar->GetDownArrow(), bar->GetThumb()}) {
        EXPECT_EQ(part->GetID(), -1);
        EXPECT_FALSE(part->GetCallback()) << "made before the dialog had a listener";
    }
    EXPECT_TRUE(bar->GetCallback()) << "the dialog's listener reaches the bar itself";
    EXPECT_EQ(bar->GetParent(), nullptr);
}

TEST_F(Scrollbars, TheThumbSitsItsShareOfTheTrackBelowTheUpArrow) {
    DXVScrollbar* bar = Bar(0, 4, 2);
    // (100 - 10 - 10 - 20) / 4 x 2 + 10.
    EXPECT_FLOAT_EQ(bar->GetThumbOffset(), 40.0f);
    Frame();
    // The bar's top at 60 plus the offset of 40.
    EXPECT_EQ(bar->GetThumb()->GetSprite()->GetPosition(), math::Vector3(80, 100, 0.1f));
}

TEST_F(Scrollbars, HoldingOnTheTrackPicksTheCellUnderTheCursorEveryUpdate) {
    DXVScrollbar* bar = Bar(0, 4, 0);
    MoveTo(kX, 60 + 47);  // the cell 10 + 2 x 15 .. 10 + 3 x 15
    Down();
    Frame();
    EXPECT_EQ(bar->GetValue(), 2);
    // The cursor has not moved and the value stays 2, yet the held button raises a second track
    // event.
    Frame();
    EXPECT_EQ(bar->GetValue(), 2);
    EXPECT_EQ(ScrollEvents(), (std::vector<int>{11, 11}));
    Up();
    Frame();
    EXPECT_TRUE(ScrollEvents().empty()) << "released";
}

TEST_F(Scrollbars, ArrowsStepTheValueAndReportEvenAtTheLimits) {
    struct Case {
        int start;
        int arrowY;
        int value;
        int event;
    } cases[] = {{0, kUpY, 0, 9}, {2, kUpY, 1, 9}, {2, kDownY, 3, 10}, {4, kDownY, 4, 10}};
    for (const Case& k : cases) {
        // Every case gets a fresh fixture inside one test, on top of the framework's own SetUp and
        // TearDown, so the fixture has to bear being set up and torn down repeatedly.
        SetUp();
        DXVScrollbar* bar = Bar(0, 4, k.start);
        ClickAt(kX, k.arrowY);
        EXPECT_EQ(bar->GetValue(), k.value) << "from " << k.start;
        EXPECT_EQ(ScrollEvents(), std::vector<int>{k.event}) << "from " << k.start;
        TearDown();
    }
}

TEST_F(Scrollbars, AHiddenBarRaisesItsBaseEventsButItsPartsDoNothing) {
    DXVScrollbar* bar = Bar(0, 4, 2);
    bar->SetVisible(false);
    EXPECT_EQ(bar->GetUpArrow()->GetSprite()->color.a, 0.0f);
    ClickAt(kX, kUpY);
    EXPECT_EQ(bar->GetValue(), 2);
    // Read without the ScrollEvents filter, since the base events are the point here; no code 9
    // among them shows that the up arrow did not act.
    EXPECT_EQ(TakeEventsOf(7), (std::vector<Event>{{7, 5, 0}, {7, 0, 0}, {7, 3, 0}}));
}

TEST_F(Scrollbars, ARangeWithoutStepsKeepsTheThumbAtTheTopAndTheValue) {
    // A maximum of 0 would put a zero under the division that sizes a step, and -3 would make the
    // step negative.
    for (int max : {0, -3}) {
        SetUp();
        DXVScrollbar* bar = Bar(0, max, 0);
        EXPECT_TRUE(std::isfinite(bar->GetThumbOffset())) << max;
        EXPECT_FLOAT_EQ(bar->GetThumbOffset(), 10.0f) << max;
        // The same spot picks value 2 in a range of 0 to 4; here there is no cell to pick.
        MoveTo(kX, 60 + 47);
        Down();
        Frame();
        EXPECT_EQ(bar->GetValue(), bar->GetMin()) << max;
        // The bar's top at 60 plus the up arrow's 10.
        EXPECT_EQ(bar->GetThumb()->GetPosition(), math::Vector3(80, 70, 0.1f)) << max;
        TearDown();
    }
}

TEST_F(Scrollbars, ValuesAreClampedAndTheWidestRangeNeitherWrapsNorStalls) {
    DXVScrollbar* bar = Bar(0, 4, 9);
    EXPECT_EQ(bar->GetValue(), 4);
    bar->SetValue(-1);
    EXPECT_EQ(bar->GetValue(), 0);
    bar->SetRange(INT_MIN, INT_MAX);
    bar->SetValue(INT_MAX);
    // One more step from INT_MAX would overflow an int, so the arrow has to test the limit before
    // it adds; the up arrow at INT_MIN is the mirror case.
    ClickAt(kX, kDownY);
    EXPECT_EQ(bar->GetValue(), INT_MAX);
    bar->SetValue(INT_MIN);
    ClickAt(kX, kUpY);
    EXPECT_EQ(bar->GetValue(), INT_MIN);
    // Every cell is far below a pixel; the value at 40 of the 60 pixels of travel is found without walking
    // the range from its start.
    EXPECT_NEAR(bar->ValueAt(110), 40.0 / 60.0 * INT_MAX, 2.0);
}

TEST_F(Scrollbars, TheTrackIncludesItsEdgesAndExcludesTheArrows) {
    DXVScrollbar* bar = Bar(0, 4, 0);
    EXPECT_TRUE(bar->TrackContains(80, 70));
    EXPECT_TRUE(bar->TrackContains(90, 150));
    EXPECT_FALSE(bar->TrackContains(80, 69));
    EXPECT_FALSE(bar->TrackContains(80, 151));
    EXPECT_FALSE(bar->TrackContains(91, 100));
    EXPECT_EQ(bar->ValueAt(69), 0) << "above the track";
    EXPECT_EQ(bar->ValueAt(70), 0);
    // 130 is 70 below the top, where the cell of 3 (55 to 70) meets the cell of 4 (70 to 85).
    EXPECT_EQ(bar->ValueAt(130), 3) << "on the edge of two cells: the first";
    EXPECT_EQ(bar->ValueAt(131), 4) << "the last cell, 10 + 4 x 15 = 70 .. 85 below the top";
    // Five cells of 15 fill 75 of the track's 80 pixels, so 146 to 150 lie on the track but in no
    // cell. The 0 is the bar's current value handed back, not a pick.
    EXPECT_EQ(bar->ValueAt(146), 0) << "below every cell: the value stays";
}

}  // namespace
}  // namespace gui_test
