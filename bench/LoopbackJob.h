#pragma once
// The real program run from the command line on a collection file, sending
// to a loopback printer served here until the program ends: the time from its
// start to the printer's first and last byte, its end and its peak memory.

#include "ChildCommand.h"
#include "documents/clsQuorvelCollection.h"
#include "script/JobDocument.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr qsizetype kMiB = 1 << 20;
inline constexpr int kRunTimeoutMs = 600000;

// Text and byte-run commands in the proportions of an ordinary label job, in
// whole lines: at least one, and no more than the size allows.
inline QByteArray JobScript(qsizetype bytes)
{
    const QByteArray line = "Item 0001  Widget, blue, large     12.50<CR><LF><STRING 20 65><h 1B40>\r\n";
    QByteArray script = line;
    script.reserve(bytes + line.size());
    while (script.size() + line.size() <= bytes)
        script += line;
    return script;
}

inline bool WriteCollection(const QString& path, const QByteArray& script)
{
    JobDocument document;
    document.SetScriptBytes(script);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(document.objCollection().GetSaveReadyData()) > 0;
}

inline double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

struct Run {
    bool ok = false;
    int exitStatus = -1;
    double firstByteMs = 0;
    double lastByteMs = 0;
    double totalMs = 0;
    qint64 received = 0;
    double peakMiB = 0;
    // The program's own processor time, user and system.
    double cpuMs = 0;
};

// A listening loopback socket; its port in port.
inline int Listen(uint16_t& port)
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

// Starts "quorvel -EXE" on the file in that environment and serves the
// printer until the program ends; errors, when given, takes its standard error.
inline Run Execute(const QString& folder, const QProcessEnvironment& environment, int listener, const QString& job,
                   const std::string& errors = {})
{
    ChildCommand program(folder.toStdString(), {QUORVEL_BINARY, "-EXE", "-FILE", job.toStdString()}, environment,
                         errors);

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
    run.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    run.ok = run.exitStatus == 0;
    return run;
}

} // namespace bench
