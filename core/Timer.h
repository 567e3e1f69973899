#pragma once
// A stopwatch over the platform performance counter: time since the last reset, as ticks or seconds.
// The state is held by value, so copying or assigning a timer (timers live inside other objects)
// gives an independent stopwatch measuring from the same start.
#include <cstdint>

namespace tessel {

class Timer {
public:
    Timer();

    // Starts a new measurement from now and forgets any pause.
    void Reset();
    // Ticks since the last reset, less the time spent paused; stands still while paused.
    std::uint64_t GetTicks() const;
    // GetTicks in seconds, through the single-precision reciprocal of the counter frequency.
    double GetElapsedSeconds() const;

    // Freezes the measured time until Resume.
    void Pause();
    void Resume();
    bool IsPaused() const { return m_paused; }

    // Ticks per second of the counter, and its reciprocal as every timer in the process uses it.
    static std::int64_t Frequency();
    static float SecondsPerTick();

private:
    std::int64_t m_start = 0;
    std::int64_t m_pauseStart = 0;
    std::int64_t m_pausedTotal = 0;
    bool m_paused = false;
};

}  // namespace tessel
