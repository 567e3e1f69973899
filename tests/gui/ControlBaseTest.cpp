// The control base: hit rectangle, the mouse events and their codes, focus, input consumption between
// controls and dialogs, and the bounding box.
#include "GuiFixture.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXEditBox.h"

namespace gui_test {
namespace {

using tessel::DXControl;
using E = tessel::DXEvent;

class ControlBase : public GuiFixture {
protected:
    // A bare control of the dialog, in its list, at (x, y) with the size.
    DXControl* Bare(tessel::DXDialog* dialog, int id, float x, float y, int w, int h) {
        // `Own` hands the control to the dialog, which keeps it alive, and `Append` puts it in the
        // dialog's list. The returned pointer is for use while the dialog lives.
        DXControl* control = dialog->Append(dialog->Own(std::make_unique<DXControl>()));
        control->SetID(id);
        control->SetPosition(math::Vector3(x, y, 0.1f));
        control->SetWidth(w);
        control->SetHeight(h);
        // The control is built directly and not by a factory, so it has to be given the recorder
        // here.
        control->SetCallback(Recorder());
        return control;
    }
};

TEST_F(ControlBase, HitRectangleTruncatesThePositionAndIncludesItsEdges) {
    DXControl* c = Bare(Dialog(1), 7, 10.7f, 20.2f, 30, 40);
    // 10.7 and 20.2 are cut to 10 and 20 before the size is added, which gives right 10 + 30 = 40
    // and bottom 20 + 40 = 60.
    EXPECT_EQ(c->GetHitRect(), (tessel::DXRect{10, 20, 40, 60}));
    // The four corners and a point within, then one pixel beyond each side. As both edges count, a
    // control 30 wide answers on 31 columns, 10 to 40.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{10, 20, true}, {40, 60, true}, {40, 20, true}, {10, 60, true}, {25, 40, true},
                 {9, 20, false}, {41, 60, false}, {40, 61, false}, {10, 19, false}};
    for (const Case& k : cases) EXPECT_EQ(c->Contains(k.x, k.y), k.inside) << k.x << ", " << k.y;

    c->SetPosition(math::Vector3(-3.5f, -0.9f, 0.1f));
    // -3.5 becomes -3 and -0.9 becomes 0, so the right edge is -3 + 30 = 27. Rounding down would
    // give -4 and -1 instead.
    EXPECT_EQ(c->GetHitRect(), (tessel::DXRect{-3, 0, 27, 40})) << "toward zero, not down";
}

TEST_F(ControlBase, PressOnTheRightAndBottomEdgePixelCountsAsInside) {
    Bare(Dialog(1), 7, 100, 100, 50, 20);
    // The far corner: 100 + 50 = 150 and 100 + 20 = 120.
    ClickAt(150, 120);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{7, E::EVENT_MOUSE_ENTER, 0}, {7, E::EVENT_CLICKED, 0},
                                                 {7, E::EVENT_PRESSED, 0}}));
}

TEST_F(ControlBase, EnterAndLeaveAreRaisedOnceEach) {
    Bare(Dialog(1), 7, 100, 100, 50, 20);
    // Starts from a known place outside, so that the later move is a real entry.
    MoveTo(10, 10);
    Frame();
    EXPECT_TRUE(TakeEvents().empty());
    MoveTo(120, 110);
    Frame();
    // A second update with the cursor unmoved must add nothing, since the event marks the crossing
    // and not the presence.
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{7, E::EVENT_MOUSE_ENTER, 0}}));
    MoveTo(300, 110);
    Frame();
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{7, E::EVENT_MOUSE_LEAVE, 0}}));
    // In and out again between two updates: nothing.
    MoveTo(120, 110);
    MoveTo(300, 110);
    Frame();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ControlBase, PressesInsideAndOutsideGiveTheirEventsAndMoveTheFocus) {
    struct Step {
        const char* what;
        int x, y, button;
        // The codes are 0 clicked, 3 pressed, 4 released, 5 mouse enter and 6 mouse leave. The
        // order within a step counts too: losing the focus comes before leaving.
        std::vector<Event> events;
        bool pressedAfter;
    } steps[] = {
        {"left press inside", 120, 110, kLeftButton, {{7, 5, 0}, {7, 0, 0}, {7, 3, 0}}, true},
        {"left press outside", 300, 300, kLeftButton, {{7, 4, 0}, {7, 6, 0}}, false},
        {"right press inside", 120, 110, kRightButton, {{7, 5, 0}, {7, 0, 0}, {7, 3, 0}}, true},
        {"right press outside keeps the focus", 300, 300, kRightButton, {{7, 6, 0}}, true},
        {"left press outside takes it", 300, 300, kLeftButton, {{7, 4, 0}}, false},
    };
    // One control serves all the steps, so each begins with the cursor and focus the last one
    // left. That is why the final step has no leave event: the cursor was already outside after
    // the right press.
    DXControl* c = Bare(Dialog(1), 7, 100, 100, 50, 20);
    for (const Step& step : steps) {
        ClickAt(step.x, step.y, step.button);
        EXPECT_EQ(TakeEvents(), step.events) << step.what;
        // The flag stands for the focus and not for a button being down: it survives a right press
        // outside and ends with a left one.
        EXPECT_EQ(c->IsPressed(), step.pressedAfter) << step.what;
    }
}

