#pragma once
// Runs a bench's registered benchmarks in interleaved repetitions, so that a
// figure and its baseline see the same machine load, and keeps each
// benchmark's median counters for the bench's result line.

#include "BenchResult.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// Repetitions of each benchmark; with their minimum time they set how long a bench runs.
constexpr int kRepetitions = 5;

class CountersReporter : public benchmark::ConsoleReporter {
public:
    // Without colours, whose escapes would otherwise stand in front of the result line.
    CountersReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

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

// One benchmark's counter under a key of the result line.
struct Measured {
    std::string benchmark;
    std::string_view key;
};

// The result line of a figure, its baseline (both the medians of `counter`)
// and the figure over the baseline (0 without a baseline).
inline void PrintComparison(std::string_view name, const CountersReporter& reporter, const std::string& counter,
                            const Measured& figure, const Measured& baseline)
{
    const double value = reporter.Counter(figure.benchmark, counter);
    const double base = reporter.Counter(baseline.benchmark, counter);
    PrintResult(name, {{figure.key, value}, {baseline.key, base}, {"ratio", base > 0 ? value / base : 0}});
}

// The work of a bench's main with one figure and its baseline: runs the
// benchmarks and prints their comparison line.
inline int RunAndCompare(int argc, char** argv, std::string_view name, const std::string& counter,
                         const Measured& figure, const Measured& baseline)
{
    CountersReporter reporter;
    RunInterleaved(argc, argv, reporter);
    PrintComparison(name, reporter, counter, figure, baseline);
    return 0;
}

} // namespace bench
