/*
 * Checks the timer's ticks and seconds against a counter that the tests move by hand. While a
 * ManualClock lives, ReadCounter returns its value, so the fixture's clock must exist before a
 * timer is made. It starts at 5000 to show that readings count from the timer's start, not from
 * zero.
 */
#include "core/Timer.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

using tessel::Timer;

class TimerOnSteppedClock : public ::testing::Test {
protected:
    platform::ManualClock clock{5000};
};

TEST_F(TimerOnSteppedClock, CountsTicksSinceConstruction) {
    Timer timer;
    EXPECT_EQ(timer.GetTicks(), 0u);
    clock.Step(1234);
    EXPECT_EQ(timer.GetTicks(), 1234u);
}

TEST_F(TimerOnSteppedClock, ResetStartsANewMeasurement) {
    Timer timer;
    clock.StepSeconds(2.0);
    timer.Reset();
    EXPECT_EQ(timer.GetElapsedSeconds(), 0.0);
    clock.Step(10);
    EXPECT_EQ(timer.GetTicks(), 10u);
}

TEST_F(TimerOnSteppedClock, SecondsUseTheSinglePrecisionReciprocal) {
    Timer timer;
    clock.Step(platform::kCounterFrequency * 3);
    // The factor is 1e-9 rounded to float and widened again, so the exact comparison holds only if
    // the timer multiplies the same way. The rounding explains the small tolerance around 3
    // seconds.
    const double expected = 3.0 * platform::kCounterFrequency * static_cast<double>(static_cast<float>(1e-9));
    EXPECT_EQ(timer.GetElapsedSeconds(), expected);
    EXPECT_NEAR(timer.GetElapsedSeconds(), 3.0, 3.0 * 1e-7);
}

TEST_F(TimerOnSteppedClock, CopyMeasuresFromTheSameStartUntilReset) {
    Timer original;
    clock.Step(700);
    Timer copy(original);
    clock.Step(300);
    EXPECT_EQ(copy.GetTicks(), original.GetTicks());
    copy.Reset();
    clock.Step(5);
    EXPECT_EQ(original.GetTicks(), 1005u);
    EXPECT_EQ(copy.GetTicks(), 5u);
}

TEST_F(TimerOnSteppedClock, AssignedTimersAreIndependent) {
    Timer a;
    clock.Step(100);
    Timer b;
    b = a;  // owners of timers are assigned; each keeps its own state
    a.Reset();
    clock.Step(1);
    EXPECT_EQ(a.GetTicks(), 1u);
    // The assignment gives b the start of a, so it reads 100 + 1, although b was made at tick 100.
    EXPECT_EQ(b.GetTicks(), 101u);
}

TEST_F(TimerOnSteppedClock, TimeStandsStillWhilePaused) {
    Timer timer;
    clock.Step(50);
    timer.Pause();
    clock.Step(1000);
    EXPECT_EQ(timer.GetTicks(), 50u);
    timer.Resume();
    clock.Step(25);
    // The 1000 ticks during the pause are left out: 50 + 25 = 75.
    EXPECT_EQ(timer.GetTicks(), 75u);
}

TEST(Clock, SystemCounterIsMonotonic) {
    const auto first = platform::ReadCounter();
    const auto second = platform::ReadCounter();
    EXPECT_LE(first, second);
}

TEST(Clock, ManualClockRestoresTheSystemCounter) {
    {
        platform::ManualClock clock(42);
        EXPECT_EQ(platform::ReadCounter(), 42);
    }
    EXPECT_NE(platform::ReadCounter(), 42);
}

}  // namespace