TEST_F(ControlBase, WithoutACallbackNothingIsRaisedButThePressIsTaken) {
    DXControl* c = Bare(Dialog(1), 7, 100, 100, 50, 20);
    c->SetCallback(nullptr);
    ClickAt(120, 110);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(c->IsPressed());
}

TEST_F(ControlBase, PressAndReleaseRaiseTheirEventAlone) {
    DXControl* c = Bare(Dialog(1), 7, 100, 100, 50, 20);
    // Called from code, this raises neither the enter nor the clicked event that come with a mouse
    // press.
    c->Press();
    EXPECT_TRUE(c->IsPressed());
    c->Release();
    EXPECT_FALSE(c->IsPressed());
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{7, E::EVENT_PRESSED, 0}, {7, E::EVENT_RELEASED, 0}}));
}

// Two overlapping controls: a listener that consumes takes the press from everything updated after it.
TEST_F(ControlBase, TheFirstListenerTakesThePressFromControlsUpdatedLater) {
    struct Case {
        const char* what;
        bool firstHasCallback, firstConsumes;
        bool secondSeesPress;
    } cases[] = {
        {"callback and consume-input", true, true, false},
        {"no callback", false, true, true},
        {"consume-input off", true, false, true},
    };
    for (const Case& k : cases) {
        SetUp();
        // The two overlap from x 110 to 150, so the click at 120 lies in both. The first is in
        // dialog 1, which is updated before dialog 2.
        DXControl* first = Bare(Dialog(1), 1, 100, 100, 50, 20);
        DXControl* second = Bare(Dialog(2), 2, 110, 100, 50, 20);
        if (!k.firstHasCallback) first->SetCallback(nullptr);
        first->SetConsumeInput(k.firstConsumes);
        ClickAt(120, 110);
        EXPECT_TRUE(first->IsPressed()) << k.what;
        EXPECT_EQ(second->IsPressed(), k.secondSeesPress) << k.what;
        std::vector<Event> fromSecond;
        // The enter event follows the cursor and not the press, so it says nothing about who got
        // the press and is left out.
        for (const Event& e : TakeEvents())
            if (e.id == 2 && e.event != E::EVENT_MOUSE_ENTER) fromSecond.push_back(e);
        const std::vector<Event> pressed{{2, 0, 0}, {2, 3, 0}};
        EXPECT_EQ(fromSecond, k.secondSeesPress ? pressed : std::vector<Event>{}) << k.what;
        TearDown();
    }
}

TEST_F(ControlBase, ALeftPressConsumedByOneControlIsStillAPressOutsideForNoOne) {
    // A press that one control took is gone for the rest of the frame: the others see no press at all,
    // not a press outside.
    tessel::DXDialog* dialog = Dialog(1);
    Bare(dialog, 1, 100, 100, 50, 20);
    DXControl* elsewhere = Bare(dialog, 2, 400, 400, 50, 20);
    // Gives the control the focus beforehand, so that losing it would show. The event this raises
    // is then discarded, to leave only what the click causes.
    elsewhere->Press();
    TakeEvents();
    ClickAt(120, 110);
    EXPECT_TRUE(elsewhere->IsPressed());
    // Had the second control seen a press outside itself, it would have raised the released event,
    // {2, 4, 0}.
    for (const Event& e : TakeEvents()) EXPECT_NE(e.id, 2) << e;
}

