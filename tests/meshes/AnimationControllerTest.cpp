// The animation controller on its own: key sampling, looping, track events and their timing, blending.
#include "platform/gfx/AnimationController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace gfx = platform::gfx;

// Drives an animation controller directly, with no mesh or device, and reads the matrices it
// writes. The fixture registers two frames as outputs and two sliding sets, then puts the first
// set on track 0. AdvanceTime does the work in the tests: it moves the clock, applies due events,
// samples the enabled tracks and writes the blend into the registered matrices. Sets and tracks
// are addressed by index, so the order of registration matters. The slides are linear, which lets
// a position along x tell the sampled time.
constexpr float kTolerance = 1e-4f;
constexpr float kPi = 3.14159265f;

// A set that moves frame "f" along x from 0 to `distance` over `ticks` (at 10 ticks per second).
std::shared_ptr<gfx::AnimationSet> Slide(const char* name, float distance, uint32_t ticks, const char* frame = "f")
{
    // At 10 ticks per second, 10 ticks last 1 s. The fixture's "short" therefore moves 10 units
    // per second and "long", with 40 units over 20 ticks, moves 20.
    gfx::XAnimationSet source;
    source.name = name;
    gfx::XAnimationChannel channel;
    channel.frameName = frame;
    channel.positions = {{0, math::Vector3(0, 0, 0)}, {ticks, math::Vector3(distance, 0, 0)}};
    source.channels.push_back(channel);
    return std::make_shared<gfx::AnimationSet>(source, 10);
}

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scale of 2 and the height of 5 are there to show which parts of the rest pose the
        // position keys overwrite and which they leave.
        frame = math::Matrix4Multiply(math::Matrix4Scaling(2, 2, 2), math::Matrix4Translation(0, 5, 0));
        ASSERT_EQ(controller.RegisterAnimationOutput("f", &frame), gfx::Result::Ok);
        ASSERT_EQ(controller.RegisterAnimationOutput("g", &other), gfx::Result::Ok);
        ASSERT_EQ(controller.RegisterAnimationSet(Slide("short", 10, 10)), gfx::Result::Ok);
        ASSERT_EQ(controller.RegisterAnimationSet(Slide("long", 40, 20)), gfx::Result::Ok);
        // Track 0 plays from here without being enabled explicitly. Tests that use track 1 have to
        // give it a set and enable it.
        controller.SetTrackAnimationSet(0, controller.GetAnimationSet(0));
    }
    float X() const { return frame.m[3][0]; }

    math::Matrix4 frame;
    math::Matrix4 other = math::Matrix4Translation(7, 7, 7);
    // Room for 8 outputs, 4 sets, 2 tracks and 8 events. The refusal test relies on the track and
    // event limits. The controller keeps the addresses of the matrices above and writes through
    // them.
    gfx::AnimationController controller{8, 4, 2, 8};
};

TEST_F(ControllerTest, SamplesKeysInSecondsAndLoopsWithinThePeriod)
{
    EXPECT_DOUBLE_EQ(controller.GetAnimationSet(0)->Period(), 1.0);
    EXPECT_DOUBLE_EQ(controller.GetAnimationSet(1)->Period(), 2.0);
    // The steps add up to 0.25, 0.75, 1.25 and 2.0 s. With a period of 1 s the third wraps to
    // 0.25, and the last falls exactly on a wrap, which reads the start of the slide and not its
    // end at 10.
    const struct {
        double dt;
        float x;
    } steps[] = {{0.25, 2.5f}, {0.5, 7.5f}, {0.5, 2.5f}, {0.75, 0.0f}};
    for (const auto& step : steps) {
        controller.AdvanceTime(step.dt);
        EXPECT_NEAR(X(), step.x, kTolerance) << "at " << controller.GetTime();
    }
    // Position keys replace the whole translation; parts without keys (here the scale) keep the rest pose, and an
    // output no set animates is untouched.
    EXPECT_NEAR(frame.m[3][1], 0.0f, kTolerance);
    EXPECT_NEAR(frame.m[0][0], 2.0f, kTolerance);
    EXPECT_EQ(other, math::Matrix4Translation(7, 7, 7));
}

TEST_F(ControllerTest, TrackSpeedScalesTheTrackPosition)
{
    controller.SetTrackSpeed(0, 0.5f);
    controller.AdvanceTime(0.5);
    EXPECT_NEAR(X(), 2.5f, kTolerance);
    EXPECT_DOUBLE_EQ(controller.GetTrackDesc(0)->position, 0.25);
}

TEST_F(ControllerTest, EventsActOnceAtTheirTime)
{
    EXPECT_NE(controller.KeyTrackEnable(0, false, 1.0), gfx::kNoEvent);
    controller.AdvanceTime(0.9);
    EXPECT_TRUE(controller.GetTrackDesc(0)->enabled);
    // The clock goes from 0.9 to 1.1 s and passes the event's time in the middle of the step, so
    // an event need not fall on an update.
    controller.AdvanceTime(0.2);
    EXPECT_FALSE(controller.GetTrackDesc(0)->enabled);
    EXPECT_EQ(controller.NumPendingEvents(), 0u);
    controller.SetTrackEnable(0, true);
    controller.AdvanceTime(0.5);
    EXPECT_TRUE(controller.GetTrackDesc(0)->enabled) << "a fired event does not act again";
}

