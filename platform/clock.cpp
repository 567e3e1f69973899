/*
 * Serves a nanosecond counter through a replaceable function pointer, the system's monotonic clock
 * by default. Source and manual tick count are process-wide atomics, so a ManualClock changes what
 * every caller of ReadCounter sees, and all ManualClock objects share one count.
 */
#include "platform/clock.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace platform {
namespace {

std::int64_t ReadMonotonic() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 5 ns give 2000000005 ticks.
    return static_cast<std::int64_t>(now.tv_sec) * kCounterFrequency + now.tv_nsec;
}

std::atomic<CounterSource> g_source{&ReadMonotonic};
std::atomic<std::int64_t> g_manualTicks{0};

std::int64_t ReadManual() { return g_manualTicks.load(); }

}  // namespace

std::int64_t ReadCounter() { return g_source.load()(); }

std::int64_t CounterFrequency() { return kCounterFrequency; }

void SetCounterSource(CounterSource source) { g_source.store(source ? source : &ReadMonotonic); }

ManualClock::ManualClock(std::int64_t start) {
    // Stored before the source is switched, so the first manual read already sees the start value.
    g_manualTicks.store(start);
    SetCounterSource(&ReadManual);
}

ManualClock::~ManualClock() { SetCounterSource(nullptr); }

void ManualClock::Step(std::int64_t ticks) { g_manualTicks.fetch_add(ticks); }

void ManualClock::StepSeconds(double seconds) {
    // Rounded to the nearest tick, not cut off: 0.0166666667 s steps 16666667 ticks.
    Step(static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kCounterFrequency))));
}

void ManualClock::Set(std::int64_t ticks) { g_manualTicks.store(ticks); }

std::int64_t ManualClock::Now() const { return g_manualTicks.load(); }

}  // namespace platform
