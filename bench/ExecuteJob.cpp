// The command-line run of large jobs: the real program started with "-EXE"
// sends a collection file's script to a loopback printer served here. For
// each job size it prints the time from the start of the program to the
// printer's first byte and to its last, and the program's peak resident set;
// beside them the same figures of a job of a few bytes in the same run, which
// stand for the program's own start and memory. It ends with the time and
// peak memory of refusing a large file of random bytes.

#include "BenchResult.h"
#include "ChildCommand.h"
#include "documents/clsQuorvelCollection.h"
#include "script/JobDocument.h"
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype kMiB = 1 << 20;
constexpr int kJobMegabytes[] = {1, 8, 32, 100};
constexpr qsizetype kRandomFileBytes = 200 * kMiB;
constexpr int kRunTimeoutMs = 600000;

// Text and byte-run commands in the proportions of an ordinary label job, in
// whole lines: at least one, and no more than the size allows.
QByteArray JobScript(qsizetype bytes)
{
    const QByteArray line = "Item 0001  Widget, blue, large     12.50<CR><LF><STRING 20 65><h 1B40>\r\n";
    QByteArray script = line;
    script.reserve(bytes + line.size());
    while (script.size() + line.size() <= bytes)
        script += line;
    return script;
}

bool WriteCollection(const QString& path, const QByteArray& script)
{
    JobDocument document;
    document.SetScriptBytes(script);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(document.objCollection().GetSaveReadyData()) > 0;
}

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

struct Run {
    bool ok = false;
    int exitStatus = -1;
    double firstByteMs = 0;
    double lastByteMs = 0;
    double totalMs = 0;
    qint64 received = 0;
    double peakMiB = 0;
};

// A listening loopback socket; its port in port.
int Listen(uint16_t& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    port = ntohs(address.sin_port);
    return listener;
}

// Starts the program on the file and serves the printer until the program ends.
Run Execute(const QTemporaryDir& home, int listener, const QString& job)
{
    const QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    bench::ChildCommand program(home.path().toStdString(), {QUORVEL_BINARY, "-EXE", "-FILE", job.toStdString()},
                                environment);

    Run run;
    const Clock::time_point start = Clock::now();
    const pid_t child = program.Start();
    if (child < 0)
        return run;
    std::vector<char> buffer(1 << 20);
    // A connection may be opened for each block, as the port settings say:
    // every connection is served until the program has ended and its last one closed.
    int peer = -1;
    bool exited = false;
    int status = 0;
    rusage usage{};
    while (!exited || peer >= 0) {
        if (Milliseconds(Clock::now() - start) > kRunTimeoutMs) {
            ::kill(child, SIGKILL);
            break;
        }
        pollfd watched[2] = {{listener, POLLIN, 0}, {peer, POLLIN, 0}};
        if (::poll(watched, peer >= 0 ? 2 : 1, 20) == 0 && !exited) {
            exited = ::wait4(child, &status, WNOHANG, &usage) == child;
            continue;
        }
        if (watched[0].revents & POLLIN) {
            if (peer >= 0)
                ::close(peer);
            peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            continue;
        }
        if (peer < 0)
            continue;
        const ssize_t got = ::read(peer, buffer.data(), buffer.size());
        if (got <= 0) {
            ::close(peer);
            peer = -1;
            if (!exited)
                exited = ::wait4(child, &status, WNOHANG, &usage) == child;
            continue;
        }
        if (run.received == 0)
            run.firstByteMs = Milliseconds(Clock::now() - start);
        run.received += got;
        run.lastByteMs = Milliseconds(Clock::now() - start);
    }
    if (!exited)
        ::wait4(child, &status, 0, &usage);
    run.totalMs = Milliseconds(Clock::now() - start);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.ok = run.exitStatus == 0;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    uint16_t port = 0;
    const int listener = Listen(port);
    if (!home.isValid() || listener < 0 ||
        !qvtest::WriteProgramSettings(home, "<commsettings><Setting Name=\"TransmitPort\">TCP/IP:127.0.0.1:" +
                                                QByteArray::number(port) + "</Setting></commsettings>"))
        return 1;

    const QString tinyJob = home.filePath(QStringLiteral("tiny.qvc"));
    if (!WriteCollection(tinyJob, JobScript(64)))
        return 1;
    const Run tiny = Execute(home, listener, tinyJob);
    bench::PrintResult("execute_tiny_job", {{"first_byte_ms", tiny.firstByteMs},
                                            {"total_ms", tiny.totalMs},
                                            {"peak_MiB", tiny.peakMiB},
                                            {"ok", double(tiny.ok)}});
    for (const int megabytes : kJobMegabytes) {
        const QString job = home.filePath(QStringLiteral("job%1.qvc").arg(megabytes));
        if (!WriteCollection(job, JobScript(megabytes * kMiB)))
            return 1;
        // The same job again, so that its file is read from the page cache as the tiny job's was.
        (void)Execute(home, listener, job);
        const Run run = Execute(home, listener, job);
        QFile::remove(job);
        const double extraMiB = run.peakMiB - tiny.peakMiB;
        bench::PrintResult("execute_job", {{"script_MB", double(megabytes)},
                                           {"first_byte_ms", run.firstByteMs},
                                           {"job_first_byte_ms", run.firstByteMs - tiny.firstByteMs},
                                           {"last_byte_ms", run.lastByteMs},
                                           {"output_MiB", double(run.received) / double(kMiB)},
                                           {"peak_MiB", run.peakMiB},
                                           {"extra_per_script_byte", extraMiB / (double(megabytes) * 1e6 / kMiB)},
                                           {"ok", double(run.ok)}});
    }

    const QString random = home.filePath(QStringLiteral("random.qvc"));
    {
        QFile file(random);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(kMiB, '\0');
        for (qsizetype written = 0; written < kRandomFileBytes; written += block.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block);
        }
    }
    const Run refused = Execute(home, listener, random);
    bench::PrintResult("execute_refuse_random", {{"file_MiB", double(kRandomFileBytes / kMiB)},
                                                 {"seconds", refused.totalMs / 1000.0},
                                                 {"peak_MiB", refused.peakMiB},
                                                 {"tiny_peak_MiB", tiny.peakMiB},
                                                 {"exit_status", double(refused.exitStatus)}});
    ::close(listener);
    return 0;
}