TEST_F(ControllerTest, RampsStartFromTheValueTheyFindAndEndAtTheirTarget)
{
    controller.SetTrackWeight(1, 0.2f);
    // The ramp starts at 0.5 s and lasts 1 s, so the first advance ends before it.
    controller.KeyTrackWeight(1, 1.0f, 0.5, 1.0, gfx::Transition::Linear);
    controller.AdvanceTime(0.25);
    EXPECT_FLOAT_EQ(controller.GetTrackDesc(1)->weight, 0.2f);
    controller.SetTrackWeight(1, 0.6f);  // changed before the ramp begins: the ramp starts from here
    controller.AdvanceTime(0.75);        // time 1.0, half way
    // 0.6 + (1.0 - 0.6) x 0.5 = 0.8. A ramp that had stored the weight at keying time would start
    // from 0.2 and give 0.6.
    EXPECT_NEAR(controller.GetTrackDesc(1)->weight, 0.8f, kTolerance);
    controller.AdvanceTime(2.0);
    EXPECT_FLOAT_EQ(controller.GetTrackDesc(1)->weight, 1.0f);
    EXPECT_EQ(controller.NumPendingEvents(), 0u);
    // The clock stands at 3.0 s, so the next advance lands exactly on the start. A constant
    // transition takes its target there, despite the duration of 10 s.
    controller.KeyTrackSpeed(1, 3.0f, 3.5, 10.0, gfx::Transition::Constant);
    controller.AdvanceTime(0.5);
    EXPECT_FLOAT_EQ(controller.GetTrackDesc(1)->speed, 3.0f);
}

TEST_F(ControllerTest, ResettingTheTimeKeepsPendingEventsRelativeToNow)
{
    controller.AdvanceTime(5.0);
    controller.KeyTrackEnable(0, false, 5.5);
    controller.KeyTrackSpeed(0, 0.0f, 5.0, 1.0, gfx::Transition::Linear);
    // The reset moves the pending times along with the clock: the switch-off due at 5.5 becomes
    // due at 0.5, and the ramp due at 5.0 starts at 0. Left as they were, neither would act in the
    // short advances below.
    controller.ResetTime();
    EXPECT_EQ(controller.GetTime(), 0.0);
    controller.AdvanceTime(0.25);
    EXPECT_NEAR(controller.GetTrackDesc(0)->speed, 0.75f, kTolerance) << "the ramp began at once";
    EXPECT_TRUE(controller.GetTrackDesc(0)->enabled);
    controller.AdvanceTime(0.3);
    EXPECT_FALSE(controller.GetTrackDesc(0)->enabled);
}

TEST_F(ControllerTest, UnkeyingATrackDropsOnlyItsEvents)
{
    controller.KeyTrackEnable(0, false, 1.0);
    controller.KeyTrackEnable(1, true, 1.0);
    EXPECT_EQ(controller.UnkeyAllTrackEvents(0), gfx::Result::Ok);
    EXPECT_EQ(controller.NumPendingEvents(), 1u);
    EXPECT_EQ(controller.UnkeyAllTrackEvents(9), gfx::Result::InvalidCall);
}

TEST_F(ControllerTest, TracksBlendByTheirNormalisedWeights)
{
    controller.SetTrackAnimationSet(1, controller.GetAnimationSet(1));
    controller.SetTrackEnable(1, true);
    controller.SetTrackWeight(0, 3.0f);
    controller.SetTrackWeight(1, 1.0f);
    controller.AdvanceTime(0.5);  // short at 5, long at 10
    // Weights 3 and 1 become shares of 3/4 and 1/4, which gives 3.75 + 2.5 = 6.25.
    EXPECT_NEAR(X(), 0.75f * 5.0f + 0.25f * 10.0f, kTolerance);
    controller.SetTrackWeight(0, 0.0f);
    // An advance of zero evaluates the tracks again with the new weights and leaves their
    // positions unchanged, so "long" is still at 10.
    controller.AdvanceTime(0.0);
    EXPECT_NEAR(X(), 10.0f, kTolerance) << "a track of weight 0 takes no share";
}

TEST_F(ControllerTest, AFrameOneTrackLeavesAloneIsHeldAtRestForThatTracksShare)
{
    ASSERT_EQ(controller.RegisterAnimationSet(Slide("other frame", 10, 10, "g")), gfx::Result::Ok);
    // The fixture already holds sets 0 and 1, so the new one is at index 2. Both tracks keep their
    // default weights, which count equally.
    controller.SetTrackAnimationSet(1, controller.GetAnimationSet(2));
    controller.SetTrackEnable(1, true);
    controller.AdvanceTime(0.5);
    EXPECT_NEAR(X(), 2.5f, kTolerance) << "half of 'short' at 5, half of the rest pose at 0";
    // The output "g" rests at x = 7 and "short" has no keys for it, so the result is 2.5 + 3.5 =
    // 6.
    EXPECT_NEAR(other.m[3][0], 0.5f * 5.0f + 0.5f * 7.0f, kTolerance);
}

