// Pages per second of the emulator on receipts of 60 text lines each, with
// progress items on and received by a listener, as in the emulator window;
// beside it, a minimal glyph-cell renderer drawing the same lines from the
// same font, as the baseline of what drawing the text costs.

#include "emulator/clsEmulator.h"

#include "BenchCounters.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kReceipts = 100;
constexpr int kLinesPerReceipt = 60;
constexpr int kPageWidthBytes = clsEmulator::DefaultImageBufferWidth;
constexpr double kMinSeconds = 0.3;

QByteArray ReceiptLine(int line)
{
    return QByteArray("Widget ") + QByteArray::number(line) + "  blue, large        12.50";
}

QByteArray Receipts()
{
    QByteArray stream;
    for (int receipt = 0; receipt < kReceipts; ++receipt) {
        for (int line = 0; line < kLinesPerReceipt; ++line)
            stream += ReceiptLine(line) + "\r\n";
        stream += "\x1E";
    }
    return stream;
}

void EmulatorReceipts(benchmark::State& state)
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

// One character of the font as the minimal renderer keeps it: looked up once.
struct Cell {
    int advance = 0;
    int bytes = 0;
    int first = 0;
    int rows = 0;
    const uint8_t* glyph = nullptr;
};

std::vector<Cell> Cells(const EmuFont& font)
{
    std::vector<Cell> cells(256);
    for (int code = 0; code < 256; ++code) {
        Cell& cell = cells[size_t(code)];
        cell.advance = font.Advance(uint8_t(code));
        cell.bytes = std::min((cell.advance + 7) / 8, font.BytesPerRow());
        cell.first = font.FirstRow(uint8_t(code));
        cell.glyph = reinterpret_cast<const uint8_t*>(font.GlyphRow(uint8_t(code), 0));
        cell.rows = cell.glyph != nullptr ? std::min(font.RowCount(uint8_t(code)), font.CellHeight() - cell.first) : 0;
    }
    return cells;
}

// ORs the rows of one glyph into the page at dot x of a line's top row: the
// least a text renderer does.
void DrawCell(uint8_t* top, const Cell& cell, int bytesPerRow, int x)
{
    const int shift = x % 8;
    for (int row = 0; row < cell.rows; ++row) {
        uint8_t* out = top + (cell.first + row) * kPageWidthBytes + x / 8;
        const uint8_t* glyph = cell.glyph + row * bytesPerRow;
        for (int i = 0; i < cell.bytes; ++i) {
            out[i] |= uint8_t(glyph[i] >> shift);
            out[i + 1] |= uint8_t(glyph[i] << (8 - shift));
        }
    }
}

void MinimalRendererReceipts(benchmark::State& state)
{
    const clsEmulator emulator;
    const EmuFont& font = emulator.Flash().Fonts[0];
    const std::vector<Cell> cells = Cells(font);
    const int lineBytes = font.CellHeight() * kPageWidthBytes;
    std::vector<QByteArray> lines;
    for (int line = 0; line < kLinesPerReceipt; ++line)
        lines.push_back(ReceiptLine(line));
    // A spare byte at the end of every row takes the shifted tail of the last glyph.
    std::vector<uint8_t> page(size_t(lineBytes) * kLinesPerReceipt + 1);
    int64_t pages = 0;
    for (auto _ : state) {
        for (int receipt = 0; receipt < kReceipts; ++receipt) {
            std::fill(page.begin(), page.end(), 0);
            for (int line = 0; line < kLinesPerReceipt; ++line) {
                uint8_t* top = page.data() + size_t(line) * lineBytes;
                int x = 0;
                for (const char c : lines[size_t(line)]) {
                    const Cell& cell = cells[uint8_t(c)];
                    if (x + cell.advance + 8 > kPageWidthBytes * 8)
                        break;
                    DrawCell(top, cell, font.BytesPerRow(), x);
                    x += cell.advance;
                }
            }
            benchmark::DoNotOptimize(page.data());
            ++pages;
        }
    }
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

BENCHMARK(EmulatorReceipts)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->Repetitions(bench::kRepetitions);
BENCHMARK(MinimalRendererReceipts)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinSeconds)
    ->Repetitions(bench::kRepetitions);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::RunAndCompare(argc, argv, "emulator_receipts", "pages/s", {"EmulatorReceipts", "pages_per_s"},
                                {"MinimalRendererReceipts", "baseline_pages_per_s"});
}
