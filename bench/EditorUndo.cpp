// Cost of recording and undoing one typed change in a 10,000-line script:
// the snapshot compares the whole text against the last one, undo rebuilds
// only the changed middle. The baseline is what no snapshot can avoid: one
// comparison of the whole text with its last copy.

#include "editor/UndoTextControl.h"
#include "editor/clsUndo.h"

#include "BenchCounters.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

class MemoryControl final : public UndoTextControl {
public:
    QString text;
    int32_t caret = 0;

    QString Text() const override { return text; }
    int32_t SelStart() const override { return caret; }
    int32_t SelLength() const override { return 0; }
    void SetSelection(int32_t start, int32_t) override { caret = start; }
    void ReplaceText(int32_t start, int32_t length, const QString& replacement) override
    {
        text.replace(start, length, replacement);
    }
    int32_t FirstVisibleLine() const override { return 0; }
    void SetFirstVisibleLine(int32_t) override {}
    void SetRedraw(bool) override {}
};

QString Script()
{
    QString script;
    for (int line = 0; line < 10000; ++line)
        script += QStringLiteral("<ESC>!<8>Line %1 of the receipt<CR><LF>\r\n").arg(line);
    return script;
}

void SnapshotAndUndoInLargeScript(benchmark::State& state)
{
    MemoryControl control;
    control.text = Script();
    clsUndo undo;
    undo.AssignToTextBox(&control);
    const int32_t middle = int32_t(control.text.size() / 2);
    for (auto _ : state) {
        control.text.insert(middle, QLatin1Char('x'));
        control.caret = middle + 1;
        undo.Control_Change();
        undo.UndoTimer_Timer();
        undo.Undo();
    }
    state.counters["changes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void CompareWholeScript(benchmark::State& state)
{
    QString text = Script();
    const QString last = text;
    text.insert(text.size() / 2, QLatin1Char('x'));
    text.remove(text.size() / 2, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(text == last);
    state.counters["changes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

constexpr double kMinSeconds = 0.3;
BENCHMARK(SnapshotAndUndoInLargeScript)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kMinSeconds)
    ->Repetitions(bench::kRepetitions);
BENCHMARK(CompareWholeScript)->Unit(benchmark::kMicrosecond)->MinTime(kMinSeconds)->Repetitions(bench::kRepetitions);

} // namespace

int main(int argc, char** argv)
{
    // The undo timer needs an application object.
    QCoreApplication app(argc, argv);
    return bench::RunAndCompare(argc, argv, "editor_undo", "changes/s",
                                {"SnapshotAndUndoInLargeScript", "changes_per_s"},
                                {"CompareWholeScript", "baseline_compares_per_s"});
}
