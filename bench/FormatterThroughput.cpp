// Throughput of the byte-to-text formatter on 16 MB of random bytes in each of
// the return-data panel's formats, reported as input MB per second.

#include "script/commands/clsFormatter.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr qsizetype kInputBytes = 16LL << 20;

QByteArray RandomBytes()
{
    std::mt19937 generator(20261213);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray data(kInputBytes, Qt::Uninitialized);
    for (char& c : data)
        c = char(byte(generator));
    return data;
}

void FormatRandomBytes(benchmark::State& state)
{
    static const QByteArray data = RandomBytes();
    clsFormatter formatter;
    formatter.setConversionFormat(int32_t(state.range(0)));
    QByteArray result;
    int64_t converted = 0;
    for (auto _ : state) {
        formatter.Format(data, result, int32_t(data.size()));
        converted += data.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(converted);
    state.counters["MB/s"] = benchmark::Counter(double(converted) / 1e6, benchmark::Counter::kIsRate);
}
// The panel's formats that convert bytes locally (6 hands the text to the XML reader).
BENCHMARK(FormatRandomBytes)
    ->ArgName("format")
    ->Arg(clsFormatter::FormatDecimal)
    ->Arg(clsFormatter::FormatHexadecimal)
    ->Arg(clsFormatter::FormatBinary)
    ->Arg(clsFormatter::FormatString)
    ->Arg(clsFormatter::FormatSmartASCII)
    ->Arg(clsFormatter::FormatHexDump)
    ->Arg(clsFormatter::FormatUnchanged)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
