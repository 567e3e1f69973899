/*
 * Runs the application's main loop over a scripted null window and checks the order of its steps,
 * from pre-create to shutdown. RunScript stores the messages, OnPump posts them at the first pump
 * and, when asked, adds a quit once the queue is empty. The tests then compare the recorded calls
 * with the frame, pump and shutdown counts. Two derived fixtures override OnPump to request
 * termination or to move a manual clock.
 */
#include "ApplicationTestSupport.h"

#include "core/Renderer/DirectX/DXRenderer.h"
#include "platform/clock.h"
#include "platform/process.h"

#include <gmock/gmock.h>

namespace {

using foundation_test::ScriptedRun;
using platform::Message;
namespace msg = platform::msg;
using ::testing::ElementsAre;
using ::testing::FloatNear;

TEST_F(ScriptedRun, RefusedPreCreateMakesNoWindowAndNoShutdown) {
    app.preCreateResult = false;
    EXPECT_EQ(RunScript({}), -1);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(app.shutdowns, 0);
    EXPECT_THAT(app.calls, ElementsAre("PreCreate"));
}

TEST_F(ScriptedRun, FailedInitShutsDownWithoutShowingAndReportsFailure) {
    app.initResult = false;
    EXPECT_NE(RunScript({}), 0);
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->IsShown());
    EXPECT_EQ(app.shutdowns, 1);
    EXPECT_EQ(app.frames, 0);
    EXPECT_EQ(app.GetRenderer(), nullptr);
}

TEST_F(ScriptedRun, RendererExistsBeforeInitWithTheClearColour) {
    struct ClearColourCheck : foundation_test::RecordingApplication {
        tessel::ColorRGBA seen;
        bool Init() override {
            seen = static_cast<tessel::DXRenderer*>(renderer)->GetClearColor();
            return true;
        }
    } checking;
    // The fixture installed its own application, so the global is pointed at this one before Run;
    // TearDown resets it to null.
    tessel::g_application = &checking;
    script = {Message{msg::kQuit, 0, 0}};
    EXPECT_EQ(checking.Run(0, nullptr), 0);
    EXPECT_EQ(checking.seen, tessel::ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(ScriptedRun, OneMessagePerTurnAndNoFrameInTheQuitTurn) {
    EXPECT_EQ(RunScript({Message{msg::kPaint}, Message{msg::kPaint}, Message{msg::kPaint}}), 0);
    EXPECT_EQ(app.frames, 3);
    // Three paints take three turns with a frame each. The fourth pump finds the queue empty,
    // takes the quit and draws nothing.
    EXPECT_EQ(created->PumpCount(), 4);
    EXPECT_TRUE(created->IsShown());
    EXPECT_EQ(app.shutdowns, 1);
}

TEST_F(ScriptedRun, EscapeCharacterQuits) {
    EXPECT_EQ(RunScript({Message{msg::kChar, 27, 0}}, false), 0);
    // Esc, then the destruction message, then the quit message.
    EXPECT_EQ(created->PumpCount(), 3);
}

TEST_F(ScriptedRun, WindowCloseRequestQuits) {
    EXPECT_EQ(RunScript({Message{msg::kClose}}, false), 0);
    EXPECT_EQ(created->PumpCount(), 3);
    ASSERT_FALSE(created->DefaultProcedureCalls().empty());
    EXPECT_EQ(created->DefaultProcedureCalls().back().id, msg::kClose);
}

class SignalledRun : public ScriptedRun {
protected:
    void OnPump(platform::NullWindow& window) override {
        // The request comes during the second pump, so the first turn still has its frame and the
        // second ends without one.
        if (window.PumpCount() == 2) platform::RequestTermination();
        ScriptedRun::OnPump(window);
    }
};

TEST_F(SignalledRun, TerminationSignalEndsTheLoopInOrder) {
    EXPECT_EQ(RunScript({}, false), 0);
    EXPECT_EQ(created->PumpCount(), 2);
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(app.shutdowns, 1);
}

class SteppedClockRun : public ScriptedRun {
protected:
    void OnPump(platform::NullWindow& window) override {
        // The base hook is not called, so neither the script nor the stop at the hundredth pump
        // applies; the quit at pump 3 ends the run.
        clock.StepSeconds(0.25);
        if (window.PumpCount() == 3) window.PostQuit(0);
    }
    platform::ManualClock clock;
};

TEST_F(SteppedClockRun, FrameSecondsIsThePreviousTurnsDuration) {
    EXPECT_EQ(RunScript({}, false), 0);
    // Three pumps give two frames: the first has no earlier turn to measure and sees 0, the second
    // sees the 0.25 step.
    EXPECT_THAT(app.frameSecondsSeen, ElementsAre(0.0f, FloatNear(0.25f, 1e-6f)));
}

}  // namespace
