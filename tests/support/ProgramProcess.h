#pragma once
// The real program started as a separate process, with every user folder
// inside a private home.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

#include <sys/resource.h>

namespace qvtest {

// The program's environment with every user folder inside home.
inline QProcessEnvironment ProgramEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), home.filePath(QStringLiteral("system")));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

// Writes the settings file the program finds in that home; branches holds the
// elements inside the root.
inline bool WriteProgramSettings(const QTemporaryDir& home, const QByteArray& branches)
{
    const QString configuration = home.filePath(QStringLiteral("config/Norvale/Quorvel"));
    QDir().mkpath(configuration);
    QFile settings(configuration + QStringLiteral("/QuorvelConfiguration.xml"));
    return settings.open(QIODevice::WriteOnly) &&
           settings.write("<Quorvel Type=\"settings\" FormatVersion=\"1\" CreatorVersion=\"1.0\">" + branches +
                          "</Quorvel>") > 0;
}

// Whether the process installed a handler of its own for the signal, as the
// system records it.
inline bool CatchesSignal(qint64 processId, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) {
            bool valid = false;
            const qulonglong caught = line.mid(7).trimmed().toULongLong(&valid, 16);
            return valid && ((caught >> (signal - 1)) & 1U) != 0;
        }
    return false;
}

// An impatient session's end: the signal sent that often, spacing apart. A
// program that ends meanwhile stays a zombie until it is waited for, so that
// no other process can take its number. A program waited for already has no
// number: nothing is sent, least of all to this process's group.
inline void SendBurst(qint64 processId, int signal, int count, std::chrono::microseconds spacing)
{
    if (processId <= 0)
        return;
    for (int sent = 0; sent < count; ++sent) {
        ::kill(pid_t(processId), signal);
        std::this_thread::sleep_for(spacing);
    }
}

// The state letter the system gives in a stat file of /proc ('R' running,
// 'S' sleeping, 'Z' ended and not yet waited for); 0 when there is none.
inline char StateIn(const QString& statFile)
{
    QFile stat(statFile);
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The state follows the name in parentheses, which may hold any character.
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && line.size() > name + 2 ? line.at(name + 2) : char(0);
}

// Whether the program's main thread runs (or waits for a core) rather than
// sleeping, as the system tells it.
inline bool MainThreadRuns(qint64 processId)
{
    return StateIn(QStringLiteral("/proc/%1/task/%1/stat").arg(processId)) == 'R';
}

// Whether the process has ended, waited for or not.
inline bool Ended(qint64 processId)
{
    const char state = StateIn(QStringLiteral("/proc/%1/stat").arg(processId));
    return state == 0 || state == 'Z';
}

// Waits, within the time, until the program's main thread has run (or slept)
// for the span without a break.
inline bool WaitUntilMainThreadStays(qint64 processId, bool running, std::chrono::milliseconds span,
                                     std::chrono::milliseconds within)
{
    using std::chrono::steady_clock;
    const steady_clock::time_point deadline = steady_clock::now() + within;
    std::optional<steady_clock::time_point> since;
    for (steady_clock::time_point now = steady_clock::now(); now < deadline; now = steady_clock::now()) {
        if (MainThreadRuns(processId) != running)
            since.reset();
        else if (!since)
            since = now;
        else if (now - *since >= span)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

// Waits, within the time, until the program's main thread has run for the
// span without sleeping: its event loop is then held up by a piece of work.
inline bool WaitUntilBusy(qint64 processId, std::chrono::milliseconds span, std::chrono::milliseconds within)
{
    return WaitUntilMainThreadStays(processId, true, span, within);
}

// Waits, within the time, until the program's main thread has slept for the
// span: its event loop has nothing to do.
inline bool WaitUntilIdle(qint64 processId, std::chrono::milliseconds span, std::chrono::milliseconds within)
{
    return WaitUntilMainThreadStays(processId, false, span, within);
}

// The largest peak resident memory, in KiB, of the processes this one started
// and saw end: that of the last one to end when it was the largest so far.
inline long LargestEndedProgramKiB()
{
    rusage usage{};
    return ::getrusage(RUSAGE_CHILDREN, &usage) == 0 ? usage.ru_maxrss : -1;
}

struct ProgramEnd {
    bool ended = false;
    // -1 when a signal ended it.
    int exitCode = -1;
    QByteArray standardError;
};

// Asks the program to end as the end of the session does, once it listens for
// that, and waits for its end; this process's event loop runs meanwhile, so
// that a test's servers keep answering. A program under the sanitizers exits
// with a failing status when they report anything, leaks included.
inline ProgramEnd EndSession(QProcess& program)
{
    const auto waitFor = [&program](const std::function<bool()>& condition) {
        QDeadlineTimer deadline(60000);
        while (!condition() && program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            program.waitForFinished(20);
        }
    };
    const qint64 processId = program.processId();
    waitFor([processId] { return CatchesSignal(processId, SIGTERM); });
    ProgramEnd end;
    if (program.state() != QProcess::NotRunning && CatchesSignal(processId, SIGTERM)) {
        ::kill(pid_t(processId), SIGTERM);
        waitFor([] { return false; });
        end.ended = program.state() == QProcess::NotRunning;
        if (end.ended && program.exitStatus() == QProcess::NormalExit)
            end.exitCode = program.exitCode();
    }
    end.standardError = program.readAllStandardError();
    return end;
}

} // namespace qvtest
