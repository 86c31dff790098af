// Throughput of the byte-to-text formatter on 16 MB of random bytes in each of
// the return-data panel's formats that convert bytes locally, reported as input
// MB per second. Beside each format, its baseline into the same reused buffer:
// for the hex dump the same dump written by a plain loop, for the other formats
// the writing of as many bytes as their text holds.

#include "script/commands/clsFormatter.h"

#include "BenchCounters.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace {

constexpr qsizetype kInputBytes = 16LL << 20;
constexpr double kMinSeconds = 0.3;
// Format 6 hands the text to the XML reader and format 7 hands back the input
// itself (shared, not copied): neither converts bytes here.
constexpr std::array<int32_t, 11> kFormats = {clsFormatter::FormatDecimal,
                                              clsFormatter::FormatHexadecimal,
                                              clsFormatter::FormatBinary,
                                              clsFormatter::FormatString,
                                              clsFormatter::FormatSmartASCII,
                                              clsFormatter::FormatHexDump,
                                              8,
                                              10,
                                              11,
                                              12,
                                              14};

const QByteArray& RandomBytes()
{
    static const QByteArray data = [] {
        std::mt19937 generator(20261213);
        QByteArray bytes(kInputBytes, Qt::Uninitialized);
        for (char& c : bytes)
            c = char(generator() & 0xFF);
        return bytes;
    }();
    return data;
}

// The output buffer of every run: a formatter's caller keeps its buffer, so
// no run measures the first touch of fresh memory.
QByteArray& ReusedBuffer()
{
    static QByteArray buffer;
    return buffer;
}

void SetRate(benchmark::State& state, int64_t converted)
{
    state.SetBytesProcessed(converted);
    state.counters["MB/s"] = benchmark::Counter(double(converted) / 1e6, benchmark::Counter::kIsRate);
}

void Formatter(benchmark::State& state)
{
    const QByteArray& data = RandomBytes();
    clsFormatter formatter;
    formatter.setConversionFormat(int32_t(state.range(0)));
    QByteArray& result = ReusedBuffer();
    int64_t converted = 0;
    for (auto _ : state) {
        formatter.Format(data, result, int32_t(data.size()));
        converted += data.size();
        benchmark::DoNotOptimize(result.data());
    }
    SetRate(state, converted);
}

// Writing as many bytes as the format's text holds, and nothing else: how far
// the conversion is from the cost of its output alone.
void OutputBaseline(benchmark::State& state)
{
    const QByteArray& data = RandomBytes();
    clsFormatter formatter;
    formatter.setConversionFormat(int32_t(state.range(0)));
    QByteArray text;
    formatter.Format(data, text, int32_t(data.size()));
    const qsizetype total = text.size();
    text.clear();
    QByteArray& result = ReusedBuffer();
    int64_t converted = 0;
    for (auto _ : state) {
        result.resize(total);
        std::memset(result.data(), ' ', size_t(total));
        converted += data.size();
        benchmark::DoNotOptimize(result.data());
    }
    SetRate(state, converted);
}

// A dump of 16 bytes a line with 8 offset digits, its columns written directly.
void HexDumpBaseline(benchmark::State& state)
{
    const QByteArray& data = RandomBytes();
    constexpr qsizetype perLine = 16;
    constexpr qsizetype digits = 8;
    constexpr qsizetype width = digits + 4 * perLine + 6;
    const char hex[] = "0123456789ABCDEF";
    const qsizetype lines = data.size() / perLine;
    QByteArray& result = ReusedBuffer();
    int64_t converted = 0;
    for (auto _ : state) {
        result.resize(lines * width);
        char* line = result.data();
        for (qsizetype i = 0; i < lines; ++i, line += width) {
            const qsizetype offset = i * perLine;
            for (qsizetype k = 0; k < digits; ++k)
                line[digits - 1 - k] = hex[(offset >> (4 * k)) & 0xF];
            line[digits] = ':';
            line[digits + 1] = ' ';
            for (qsizetype j = 0; j < perLine; ++j) {
                const auto byte = uint8_t(data[offset + j]);
                char* cell = line + digits + 2 + 3 * j;
                cell[0] = hex[byte >> 4];
                cell[1] = hex[byte & 0xF];
                cell[2] = ' ';
                line[digits + 3 * perLine + 3 + j] = byte < 32 ? '.' : char(byte);
            }
            line[digits + 3 * perLine + 2] = ' ';
            line[width - 3] = ' ';
            line[width - 2] = '\r';
            line[width - 1] = '\n';
        }
        converted += data.size();
        benchmark::DoNotOptimize(result.data());
    }
    SetRate(state, converted);
}

void Register()
{
    using Function = void (*)(benchmark::State&);
    for (const int32_t format : kFormats) {
        const std::string suffix = "/format:" + std::to_string(format);
        const Function baseline = format == clsFormatter::FormatHexDump ? HexDumpBaseline : OutputBaseline;
        for (const auto& [name, function] : {std::pair<std::string, Function>{"Formatter", Formatter},
                                             std::pair<std::string, Function>{"Baseline", baseline}})
            benchmark::RegisterBenchmark((name + suffix).c_str(), function)
                ->Arg(format)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(kMinSeconds)
                ->Repetitions(bench::kRepetitions);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    bench::CountersReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);
    for (const int32_t format : kFormats) {
        const std::string suffix = "/format:" + std::to_string(format);
        bench::PrintComparison("formatter_format_" + std::to_string(format), reporter, "MB/s",
                               {"Formatter" + suffix, "MB_per_s"}, {"Baseline" + suffix, "baseline_MB_per_s"});
    }
    return 0;
}
