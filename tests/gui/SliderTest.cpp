// Sliders: where the knob sits for a value, the value the cursor picks on the band while held and when
// pressed, the track, ranges without steps, and the knob taking a press that lands on it.
#include "CompositeFixture.h"

#include "core/GUI/DXSlider.h"

#include <cmath>

namespace gui_test {
namespace {

using tessel::DXSlider;

// A slider at (80, 60), 200 wide, with a knob 20 wide and 10 high: the band is 80..280 x 55..65 and the
// knob travels 180 pixels. The slider's own hit rectangle is the one pixel row y = 60..61, so the presses
// below are made at y = 63, on the band beside it.
class Sliders : public CompositeFixture {
protected:
    DXSlider* Slider(int min, int max, int value) {
        DXSlider* made = nullptr;
        Built([&](tessel::DXDialog* d) { made = d->AddSlider(40, 0.1f, 0.1f, 200, min, max, value); });
        return made;
    }
    static constexpr int kBandY = 63;

    // The slider's own events; a press on the band is outside its one-pixel rectangle, so it also raises
    // EVENT_RELEASED, which is left out here.
    std::vector<int> SliderEvents() {
        std::vector<int> codes;
        for (const Event& e : TakeEventsOf(40))
            if (e.event != tessel::EVENT_RELEASED) codes.push_back(e.event);
        return codes;
    }
};

TEST_F(Sliders, TheKnobSitsItsShareOfTheWidthAlongTheTrack) {
    DXSlider* slider = Slider(0, 10, 5);
    EXPECT_FLOAT_EQ(slider->GetKnobOffset(), 90.0f);
    EXPECT_EQ(slider->GetKnob()->GetPosition(), math::Vector3(170, 55, 0.1f));
    EXPECT_EQ(slider->GetKnob()->GetID(), 40);
    EXPECT_EQ(slider->GetHeight(), 1);
    const tessel::SpriteNode* track = slider->GetTrack();
    EXPECT_EQ(track->GetPosition(), math::Vector3(80, 60, 0.05f)) << "under the knob";
    EXPECT_FLOAT_EQ(track->scale[0], 20.0f);
    EXPECT_FLOAT_EQ(track->scale[1], 0.1f) << "2 pixels of the 20-pixel thumb";
    EXPECT_EQ(track->color, tessel::ColorRGBA(0, 0, 0, 1));
}

TEST_F(Sliders, HoldingOnTheBandPicksTheCellUnderTheCursorEveryUpdate) {
    DXSlider* slider = Slider(0, 10, 0);
    MoveTo(80 + 95, kBandY);
    Down();
    Frame();
    EXPECT_EQ(slider->GetValue(), 5);
    EXPECT_EQ(slider->GetKnob()->GetPosition(), math::Vector3(170, 55, 0.1f));
    Frame();
    EXPECT_EQ(SliderEvents(), (std::vector<int>{15, 0, 15}));
    Up();
    Frame();
    MoveTo(80 + 300, kBandY);
    Down();
    Frame();
    EXPECT_EQ(slider->GetValue(), 5) << "off the band";
    EXPECT_TRUE(SliderEvents().empty());
}

TEST_F(Sliders, ARangeWithoutStepsKeepsTheKnobAtTheLeftAndTheValue) {
    for (int max : {0, -4}) {
        SetUp();
        DXSlider* slider = Slider(0, max, 3);
        EXPECT_TRUE(std::isfinite(slider->GetKnobOffset())) << max;
        EXPECT_FLOAT_EQ(slider->GetKnobOffset(), 0.0f) << max;
        MoveTo(80 + 95, kBandY);
        Down();
        Frame();
        EXPECT_EQ(slider->GetValue(), 0) << max;
        EXPECT_EQ(slider->GetKnob()->GetPosition(), math::Vector3(80, 55, 0.1f)) << max;
        TearDown();
    }
}

TEST_F(Sliders, ANarrowerRangeClampsTheValueAndLeavesTheKnob) {
    DXSlider* slider = Slider(0, 10, 5);
    slider->SetRange(0, 3);
    EXPECT_EQ(slider->GetValue(), 3);
    EXPECT_EQ(slider->GetKnob()->GetPosition(), math::Vector3(170, 55, 0.1f));
    slider->SetValue(3);
    EXPECT_EQ(slider->GetKnob()->GetPosition(), math::Vector3(260, 55, 0.1f));
}

TEST_F(Sliders, AKnobWithAListenerTakesThePressAndTheSliderFollowsFromTheNextUpdate) {
    tessel::DXDialog* dialog = gui.CreateDlg(1, "compositeSheet");
    std::vector<std::pair<bool, int>> heard;  // (from the knob, code)
    tessel::DXSlider* slider = nullptr;
    dialog->SetCallback([&](tessel::DXControl* sender, int event, int, int) {
        heard.emplace_back(slider && sender == slider->GetKnob(), event);
    });
    slider = dialog->AddSlider(40, 0.1f, 0.1f, 200, 0, 10, 5);
    dialog->SetVisible(true);
    MoveTo(175, kBandY);  // on the knob, 170..190
    Down();
    Frame();
    Frame();
    // The slider's own press-outside first (the knob is not its one-pixel rectangle), then the knob's events.
    const std::vector<std::pair<bool, int>> expected{{false, 4}, {true, 5}, {true, 0}, {true, 3}, {false, 15}};
    EXPECT_EQ(heard, expected);
}

TEST_F(Sliders, AHiddenSliderShowsNothingAndAnswersNothing) {
    DXSlider* slider = Slider(0, 10, 5);
    slider->SetVisible(false);
    EXPECT_EQ(slider->GetKnob()->GetSprite()->color.a, 0.0f);
    EXPECT_EQ(slider->GetKnob()->GetOpacity(), 0.0f);
    EXPECT_EQ(slider->GetTrack()->color.a, 0.0f);
    MoveTo(80 + 20, kBandY);
    Down();
    Frame();
    EXPECT_EQ(slider->GetValue(), 5);
    EXPECT_TRUE(TakeEventsOf(40).empty());
}

TEST_F(Sliders, TheBandIncludesItsEdges) {
    DXSlider* slider = Slider(0, 10, 0);
    EXPECT_TRUE(slider->BarContains(80, 55));
    EXPECT_TRUE(slider->BarContains(280, 65));
    EXPECT_FALSE(slider->BarContains(79, 60));
    EXPECT_FALSE(slider->BarContains(80, 66));
    EXPECT_EQ(slider->ValueAt(79), 0) << "left of the slider";
    EXPECT_EQ(slider->ValueAt(80 + 180), 9) << "on the edge of two cells: the first";
    EXPECT_EQ(slider->ValueAt(80 + 181), 10);
    EXPECT_EQ(slider->ValueAt(80 + 199), 0) << "past the last cell: the value stays";
}

}  // namespace
}  // namespace gui_test
