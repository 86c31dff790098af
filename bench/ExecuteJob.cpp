// The command-line run of large jobs: the real program started with "-EXE"
// sends a collection file's script to a loopback printer served here. For
// each job size it prints the time from the start of the program to the
// printer's first byte and to its last, and the program's peak resident set;
// beside them the same figures of a job of a few bytes in the same run, which
// stand for the program's own start and memory. It ends with the time and
// peak memory of refusing a large file of random bytes.

#include "BenchResult.h"
#include "LoopbackJob.h"
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

using namespace bench;

constexpr int kJobMegabytes[] = {1, 8, 32, 100};
constexpr qsizetype kRandomFileBytes = 200 * kMiB;

Run Execute(const QTemporaryDir& home, int listener, const QString& job)
{
    return bench::Execute(home.path(), qvtest::ProgramEnvironment(home), listener, job);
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