TEST_F(ControllerTest, RotationsBlendAlongTheShorterArc)
{
    math::Matrix4 spun;
    gfx::AnimationController spin(1, 2, 2, 2);
    spin.RegisterAnimationOutput("s", &spun);
    for (float angle : {0.0f, kPi / 2}) {
        gfx::XAnimationSet source;
        gfx::XAnimationChannel channel;
        channel.frameName = "s";
        // One key holds a fixed angle, so the sampled time does not matter and the result depends
        // on the blend alone.
        channel.rotations = {{0, math::QuaternionRotationAxis(math::Vector3(0, 0, 1), angle)}};
        source.channels.push_back(channel);
        spin.RegisterAnimationSet(std::make_shared<gfx::AnimationSet>(source, 10));
    }
    spin.SetTrackAnimationSet(0, spin.GetAnimationSet(0));
    spin.SetTrackAnimationSet(1, spin.GetAnimationSet(1));
    spin.SetTrackEnable(1, true);
    spin.AdvanceTime(0.1);
    const math::Vector3 x = math::Vector3TransformNormal(math::Vector3(1, 0, 0), spun);
    // Equal shares of 0 and 90 degrees give 45 degrees at full length, about (0.707, 0.707).
    // Averaging the two matrices would shorten the axis to (0.5, 0.5).
    EXPECT_NEAR(x.x, std::cos(kPi / 4), kTolerance);
    EXPECT_NEAR(x.y, std::sin(kPi / 4), kTolerance);
}

TEST_F(ControllerTest, ACloneSharesOutputsAndSetsButNotEvents)
{
    controller.KeyTrackEnable(0, false, 0.1);
    std::unique_ptr<gfx::AnimationController> clone;
    EXPECT_EQ(controller.Clone(1, 4, 2, 2, &clone), gfx::Result::InvalidCall) << "fewer outputs than registered";
    ASSERT_EQ(controller.Clone(255, 255, 255, 255, &clone), gfx::Result::Ok);
    EXPECT_EQ(clone->NumAnimationSets(), 2u);
    EXPECT_EQ(clone->GetAnimationSet(1), controller.GetAnimationSet(1));
    EXPECT_EQ(clone->NumTracks(), 255u);
    EXPECT_EQ(clone->NumPendingEvents(), 0u);
    // The clone takes over the track's set as well. Had the switch-off at 0.1 s been copied too,
    // track 0 would be off by now and x would not reach 5.
    clone->AdvanceTime(0.5);
    EXPECT_NEAR(X(), 5.0f, kTolerance) << "the clone writes the same frames";
}

TEST_F(ControllerTest, RefusesWhatItCannotHold)
{
    math::Matrix4 spare;
    EXPECT_EQ(controller.RegisterAnimationOutput("f", &spare), gfx::Result::InvalidCall) << "a name twice";
    EXPECT_EQ(controller.RegisterAnimationOutput("h", nullptr), gfx::Result::InvalidCall);
    EXPECT_EQ(controller.SetTrackAnimationSet(0, Slide("stranger", 1, 1).get()), gfx::Result::InvalidCall);
    EXPECT_EQ(controller.SetTrackPosition(2, 0.0), gfx::Result::InvalidCall);
    EXPECT_EQ(controller.GetAnimationSet(2), nullptr);
    EXPECT_EQ(controller.GetTrackDesc(2), nullptr);
    // Eight events fill the table. They are due at 10 s and the clock never advances here, so none
    // of them fires and frees its place.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(controller.KeyTrackEnable(0, true, 10.0), gfx::kNoEvent);
    EXPECT_EQ(controller.KeyTrackEnable(0, true, 10.0), gfx::kNoEvent) << "the event table is full";
    EXPECT_EQ(controller.KeyTrackEnable(5, true, 10.0), gfx::kNoEvent) << "no such track";
}

TEST(AnimationPose, MatrixKeysAreSplitIntoScaleRotationAndPosition)
{
    const math::Matrix4 key = math::Matrix4Multiply(
        math::Matrix4Multiply(math::Matrix4Scaling(2, 3, 4), math::Matrix4RotationY(0.7f)),
        math::Matrix4Translation(1, 2, 3));
    const gfx::Pose pose = gfx::DecomposePose(key);
    EXPECT_NEAR(pose.scale.y, 3.0f, kTolerance);
    EXPECT_NEAR(pose.translation.z, 3.0f, kTolerance);
    // Composing the pose again and comparing all sixteen elements also covers the rotation, which
    // is not checked on its own.
    const math::Matrix4 back = gfx::PoseMatrix(pose);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(back.Data()[i], key.Data()[i], kTolerance) << i;
}

}  // namespace
