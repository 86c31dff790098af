// Pages per second of the emulator on 100 receipts of 60 text lines each, with
// progress items on and received by a listener, as in the emulator window.

#include "emulator/clsEmulator.h"


#include <benchmark/benchmark.h>

namespace {

constexpr int kReceipts = 100;
constexpr int kLinesPerReceipt = 60;

QByteArray Receipts()
{
    QByteArray stream;
    for (int receipt = 0; receipt < kReceipts; ++receipt) {
        for (int line = 0; line < kLinesPerReceipt; ++line)
            stream += QByteArray("Widget ") + QByteArray::number(line) + "  blue, large        12.50\r\n";
        stream += "\x1E";
    }
    return stream;
}

void HundredReceipts(benchmark::State& state)
{
    const QByteArray stream = Receipts();
    int64_t pages = 0;
    int64_t items = 0;
    for (auto _ : state) {
        clsEmulator emulator;
        QObject::connect(&emulator, &clsEmulator::EmulatorProgress, &emulator, [&items] { ++items; });
        QObject::connect(&emulator, &clsEmulator::Printout, &emulator,
                         [&pages](const QByteArray& image, const QByteArray&, int32_t) {
                             ++pages;
                             benchmark::DoNotOptimize(image.constData());
                         });
        emulator.RecieveByteData(stream);
    }
    if (pages != int64_t(state.iterations()) * kReceipts)
        state.SkipWithError("a receipt was not printed");
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["items/page"] = double(items) / double(std::max<int64_t>(pages, 1));
}
BENCHMARK(HundredReceipts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
