// Throughput of SimpleIn on a 10 MB script of text mixed with numbers, byte
// lists and byte keywords, reported as output bytes per second.

#include "script/clsScriptProcessor.h"


#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kScriptBytes = 10LL << 20;

QString MixedScript()
{
    const QByteArray line =
        "Receipt 0042  Widget, blue            12.50<CR><LF><ESC>!<8><H 1B4501>TOTAL<65 2><300><B 101>\r\n"
        "<GS>V<1><esc>a<0x01>Thank you for shopping with us today.<cr><lf><SEQ 0A0A0A><*>\r\n";
    QByteArray script;
    script.reserve(kScriptBytes + line.size());
    while (script.size() < kScriptBytes)
        script.append(line);
    return QString::fromLatin1(script);
}

void SimpleInMixedScript(benchmark::State& state)
{
    const QString script = MixedScript();
    clsScriptProcessor processor;
    int64_t produced = 0;
    for (auto _ : state) {
        int32_t status = 0;
        int32_t length = 0;
        int32_t loops = 1;
        const QByteArray output = processor.SimpleIn(script, nullptr, status, length, loops, 0);
        if (status != 0)
            state.SkipWithError("the script failed");
        produced += length;
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(produced);
    state.counters["MB/s"] = benchmark::Counter(double(produced) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(SimpleInMixedScript)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
