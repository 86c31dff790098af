// The command-line run of a 64 MB job with its progress window on a display,
// against the same job without a display: the real program sends to a
// loopback printer served here, in turns with DISPLAY naming a private X
// server (where the run's copy of the program shows the window, which a
// watch of the display sees map) and with no display at all. Two jobs: the
// 64 MB label job of bench_execute, over in about a second, whose window
// shows for its end only; and the same script run eight times over by a
// loop, during which the window shows and follows the count throughout.
// For each, the fastest whole run of either kind, from the program's start
// to its end, their ratio (to stay within 1.05), the processor time of the
// run and its copies, and in how many runs the window showed.

#include "BenchResult.h"
#include "LoopbackJob.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/WindowMapWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

using namespace bench;

constexpr int kJobMegabytes = 64;
constexpr int kLoopedPasses = 8;

struct Fastest {
    double wallMs = std::numeric_limits<double>::max();
    double cpuMs = 0;

    void Take(const Run& run)
    {
        if (run.totalMs < wallMs) {
            wallMs = run.totalMs;
            cpuMs = run.cpuMs;
        }
    }
};

class Bench {
public:
    Bench(const QTemporaryDir& home, const std::string& display, int listener)
        : m_home(home),
          m_display(display),
          m_listener(listener),
          m_noDisplay(qvtest::ProgramEnvironment(home)),
          m_onDisplay(qvtest::ProgramEnvironment(home)),
          m_errors(home.filePath(QStringLiteral("errors.txt")))
    {
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
            m_noDisplay.remove(QString::fromLatin1(variable));
        m_onDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_onDisplay.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_onDisplay.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    }

    // The job in turns without and with the display, after a first turn of
    // each that reads the job into the page cache and the program into memory.
    void Measure(const char* name, const QString& job, int rounds)
    {
        Fastest without;
        Fastest with;
        bool ok = true;
        int windowsShown = 0;
        for (int round = -1; round < rounds; ++round) {
            const Run plain = Execute(m_home.path(), m_noDisplay, m_listener, job);
            const qvtest::WindowMapWatch watch(m_display);
            const Run shown = Execute(m_home.path(), m_onDisplay, m_listener, job, m_errors.toStdString());
            QFile said(m_errors);
            const bool copyFailed = !said.open(QIODevice::ReadOnly) || said.readAll().contains("progress window on");
            ok = ok && plain.ok && shown.ok && !copyFailed && watch.Failure().empty() &&
                 plain.received == shown.received;
            if (round < 0)
                continue;
            windowsShown += watch.Mapped().contains(QStringLiteral(" Please wait...")) ? 1 : 0;
            without.Take(plain);
            with.Take(shown);
        }
        PrintResult(name, {{"script_MB", double(kJobMegabytes)},
                           {"rounds", double(rounds)},
                           {"no_display_ms", without.wallMs},
                           {"progress_window_ms", with.wallMs},
                           {"ratio", with.wallMs / without.wallMs},
                           {"no_display_cpu_ms", without.cpuMs},
                           {"progress_window_cpu_ms", with.cpuMs},
                           {"windows_shown", double(windowsShown)},
                           {"ok", double(ok)}});
    }

private:
    const QTemporaryDir& m_home;
    std::string m_display;
    int m_listener;
    QProcessEnvironment m_noDisplay;
    QProcessEnvironment m_onDisplay;
    QString m_errors;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const qvtest::PrivateXServer server;
    QTemporaryDir home;
    uint16_t port = 0;
    const int listener = Listen(port);
    if (server.Display().empty() || !home.isValid() || listener < 0 ||
        !qvtest::WriteProgramSettings(home, "<commsettings><Setting Name=\"TransmitPort\">TCP/IP:127.0.0.1:" +
                                                QByteArray::number(port) + "</Setting></commsettings>")) {
        std::fputs("bench_execute_progress: no private X server, folder or loopback port\n", stderr);
        return 1;
    }
    const QByteArray script = JobScript(kJobMegabytes * kMiB);
    const QString job = home.filePath(QStringLiteral("job.qvc"));
    const QString looped = home.filePath(QStringLiteral("looped.qvc"));
    if (!WriteCollection(job, script) ||
        !WriteCollection(looped, "<LOOP " + QByteArray::number(kLoopedPasses) + ">" + script + "<ENDLOOP>"))
        return 1;
    Bench bench(home, server.Display(), listener);
    bench.Measure("execute_progress_window", job, 9);
    bench.Measure("execute_progress_window_looped", looped, 5);
    ::close(listener);
    return 0;
}
