#pragma once
// A console reporter that also keeps each benchmark's counters, so that a
// bench's main can put a figure beside its baseline from the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class CountersReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_counters[run.run_name.function_name] = run.counters;
    }

    // The counter of a benchmark function's last run, 0 when the benchmark did not run or has no such counter.
    double Counter(const std::string& benchmark, const std::string& counter) const
    {
        const auto run = m_counters.find(benchmark);
        if (run == m_counters.end())
            return 0;
        const auto found = run->second.find(counter);
        return found == run->second.end() ? 0 : double(found->second);
    }

private:
    std::map<std::string, benchmark::UserCounters> m_counters;
};

// Figure over baseline, 0 when there is no baseline.
inline double Ratio(double figure, double baseline)
{
    return baseline > 0 ? figure / baseline : 0;
}

} // namespace bench
