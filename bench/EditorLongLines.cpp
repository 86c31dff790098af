// The editor window opening, and taking keystrokes in, the same script text
// two ways: as 100-character lines (the baseline) and as one line, at 100 KB,
// 1 MB and 10 MB (or the sizes given: --sizes=100000,1000000). Each open is
// the text set into a shown window until it has painted; each keystroke a
// typed letter in the middle of the text until it has painted again. The
// figures are the fastest open and the median keystroke of --runs opens
// (default 3) of --keys keystrokes each (default 20), the two layouts in
// turn, and the one-line figure over the baseline.

#include "BenchResult.h"
#include "core/clsGlobalObjects.h"
#include "documents/EditCollectionForm.h"
#include "editor/frmEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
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
};

Figures OpenAndType(const QString& text, int keys)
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
    return figures;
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
    const QStringList sizes =
        Argument(arguments, QStringLiteral("sizes"), QStringLiteral("100000,1000000,10000000")).split(QLatin1Char(','));
    CreateGlobals();
    for (const QString& size : sizes) {
        const qsizetype chars = size.toLongLong();
        const QString lines = ScriptText(chars, false);
        const QString line = ScriptText(chars, true);
        double linesOpen = 1e300, lineOpen = 1e300;
        std::vector<double> linesKeys, lineKeys;
        for (int run = 0; run < runs; ++run) {
            const Figures a = OpenAndType(lines, keys);
            const Figures b = OpenAndType(line, keys);
            linesOpen = std::min(linesOpen, a.openMs);
            lineOpen = std::min(lineOpen, b.openMs);
            linesKeys.insert(linesKeys.end(), a.keyMs.begin(), a.keyMs.end());
            lineKeys.insert(lineKeys.end(), b.keyMs.begin(), b.keyMs.end());
        }
        const double linesKey = Median(linesKeys);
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
    }
    ReleaseGlobals();
    return 0;
}
