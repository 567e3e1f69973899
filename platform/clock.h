#pragma once
// The performance counter every timer reads: a monotonic nanosecond count.
// Tests replace the source with a manual clock they step exactly, which makes every timed behaviour deterministic.
#include <cstdint>

namespace platform {

// Ticks per second of ReadCounter (nanoseconds).
constexpr std::int64_t kCounterFrequency = 1000000000;

// The counter now, in ticks of kCounterFrequency.
std::int64_t ReadCounter();
// The counter frequency; Timer asks for it once per process.
std::int64_t CounterFrequency();

using CounterSource = std::int64_t (*)();
// Replaces the counter source (nullptr restores the monotonic system clock).
void SetCounterSource(CounterSource source);

// A counter source under the test's control: it stands still until stepped.
class ManualClock {
public:
    // Installs itself as the counter source (starting at `start` ticks) and restores the system clock when destroyed.
    explicit ManualClock(std::int64_t start = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Step(std::int64_t ticks);
    void StepSeconds(double seconds);
    void Set(std::int64_t ticks);
    std::int64_t Now() const;
};

}  // namespace platform
