// Cost of recording and undoing one typed change in a 10,000-line script:
// the snapshot compares the whole text against the last one, undo rebuilds
// only the changed middle. The baseline is what no snapshot can avoid: one
// comparison of the whole text with its last copy.
//
// Then the same with a control that reports its changes, as the editor's
// does, in the middle of 100 KB and of 10 MB of 100-character lines: a step
// compares and keeps only what changed, so the steps a second at 10 MB over
// those at 100 KB stay near 1.

#include "editor/UndoTextControl.h"
#include "editor/clsUndo.h"

#include "BenchCounters.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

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

// A control that reports every change of its text to its history, the text
// split where it was last edited so that its own edits there cost nothing:
// what a step costs is the history's.
class ReportingControl final : public UndoTextControl {
public:
    ReportingControl(clsUndo& undo, const QString& text) : m_undo(undo), m_head(text) {}

    QString Text() const override { return m_head + m_tail; }
    QString TextRange(int32_t start, int32_t length) const override
    {
        const qsizetype split = m_head.size();
        const qsizetype end = qsizetype(start) + length;
        QString range;
        if (start < split)
            range += QStringView(m_head).sliced(start, std::min(end, split) - start);
        if (end > split)
            range += QStringView(m_tail).sliced(std::max<qsizetype>(start, split) - split,
                                                end - std::max<qsizetype>(start, split));
        return range;
    }
    bool ReportsChanges() const override { return true; }
    int32_t TextLength() const override { return int32_t(m_head.size() + m_tail.size()); }
    int32_t SelStart() const override { return int32_t(m_head.size()); }
    int32_t SelLength() const override { return 0; }
    void SetSelection(int32_t start, int32_t) override { Split(start); }
    void ReplaceText(int32_t start, int32_t length, const QString& replacement) override
    {
        Split(start);
        m_tail.remove(0, length);
        m_head += replacement;
        m_undo.Control_TextChanged(start, length, int32_t(replacement.size()));
    }
    int32_t FirstVisibleLine() const override { return 0; }
    void SetFirstVisibleLine(int32_t) override {}
    void SetRedraw(bool) override {}

    // A key typed at the offset, reported as the editor reports it: the
    // caret there, the change, the caret after it.
    void Type(int32_t at, QChar key)
    {
        SetSelection(at, 0);
        m_undo.Control_SelChange();
        ReplaceText(at, 0, QString(key));
        m_undo.Control_SelChange();
        m_undo.Control_Change();
    }

private:
    void Split(qsizetype at)
    {
        at = std::clamp<qsizetype>(at, 0, TextLength());
        if (at < m_head.size()) {
            m_tail.prepend(QStringView(m_head).sliced(at));
            m_head.truncate(at);
        } else if (at > m_head.size()) {
            const qsizetype moved = at - m_head.size();
            m_head += QStringView(m_tail).first(moved);
            m_tail.remove(0, moved);
        }
    }

    clsUndo& m_undo;
    QString m_head;
    QString m_tail;
};

// Lines of 100 characters, CR LF included, up to the size.
QString Lines(qsizetype size)
{
    const QString line = QString(98, u'x') + QStringLiteral("\r\n");
    return line.repeated(size / line.size());
}

void ReportedStepInTheMiddle(benchmark::State& state, qsizetype size)
{
    clsUndo undo;
    const QString text = Lines(size);
    ReportingControl control(undo, text);
    undo.AssignToTextBox(&control);
    const auto middle = int32_t(text.size() / 2);
    for (auto _ : state) {
        control.Type(middle, QLatin1Char('x'));
        undo.UndoTimer_Timer();
        undo.Undo();
    }
    state.counters["changes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void ReportedStepIn100KB(benchmark::State& state) { ReportedStepInTheMiddle(state, 100'000); }
void ReportedStepIn10MB(benchmark::State& state) { ReportedStepInTheMiddle(state, 10'000'000); }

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
BENCHMARK(ReportedStepIn100KB)->Unit(benchmark::kMicrosecond)->MinTime(kMinSeconds)->Repetitions(bench::kRepetitions);
BENCHMARK(ReportedStepIn10MB)->Unit(benchmark::kMicrosecond)->MinTime(kMinSeconds)->Repetitions(bench::kRepetitions);

} // namespace

int main(int argc, char** argv)
{
    // The undo timer needs an application object.
    QCoreApplication app(argc, argv);
    bench::CountersReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);
    bench::PrintComparison("editor_undo", reporter, "changes/s", {"SnapshotAndUndoInLargeScript", "changes_per_s"},
                           {"CompareWholeScript", "baseline_compares_per_s"});
    bench::PrintComparison("editor_undo_reported_step", reporter, "changes/s",
                           {"ReportedStepIn10MB", "changes_per_s_10mb"},
                           {"ReportedStepIn100KB", "changes_per_s_100kb"});
    return 0;
}
