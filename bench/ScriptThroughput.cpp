// Throughput of SimpleIn on a 10 MB script of text mixed with numbers, byte
// lists and byte keywords, in script bytes read per second, beside a memchr
// pass for "<" over the same bytes as the baseline; and the memory that
// SimpleInToFile and SimpleIn take beyond the script text of a 100 MB script.

#include "BenchResult.h"
#include "CpuClock.h"
#include "script/clsScriptProcessor.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr qsizetype kScriptBytes = 10LL << 20;
constexpr qsizetype kLargeScriptBytes = 100LL << 20;

constexpr char kMixedLines[] =
    "Receipt 0042  Widget, blue            12.50<CR><LF><ESC>!<8><H 1B4501>TOTAL<65 2><300><B 101>\r\n"
    "<GS>V<1><esc>a<0x01>Thank you for shopping with us today.<cr><lf><SEQ 0A0A0A><*>\r\n";

template <typename Text, typename Line> Text Repeated(Line line, qsizetype size)
{
    Text script;
    script.reserve(size + line.size());
    while (script.size() < size)
        script.append(line);
    return script;
}

QByteArray MixedScript() { return Repeated<QByteArray>(QByteArrayView(kMixedLines), kScriptBytes); }

int64_t CountOpeners(const QByteArray& bytes)
{
    int64_t found = 0;
    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    while ((at = static_cast<const char*>(std::memchr(at, '<', size_t(end - at)))) != nullptr) {
        ++found;
        ++at;
    }
    return found;
}

// Both passes run in each iteration, and each is rated by its fastest
// iteration, which the machine's caches and page faults disturb least. A fixed
// iteration count runs the function once, so the result line is printed once.
void SimpleInMixedScript(benchmark::State& state)
{
    const QByteArray bytes = MixedScript();
    const QString script = QString::fromLatin1(bytes);
    clsScriptProcessor processor;
    // What other programs on a busy machine do is not counted against either pass.
    using Clock = bench::ThreadClock;
    Clock::duration scriptBest = Clock::duration::max();
    Clock::duration scanBest = Clock::duration::max();
    int32_t produced = 0;
    for (auto _ : state) {
        int32_t status = 0;
        int32_t loops = 1;
        const auto start = Clock::now();
        const QByteArray output = processor.SimpleIn(script, nullptr, status, produced, loops, 0);
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(CountOpeners(bytes));
        const auto end = Clock::now();
        if (status != 0)
            state.SkipWithError("the script failed");
        benchmark::DoNotOptimize(output.data());
        scriptBest = std::min(scriptBest, middle - start);
        scanBest = std::min(scanBest, end - middle);
    }
    const auto rate = [](double count, Clock::duration time) {
        return count / std::chrono::duration<double>(time).count() / 1e6;
    };
    const double scriptRate = rate(double(bytes.size()), scriptBest);
    const double scanRate = rate(double(bytes.size()), scanBest);
    state.counters["in MB/s"] = scriptRate;
    state.counters["out MB/s"] = rate(double(produced), scriptBest);
    bench::PrintResult("script_simplein",
                       {{"in_MBps", scriptRate}, {"memchr_MBps", scanRate}, {"ratio", scriptRate / scanRate}});
}
BENCHMARK(SimpleInMixedScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

namespace {

// The process's highest resident size so far.
double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The process's resident size now.
double ResidentMiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20);
}

// Each run's peak above the peak before it; the file run goes first, as it
// needs the less. The script text itself is the caller's and is not counted.
// What stays resident once SimpleIn has returned is its output and no more.
void SimpleInLargeScriptMemory(benchmark::State& state)
{
    const QString script = Repeated<QString>(QLatin1StringView(kMixedLines), kLargeScriptBytes);
    QTemporaryDir folder;
    clsScriptProcessor processor;
    double fileExtra = 0;
    double memoryExtra = 0;
    double output = 0;
    double heldAfter = 0;
    for (auto _ : state) {
        int32_t loops = 1;
        int32_t fileSize = 0;
        const double before = PeakMiB();
        const double residentBefore = ResidentMiB();
        if (processor.SimpleInToFile(script, nullptr, folder.filePath(QStringLiteral("out.bin")), fileSize, loops) !=
            0) {
            state.SkipWithError("the file run failed");
            return;
        }
        fileExtra = PeakMiB() - before;
        int32_t status = 0;
        int32_t produced = 0;
        const QByteArray bytes = processor.SimpleIn(script, nullptr, status, produced, loops, 0);
        if (status != 0) {
            state.SkipWithError("the memory run failed");
            return;
        }
        memoryExtra = PeakMiB() - before;
        heldAfter = ResidentMiB() - residentBefore;
        output = double(bytes.size()) / double(1 << 20);
    }
    bench::PrintResult("script_simplein_memory", {{"script_MiB", double(script.size()) / double(1 << 20)},
                                                  {"output_MiB", output},
                                                  {"file_extra_MiB", fileExtra},
                                                  {"memory_extra_MiB", memoryExtra},
                                                  {"held_after_MiB", heldAfter}});
}
BENCHMARK(SimpleInLargeScriptMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
