#pragma once
// Measures the receive rate of a running data concatenation over a sliding
// window of its most recent pieces.

#include "clsQueue.h"

#include <cstdint>
#include <functional>

class clsTransferSpeed {
public:
    // Time stamps in nanoseconds from any fixed point; a monotonic clock by default.
    using Clock = std::function<int64_t()>;

    explicit clsTransferSpeed(Clock clock = SteadyClock);

    // Forgets every sample.
    void Clear();

    // The most samples kept; a smaller size drops the surplus at the next DataIn.
    int32_t QueueSize() const { return m_queueSize; }
    void setQueueSize(int32_t lngSize) { m_queueSize = lngSize; }

    // Kibibytes per second: all kept sizes over the time from the oldest kept
    // sample to now. Raises "Subscript out of range" without samples and
    // "Division by zero" when no time has passed; the kept rate then stays.
    double CalculateCurrentRate();
    // The rate of the last successful calculation; 0 before the first.
    double LastCalculatedRate() const { return m_lastRate; }

    // Records one piece of dblSize bytes, received now.
    void DataIn(double dblSize);

private:
    static int64_t SteadyClock();

    Clock m_clock;
    clsQueue m_times;
    clsQueue m_sizes;
    int32_t m_queueSize = 15;
    double m_lastRate = 0;
};
