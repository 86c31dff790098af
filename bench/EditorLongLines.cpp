// The editor window opening, and taking keystrokes in, the same script text
// two ways: as 100-character lines (the baseline) and as one line, at 100 KB,
// 1 MB and 10 MB (or the sizes given: --sizes=100000,1000000). Each open is
// the text set into a shown window until it has painted; each keystroke a
// typed letter in the middle of the text until it has painted again. The
// figures are the fastest open and the median keystroke of --runs opens
// (default 3) of --keys keystrokes each (default 20), the two layouts in
// turn, and the one-line figure over the baseline.
//
// Then the same window is typed in as a person types: --paced-keys letters
// (default 10) in the middle of the text and as many at its end, each posted
// to the widget that has the focus after a pause past the undo history's
// grouping timer. A paced key's figure is the processor time of the whole
// program from the key's delivery until the event loop is idle again with
// the key's undo step recorded: what the key, its painting and its undo step
// cost. The figures are the median paced key of each layout and place, and
// how many times a key at the largest size costs one at the smallest.

#include "BenchResult.h"
#include "CpuClock.h"
#include "core/clsGlobalObjects.h"
#include "documents/EditCollectionForm.h"
#include "editor/clsUndo.h"
#include "editor/frmEdit.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kShortLine = 100;

// Script text of the kind a captured job shows: a raster image's rows as
// bracketed byte codes, with no space for a line to wrap at.
QString ScriptText(qsizetype size, bool oneLine)
{
    static const QString pattern = QStringLiteral("<ESC>*b48W<0><0><0><0><255><0><0><0><0><0><0><0><0><127><0><0>");
    QString text;
    text.reserve(size + size / kShortLine * 2 + pattern.size());
    for (qsizetype written = 0; written < size;) {
        const qsizetype piece = std::min<qsizetype>(kShortLine, size - written);
        for (qsizetype at = 0; at < piece; ++at)
            text += pattern.at((written + at) % pattern.size());
        written += piece;
        if (!oneLine && written < size)
            text += QStringLiteral("\r\n");
    }
    return text;
}

void Paint(frmEdit& window)
{
    window.txtEdit->viewport()->repaint();
    QCoreApplication::processEvents();
}

struct Figures {
    double openMs;
    std::vector<double> keyMs;
    std::vector<double> pacedMiddleMs;
    std::vector<double> pacedEndMs;
};

// The median paced key of each layout (100-character lines, one line) and place.
struct PacedKeys {
    double linesMiddle;
    double lineMiddle;
    double linesEnd;
    double lineEnd;
};

