// Cost of recording and undoing one typed change in a 10,000-line script:
// the snapshot compares the whole text against the last one, undo rebuilds
// only the changed middle.

#include "editor/clsUndo.h"
#include "editor/clsUndoTextControl.h"

#include <benchmark/benchmark.h>

namespace {

class MemoryControl final : public clsUndoTextControl {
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
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SnapshotAndUndoInLargeScript)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
