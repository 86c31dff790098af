#pragma once
// Runs a bench's registered benchmarks in interleaved repetitions, so that a
// figure and its baseline see the same machine load, and keeps each
// benchmark's median counters for the bench's result line.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Repetitions of each benchmark; with their minimum time they set how long a bench runs.
constexpr int kRepetitions = 5;

class CountersReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_counters[run.run_name.function_name] = run.counters;
    }

    // The median counter of a benchmark function, 0 when it did not run or has no such counter.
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

// Runs the benchmarks that the command line selects, their repetitions in random order.
inline void RunInterleaved(int argc, char** argv, CountersReporter& reporter)
{
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

// Figure over baseline, 0 when there is no baseline.
inline double Ratio(double figure, double baseline)
{
    return baseline > 0 ? figure / baseline : 0;
}

} // namespace bench
