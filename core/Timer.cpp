/*
 * Measures time by subtraction: the start and the sum of finished pauses are taken off the current
 * counter reading, or off the reading at which a pause still running began.
 */
#include "core/Timer.h"

#include "platform/clock.h"

namespace tessel {
namespace {

struct CounterRate {
    std::int64_t frequency;
    float secondsPerTick;
};

// Read once per process: the first timer constructed asks the platform for the frequency.
const CounterRate& Rate() {
    static const CounterRate rate = [] {
        const std::int64_t frequency = platform::CounterFrequency();
        return CounterRate{frequency, static_cast<float>(1.0 / static_cast<double>(frequency))};
    }();
    return rate;
}

}  // namespace

Timer::Timer() {
    Rate();
    Reset();
}

void Timer::Reset() {
    m_paused = false;
    m_pausedTotal = 0;
    m_start = platform::ReadCounter();
}

std::uint64_t Timer::GetTicks() const {
    const std::int64_t end = m_paused ? m_pauseStart : platform::ReadCounter();
    // Start 100, pause at 150, resume at 180: at reading 200 this gives 200 - 30 - 100 = 70.
    return static_cast<std::uint64_t>(end - m_pausedTotal - m_start);
}

double Timer::GetElapsedSeconds() const {
    return static_cast<double>(GetTicks()) * static_cast<double>(Rate().secondsPerTick);
}

void Timer::Pause() {
    // A repeated Pause must not move m_pauseStart, or time already spent paused would count as
    // measured.
    if (m_paused) return;
    m_pauseStart = platform::ReadCounter();
    m_paused = true;
}

void Timer::Resume() {
    if (!m_paused) return;
    m_pausedTotal += platform::ReadCounter() - m_pauseStart;
    m_paused = false;
}

std::int64_t Timer::Frequency() { return Rate().frequency; }

float Timer::SecondsPerTick() { return Rate().secondsPerTick; }

}  // namespace tessel
