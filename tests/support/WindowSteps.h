#pragma once
// Drives a real program's windows on a private display from outside, as a
// person would: waits for a window by its title, gives it the keyboard and
// types into it (xdotool).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <string>

namespace qvtest {

// How long a step waits for its window.
inline constexpr int kStepTimeoutMs = 60000;

// Whether windows can be driven here: a private X server and xdotool are needed.
inline bool CanDriveWindows()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// A window title as a whole, as a pattern for xdotool's search.
inline QString WholeTitle(const QString& title)
{
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

// Waits for a visible window whose title matches, gives it the keyboard and
// types into it.
struct Step {
    const char* what;
    QString window;
    QStringList keys;
};

struct XdotoolOutcome {
    bool done = false;
    QByteArray output;
    std::string error;
};

// One xdotool command on the display, bounded by the deadline and by the
// program's life. This process's event loop runs meanwhile, so that a test's
// servers keep answering the program.
inline XdotoolOutcome RunXdotool(const QStringList& arguments, const QString& display, const QProcess& program,
                                 const QDeadlineTimer& deadline)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    while (!xdotool.waitForFinished(50) && xdotool.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (program.state() == QProcess::NotRunning || deadline.hasExpired()) {
            xdotool.kill();
            xdotool.waitForFinished();
            return {false, {}, deadline.hasExpired() ? "nothing came in time" : "the program ended"};
        }
    }
    if (xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0)
        return {true, xdotool.readAllStandardOutput(), {}};
    return {false, {}, xdotool.readAllStandardError().toStdString()};
}

// False, with the reason in failure, when the window does not come in time or
// the keys cannot be given to it.
inline bool Perform(const Step& step, const QString& display, const QProcess& program, std::string& failure)
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    // A window that vanishes while the search reads it (a completion list, say)
    // ends xdotool with an X error: the search, which types nothing, is tried again.
    XdotoolOutcome found;
    do
        found = RunXdotool(QStringLiteral("search --sync --onlyvisible --name").split(u' ') << step.window, display,
                           program, deadline);
    while (!found.done && !deadline.hasExpired() && program.state() != QProcess::NotRunning);
    if (!found.done) {
        failure = std::string("waiting until ") + step.what + ": " + found.error;
        return false;
    }
    const QString window = QString::fromLatin1(found.output.split('\n').constFirst());
    const XdotoolOutcome typed =
        RunXdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), window} + step.keys, display,
                   program, deadline);
    if (!typed.done)
        failure = std::string("xdotool failed where ") + step.what + ": " + typed.error;
    return typed.done;
}

} // namespace qvtest