TEST_F(ControlBase, ALeftPressOutsideEveryControlReleasesEachOne) {
    tessel::DXDialog* dialog = Dialog(1);
    tessel::DXEditBox* box = dialog->AddEditBox(1, 0.1f, 0.1f, 150);
    DXControl* other = Bare(Dialog(2), 2, 300, 300, 20, 20);
    box->Press();
    other->Press();
    TakeEvents();
    // Well clear of both controls. The cursor never entered them, so the released events come
    // without a leave event, in the order of the dialogs.
    ClickAt(700, 500);
    EXPECT_FALSE(box->IsPressed());
    EXPECT_FALSE(other->IsPressed());
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, 4, 0}, {2, 4, 0}}));
}

TEST_F(ControlBase, AnotherUserHoldingTheInputContextShutsThePressesOut) {
    DXControl* c = Bare(Dialog(1), 7, 100, 100, 50, 20);
    // A second user of the input, made the active one before the click, so that the control finds
    // the context taken when its update comes.
    tessel::Input* console = Input().CreateInput();
    Input().SetActiveInput(console);
    ClickAt(120, 110);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{7, E::EVENT_MOUSE_ENTER, 0}})) << "the cursor is not input";
    EXPECT_FALSE(c->IsPressed());
    EXPECT_EQ(Input().GetActiveInput(), console) << "the console keeps its context";
    // Gives the context back, so that it is not still held when the fixture is taken down.
    Input().SetActiveInput(nullptr);
}

TEST_F(ControlBase, EachControlGivesTheContextBackAfterItsUpdate) {
    Bare(Dialog(1), 7, 100, 100, 50, 20);
    ClickAt(120, 110);
    // A context kept after the update would shut out other users of the input, as the console does
    // to the control in the test before.
    EXPECT_EQ(Input().GetActiveInput(), nullptr);
}

TEST_F(ControlBase, AHiddenDialogRaisesNothing) {
    tessel::DXDialog* dialog = Dialog(1);
    DXControl* c = Bare(dialog, 7, 100, 100, 50, 20);
    dialog->SetVisible(false);
    ClickAt(120, 110);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(c->IsPressed());
}

TEST_F(ControlBase, TheBoundingBoxIsFourRedLinesAroundTheControl) {
    tessel::DXDialog* dialog = Dialog(1);
    Bare(dialog, 7, 10.5f, 20, 30, 40);
    gui.Render();
    EXPECT_TRUE(drawing.lines.empty()) << "off by default";
    // Set on the dialog after the control was added, so the flag has to reach controls that
    // already exist.
    dialog->ShowBoundingBox(true);
    gui.Render();
    ASSERT_EQ(drawing.lines.size(), 4u);
    // Top, bottom, left and right, as start and end points. The box keeps the fraction of the
    // position, 10.5 + 30 = 40.5, while the hit rectangle would start at 10.
    const float expected[4][4] = {{10.5f, 20, 40.5f, 20}, {10.5f, 60, 40.5f, 60}, {10.5f, 20, 10.5f, 60},
                                  {40.5f, 20, 40.5f, 60}};
    for (int i = 0; i < 4; ++i) {
        const FakeDrawing::Line& l = drawing.lines[static_cast<std::size_t>(i)];
        EXPECT_EQ((std::vector<float>{l.x1, l.y1, l.x2, l.y2}),
                  (std::vector<float>{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}));
        // The lines lie at depth 0 although the control itself is at 0.1.
        EXPECT_EQ(l.z1, 0.0f);
        EXPECT_EQ(l.colour, tessel::ColorRGBA(1, 0, 0, 1));
    }
    // Removes the four lines recorded above, which would otherwise make the check for an empty
    // list fail.
    drawing.lines.clear();
    dialog->SetVisible(false);
    gui.Render();
    EXPECT_TRUE(drawing.lines.empty()) << "a hidden dialog draws nothing";
}

}  // namespace
}  // namespace gui_test