// Runs the event loop until it has nothing left to do and `done` holds. False
// when that has not come about within a minute.
template <typename Done> bool RunUntilIdle(Done done)
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(std::chrono::minutes(1), &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

// Letters typed at the caret with a pause past the undo history's grouping
// timer before each, so that each key also takes its own undo step. The next
// key follows as soon as the step is recorded: by then the timer has waited
// its full interval since this key. False when a key never became a step.
bool TypePaced(frmEdit& window, int keys, std::vector<double>& keyMs)
{
    const clsUndo& undo = *window.Undo;
    if (!RunUntilIdle([&undo] { return !undo.GroupPending(); }))
        return false;
    for (int key = 0; key < keys; ++key) {
        const int32_t steps = undo.getUndoCount();
        QWidget* focus = QApplication::focusWidget();
        const auto start = bench::ProcessClock::now();
        QCoreApplication::postEvent(focus,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(focus,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        if (!RunUntilIdle([&undo, steps] { return undo.getUndoCount() > steps && !undo.GroupPending(); }))
            return false;
        keyMs.push_back(std::chrono::duration<double, std::milli>(bench::ProcessClock::now() - start).count());
    }
    return true;
}

// The figures of one window, or none when its editor never had the focus or a
// paced key never became an undo step.
std::optional<Figures> OpenAndType(const QString& text, int keys, int pacedKeys)
{
    Figures figures{};
    frmEdit window;
    window.resize(1000, 700);
    window.show();
    Paint(window);
    QElapsedTimer clock;
    clock.start();
    window.CollectionForm().SetTxtEdit(text);
    Paint(window);
    figures.openMs = double(clock.nsecsElapsed()) / 1e6;

    QTextCursor middle = window.txtEdit->textCursor();
    middle.setPosition(window.txtEdit->document()->characterCount() / 2);
    window.txtEdit->setTextCursor(middle);
    window.txtEdit->setFocus();
    Paint(window);
    for (int key = 0; key < keys; ++key) {
        clock.restart();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(window.txtEdit, &press);
        QApplication::sendEvent(window.txtEdit, &release);
        Paint(window);
        figures.keyMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }

    // Paced keys go where a keyboard's go, so the window must be the active one.
    window.activateWindow();
    if (!RunUntilIdle([&window] { return QApplication::focusWidget() == window.txtEdit; }) ||
        !TypePaced(window, pacedKeys, figures.pacedMiddleMs))
        return std::nullopt;
    window.txtEdit->moveCursor(QTextCursor::End);
    if (!TypePaced(window, pacedKeys, figures.pacedEndMs))
        return std::nullopt;
    return figures;
}

void Append(Figures& all, const Figures& run)
{
    all.keyMs.insert(all.keyMs.end(), run.keyMs.begin(), run.keyMs.end());
    all.pacedMiddleMs.insert(all.pacedMiddleMs.end(), run.pacedMiddleMs.begin(), run.pacedMiddleMs.end());
    all.pacedEndMs.insert(all.pacedEndMs.end(), run.pacedEndMs.begin(), run.pacedEndMs.end());
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The value of --name=value among the arguments, or the fallback.
QString Argument(const QStringList& arguments, const QString& name, const QString& fallback)
{
    const QString prefix = QStringLiteral("--%1=").arg(name);
    for (const QString& argument : arguments)
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    return fallback;
}

} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = std::max(1, Argument(arguments, QStringLiteral("runs"), QStringLiteral("3")).toInt());
    const int keys = std::max(1, Argument(arguments, QStringLiteral("keys"), QStringLiteral("20")).toInt());
    const int pacedKeys = std::max(1, Argument(arguments, QStringLiteral("paced-keys"), QStringLiteral("10")).toInt());
    const QStringList sizes =
        Argument(arguments, QStringLiteral("sizes"), QStringLiteral("100000,1000000,10000000")).split(QLatin1Char(','));
    CreateGlobals();
    std::vector<PacedKeys> pacedBySize;
    for (const QString& size : sizes) {
        const qsizetype chars = size.toLongLong();
        const QString lines = ScriptText(chars, false);
        const QString line = ScriptText(chars, true);
        double linesOpen = 1e300, lineOpen = 1e300;
        Figures linesAll{}, lineAll{};
        for (int run = 0; run < runs; ++run) {
            const std::optional<Figures> a = OpenAndType(lines, keys, pacedKeys);
            const std::optional<Figures> b = OpenAndType(line, keys, pacedKeys);
            if (!a || !b) {
                std::fprintf(stderr, "The editor never had the focus, or a paced key never became an undo step\n");
                return 1;
            }
            linesOpen = std::min(linesOpen, a->openMs);
            lineOpen = std::min(lineOpen, b->openMs);
            Append(linesAll, *a);
            Append(lineAll, *b);
        }
        const std::vector<double>& lineKeys = lineAll.keyMs;
        const double linesKey = Median(linesAll.keyMs);
        const double lineKey = Median(lineKeys);
        const std::string name = "editor_long_line_" + size.toStdString();
        bench::PrintResult(name, {{"chars", double(chars)},
                                  {"lines_open_ms", linesOpen},
                                  {"line_open_ms", lineOpen},
                                  {"open_ratio", lineOpen / linesOpen},
                                  {"lines_key_ms", linesKey},
                                  {"line_key_ms", lineKey},
                                  {"key_ratio", linesKey > 0 ? lineKey / linesKey : 0},
                                  {"line_slowest_key_ms", *std::max_element(lineKeys.begin(), lineKeys.end())}});
        const PacedKeys& paced =
            pacedBySize.emplace_back(PacedKeys{Median(linesAll.pacedMiddleMs), Median(lineAll.pacedMiddleMs),
                                               Median(linesAll.pacedEndMs), Median(lineAll.pacedEndMs)});
        bench::PrintResult("editor_paced_key_" + size.toStdString(), {{"chars", double(chars)},
                                                                      {"lines_middle_cpu_ms", paced.linesMiddle},
                                                                      {"line_middle_cpu_ms", paced.lineMiddle},
                                                                      {"lines_end_cpu_ms", paced.linesEnd},
                                                                      {"line_end_cpu_ms", paced.lineEnd}});
    }
    if (pacedBySize.size() > 1) {
        const auto growth = [&pacedBySize](double PacedKeys::*figure) {
            const double smallest = pacedBySize.front().*figure;
            return smallest > 0 ? pacedBySize.back().*figure / smallest : 0;
        };
        bench::PrintResult("editor_paced_key_growth", {{"from_chars", sizes.front().toDouble()},
                                                       {"to_chars", sizes.back().toDouble()},
                                                       {"lines_middle_ratio", growth(&PacedKeys::linesMiddle)},
                                                       {"line_middle_ratio", growth(&PacedKeys::lineMiddle)},
                                                       {"lines_end_ratio", growth(&PacedKeys::linesEnd)},
                                                       {"line_end_ratio", growth(&PacedKeys::lineEnd)}});
    }
    ReleaseGlobals();
    return 0;
}
