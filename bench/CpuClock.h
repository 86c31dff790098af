#pragma once
// Processor time as a std::chrono clock: what other programs on a busy machine
// do, and the time a program waits for a timer, are not counted.

#include <chrono>
#include <ctime>

namespace bench {

template <clockid_t Id> struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<CpuClock, duration>;
    static time_point now()
    {
        timespec now{};
        clock_gettime(Id, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

// The calling thread's processor time.
using ThreadClock = CpuClock<CLOCK_THREAD_CPUTIME_ID>;
// The processor time of all the process's threads.
using ProcessClock = CpuClock<CLOCK_PROCESS_CPUTIME_ID>;

} // namespace bench
