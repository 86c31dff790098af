// Megabytes per second of a 1 MB stream of receipts delivered to the emulator
// window in the connection's blocks, with every progress item listed and every
// page drawn; beside it, the same stream through a bare emulator whose events
// go to a listener, as the baseline of what interpreting the stream costs.
// The longest single delivery tells how long the window stops answering.

#include "BenchCounters.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "emulator/FrmEmu.h"
#include "emulator/clsEmulator.h"
#include "emulator/clsEmulatorSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr qsizetype kStreamBytes = 1 << 20;
constexpr qsizetype kBlockBytes = 16 * 1024;
constexpr int kLinesPerReceipt = 40;
constexpr double kMinSeconds = 1.0;

QByteArray Receipts()
{
    QByteArray stream;
    for (int line = 0; stream.size() < kStreamBytes; ++line) {
        stream += QByteArray("Widget ") + QByteArray::number(line) + "  blue, large        12.50\r\n";
        if (line % kLinesPerReceipt == kLinesPerReceipt - 1)
            stream += "\x1E";
    }
    return stream + "\x1E";
}

template <typename Deliver> void Stream(benchmark::State& state, Deliver&& deliver)
{
    const QByteArray stream = Receipts();
    double longest = 0;
    for (auto _ : state) {
        for (qsizetype at = 0; at < stream.size(); at += kBlockBytes) {
            QElapsedTimer block;
            block.start();
            deliver(stream.mid(at, kBlockBytes));
            longest = std::max(longest, double(block.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["MB/s"] =
        benchmark::Counter(double(stream.size()) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["longest_block_ms"] = longest;
}

void WindowStream(benchmark::State& state)
{
    clsCommuncation connection;
    FrmEmu window(connection, nullptr);
    window.resize(800, 600);
    window.show();
    Stream(state, [&window](const QByteArray& block) {
        window.ReceieveByteData(block, int32_t(block.size()));
        QCoreApplication::processEvents();
    });
}

void EmulatorStream(benchmark::State& state)
{
    clsEmulator emulator;
    int64_t items = 0;
    QObject::connect(&emulator, &clsEmulator::EmulatorProgress, &emulator, [&items] { ++items; });
    QObject::connect(
        &emulator, &clsEmulator::Printout, &emulator,
        [](const QByteArray& image, const QByteArray&, int32_t) { benchmark::DoNotOptimize(image.constData()); });
    Stream(state, [&emulator](const QByteArray& block) { emulator.RecieveByteData(block); });
    benchmark::DoNotOptimize(items);
}

BENCHMARK(WindowStream)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->Repetitions(bench::kRepetitions);
BENCHMARK(EmulatorStream)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->Repetitions(bench::kRepetitions);

} // namespace

int main(int argc, char** argv)
{
    // The emulator reads its stored state from the configuration folder: an empty one of its own.
    const QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateGlobals();
    Globals()->objEMUsettings = std::make_shared<clsEmulatorSettings>();
    const int result =
        bench::RunAndCompare(argc, argv, "emulator_window_stream", "MB/s", {"WindowStream", "window_mb_per_s"},
                             {"EmulatorStream", "baseline_mb_per_s"});
    ReleaseGlobals();
    return result;
}
