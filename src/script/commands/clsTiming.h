#pragma once
// A high-resolution stopwatch: elapsed milliseconds without paused spans and
// without the cost of reading the clock, as text, and a busy wait.

#include <QString>

#include <cstdint>
#include <functional>

class clsTiming {
public:
    // The monotonic clock, in nanoseconds.
    static int64_t SteadyNanoseconds();

    // Measures what one reading of the counter costs.
    explicit clsTiming(std::function<int64_t()> counter = SteadyNanoseconds);

    void ResetTimer();
    // Milliseconds since ResetTimer, paused spans left out.
    double ElapsedMs();
    // ElapsedMs with thousands separators and three decimals, then " msec".
    QString ElapsedText();
    void PauseTimer();
    void ResumeTimer();
    // Waits in a tight loop; with yield pending events are processed between readings.
    void WaitMs(double milliseconds, bool yield);

private:
    std::function<int64_t()> m_counter;
    int64_t m_start = 0;
    int64_t m_current = 0;
    int64_t m_pauseStart = 0;
    double m_pausedTotal = 0;
    double m_readCost = 0;
};
