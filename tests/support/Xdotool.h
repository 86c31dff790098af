#pragma once
// xdotool on a private display: real key presses and pointer clicks through
// the X server's XTest extension, and the windows found by their titles. Every
// command is bounded by a deadline and by the life of the program it drives.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace qvtest {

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

struct XdotoolOutcome {
    bool done = false;
    QByteArray output;
    std::string error;
};

// One xdotool command on the display, bounded by the deadline and by the
// program's life. This process's event loop runs meanwhile, so that a test's
// servers keep answering the program.
// program: the program it drives; null for windows left by a program that
// has ended, which only the deadline bounds.
inline XdotoolOutcome RunXdotool(const QStringList& arguments, const QString& display, const QProcess* program,
                                 const QDeadlineTimer& deadline)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    while (!xdotool.waitForFinished(50) && xdotool.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if ((program && program->state() == QProcess::NotRunning) || deadline.hasExpired()) {
            xdotool.kill();
            xdotool.waitForFinished();
            return {false, {}, deadline.hasExpired() ? "nothing came in time" : "the program ended"};
        }
    }
    if (xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0)
        return {true, xdotool.readAllStandardOutput(), {}};
    return {false, {}, xdotool.readAllStandardError().toStdString()};
}

inline XdotoolOutcome RunXdotool(const QStringList& arguments, const QString& display, const QProcess& program,
                                 const QDeadlineTimer& deadline)
{
    return RunXdotool(arguments, display, &program, deadline);
}

// Waits for a visible window whose title matches the pattern; the output
// holds the first one's number. program as for RunXdotool.
inline XdotoolOutcome WaitForVisibleWindow(const QString& pattern, const QString& display, const QProcess* program,
                                           const QDeadlineTimer& deadline)
{
    // A window that vanishes while the search reads it (a completion list, say)
    // ends xdotool with an X error: the search, which changes nothing, is tried again.
    XdotoolOutcome found;
    do
        found = RunXdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), pattern},
                           display, program, deadline);
    while (!found.done && !deadline.hasExpired() && (!program || program->state() != QProcess::NotRunning));
    if (found.done)
        found.output = found.output.split('\n').constFirst();
    return found;
}

inline XdotoolOutcome WaitForVisibleWindow(const QString& pattern, const QString& display, const QProcess& program,
                                           const QDeadlineTimer& deadline)
{
    return WaitForVisibleWindow(pattern, display, &program, deadline);
}

} // namespace qvtest
