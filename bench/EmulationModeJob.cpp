// One receipt job through "Emulation Mode" three ways: (a) the bare emulator,
// its progress items received by a listener; (b) the real program's
// command-line run, "quorvel -EXE"; (c) the emulator window, shown offscreen.
// Each runs in a process of its own, so that its peak resident set is its
// own; the lines per second of (b) and (c) are given beside (a)'s, with their
// ratios. (a) and (c) measure the pace of an emulator that has printed a
// page: they send one receipt before the clock starts. (b) is given twice:
// exe_job_* is the job's own span, from its start to its end as the program's
// trace marks them, and exe_process_* is the whole process from its fork to
// its exit, the program's start and end included; emulation_mode_start gives
// the whole process of a job of one receipt, what the program's start and end
// cost; the trace line at the job's end gives the processor time the job
// used. Each way runs five times and keeps its fastest run; the rates are
// given by the clock and by the processor time used, which a machine busy
// with other work disturbs less.
//
//   bench_emulation_mode [--uncut] [lines ...]    (default: 10000 200000)
//
// --uncut sends the lines as one page that is never cut, in place of
// receipts of 60 lines each. The longest page the emulator holds takes some
// 10,000 of them; the lines after it are refused by the full page, so a
// larger count measures mostly the pace of a full page.

#include "BenchResult.h"
#include "ChildCommand.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "emulator/FrmEmu.h"
#include "emulator/clsEmulator.h"
#include "emulator/clsEmulatorSettings.h"
#include "script/JobDocument.h"
#include "support/ProgramProcess.h"
#include "support/ReceiptJob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype kBlockBytes = 16 * 1024;
constexpr int64_t kDefaultLines[] = {10000, 200000};
const QByteArray kUncutLine = "Hello World\r\n";
// The program's trace lines at the start and the end of a command-line job.
constexpr QByteArrayView kJobStarts = "Running the script of ";
constexpr QByteArrayView kJobEnds = "The script's run has ended after ";

// The job as the connection's blocks: whole receipts (or lines) up to a block,
// made once and sent again, then the rest; so that even a job of millions of
// lines costs the sender no memory of its own.
struct Job {
    QByteArray block;
    int64_t blockLines = 0;
    int64_t blocks = 0;
    QByteArray rest;

    Job(int64_t lines, bool uncut)
    {
        const QByteArray unit = uncut ? kUncutLine : qvtest::ReceiptBytes(qvtest::kLinesPerReceipt);
        const int64_t unitLines = uncut ? 1 : qvtest::kLinesPerReceipt;
        const int64_t units = std::max<int64_t>(1, kBlockBytes / unit.size());
        block = unit.repeated(qsizetype(units));
        blockLines = units * unitLines;
        blocks = lines / blockLines;
        const int64_t left = lines % blockLines;
        rest = uncut ? kUncutLine.repeated(qsizetype(left))
                     : unit.repeated(qsizetype(left / unitLines)) + qvtest::ReceiptBytes(left % unitLines);
    }

    template <typename Deliver> void Send(Deliver&& deliver) const
    {
        for (int64_t i = 0; i < blocks; ++i)
            deliver(block);
        if (!rest.isEmpty())
            deliver(rest);
    }
};

QByteArray Script(int64_t lines, bool uncut)
{
    return uncut ? "<LOOP " + QByteArray::number(lines) + ">Hello World<CR><LF><ENDLOOP>"
                 : qvtest::ReceiptScript(lines);
}

constexpr int kRuns = 5;

double Seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

double CpuSeconds(const rusage& usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double OwnCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

// The child's side: runs the job one way and writes its seconds to the report file.
int RunChild(int argc, char** argv)
{
    const std::string way = argv[2];
    const bool uncut = std::strcmp(argv[3], "uncut") == 0;
    const Job job(std::stoll(argv[4]), uncut);
    const QString report = QString::fromLocal8Bit(argv[5]);
    // The bare emulator runs without a window system, as a program that only emulates would.
    const std::unique_ptr<QCoreApplication> application =
        way == "bare" ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    double seconds = 0;
    double cpu = 0;
    if (way == "bare") {
        clsEmulator emulator;
        int64_t items = 0;
        QObject::connect(&emulator, &clsEmulator::EmulatorProgress, &emulator, [&items] { ++items; });
        QObject::connect(&emulator, &clsEmulator::Printout, &emulator,
                         [&items](const QByteArray& image, const QByteArray&, int32_t) { items += image.size() > 0; });
        emulator.RecieveByteData(qvtest::ReceiptBytes(qvtest::kLinesPerReceipt));
        const Clock::time_point start = Clock::now();
        const double cpuStart = OwnCpuSeconds();
        job.Send([&emulator](const QByteArray& block) { emulator.RecieveByteData(block); });
        seconds = Seconds(Clock::now() - start);
        cpu = OwnCpuSeconds() - cpuStart;
    } else {
        CreateGlobals();
        Globals()->objEMUsettings = std::make_shared<clsEmulatorSettings>();
        clsCommuncation connection;
        auto window = std::make_unique<FrmEmu>(connection, nullptr);
        window->resize(800, 600);
        window->show();
        const QByteArray first = qvtest::ReceiptBytes(qvtest::kLinesPerReceipt);
        window->ReceieveByteData(first, int32_t(first.size()));
        while (!window->UpToDate())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        const double cpuStart = OwnCpuSeconds();
        job.Send([&window](const QByteArray& block) {
            window->ReceieveByteData(block, int32_t(block.size()));
            QCoreApplication::processEvents();
        });
        while (!window->UpToDate())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        seconds = Seconds(Clock::now() - start);
        cpu = OwnCpuSeconds() - cpuStart;
        window.reset();
        ReleaseGlobals();
    }
    QFile file(report);
    const QByteArray figures = QByteArray::number(seconds, 'g', 9) + ' ' + QByteArray::number(cpu, 'g', 9);
    return file.open(QIODevice::WriteOnly) && file.write(figures) > 0 ? 0 : 1;
}

struct Measured {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
    // The job's own span inside the process, where the process marks it.
    double jobSeconds = 0;
    double jobCpuSeconds = 0;
};

// The fastest of the runs; the highest peak.
template <typename RunOnce> Measured Best(RunOnce&& once)
{
    Measured best = once();
    for (int run = 1; run < kRuns && best.ok; ++run) {
        const Measured next = once();
        best.ok = next.ok;
        best.seconds = std::min(best.seconds, next.seconds);
        best.cpuSeconds = std::min(best.cpuSeconds, next.cpuSeconds);
        best.jobSeconds = std::min(best.jobSeconds, next.jobSeconds);
        best.jobCpuSeconds = std::min(best.jobCpuSeconds, next.jobCpuSeconds);
        best.peakMiB = std::max(best.peakMiB, next.peakMiB);
    }
    return best;
}

Measured Wait(pid_t child, const Clock::time_point& start)
{
    Measured measured;
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return measured;
    measured.seconds = Seconds(Clock::now() - start);
    measured.cpuSeconds = CpuSeconds(usage);
    measured.peakMiB = double(usage.ru_maxrss) / 1024.0;
    measured.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measured;
}

Measured Inside(const QTemporaryDir& home, const char* way, int64_t lines, bool uncut)
{
    const QString report = home.filePath(QStringLiteral("seconds"));
    QFile::remove(report);
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    bench::ChildCommand child(
        home.path().toStdString(),
        {"/proc/self/exe", "--child", way, uncut ? "uncut" : "receipts", std::to_string(lines), report.toStdString()},
        environment);
    Measured measured = Wait(child.Start(), Clock::now());
    QFile file(report);
    if (!measured.ok || !file.open(QIODevice::ReadOnly))
        return Measured{};
    const QList<QByteArray> figures = file.readAll().split(' ');
    if (figures.size() != 2)
        return Measured{};
    measured.seconds = figures[0].toDouble();
    measured.cpuSeconds = figures[1].toDouble();
    return measured;
}

struct JobSpan {
    double seconds = 0;
    double cpuSeconds = 0;
};

// The seconds between the trace lines that mark the job's start and end, and
// the processor time that the end's line gives.
std::optional<JobSpan> TracedJob(const QString& trace)
{
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<double> started;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray text = line.trimmed();
        const qsizetype space = text.indexOf(' ');
        bool valid = false;
        const double stamp = text.left(space).toDouble(&valid);
        if (!valid)
            continue;
        const QByteArrayView message = QByteArrayView(text).sliced(space + 1);
        if (message.startsWith(kJobStarts))
            started = stamp;
        else if (message.startsWith(kJobEnds) && started)
            return JobSpan{stamp - *started, message.sliced(kJobEnds.size()).toByteArray().split(' ')[0].toDouble()};
    }
    return std::nullopt;
}

Measured Program(const QTemporaryDir& home, const QByteArray& script)
{
    JobDocument document;
    document.SetScriptBytes(script);
    const QString job = home.filePath(QStringLiteral("job.qvc"));
    QFile file(job);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.objCollection().GetSaveReadyData()) <= 0)
        return Measured{};
    file.close();
    // Qt stamps each trace line with the seconds since the process started, to the millisecond.
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvel.trace.debug=true"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{time process} %{message}"));
    const QString trace = home.filePath(QStringLiteral("trace"));
    bench::ChildCommand program(home.path().toStdString(), {QUORVEL_BINARY, "-EXE", "-FILE", job.toStdString()},
                                environment, trace.toStdString());
    const Clock::time_point start = Clock::now();
    Measured measured = Wait(program.Start(), start);
    const std::optional<JobSpan> span = TracedJob(trace);
    measured.ok = measured.ok && span.has_value();
    measured.jobSeconds = span ? span->seconds : 0;
    measured.jobCpuSeconds = span ? span->cpuSeconds : 0;
    return measured;
}

double Rate(int64_t lines, double seconds) { return seconds > 0 ? double(lines) / seconds : 0; }

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    bool uncut = false;
    std::vector<int64_t> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--uncut") == 0)
            uncut = true;
        else
            sizes.push_back(std::stoll(argv[i]));
    }
    if (sizes.empty())
        sizes.assign(std::begin(kDefaultLines), std::end(kDefaultLines));

    QTemporaryDir home;
    if (!home.isValid() ||
        !qvtest::WriteProgramSettings(
            home, "<commsettings><Setting Name=\"TransmitPort\">Emulation Mode</Setting></commsettings>"))
        return 1;
    const Measured start = Best([&home] { return Program(home, qvtest::ReceiptScript(qvtest::kLinesPerReceipt)); });
    bench::PrintResult("emulation_mode_start", {{"seconds", start.seconds},
                                                {"cpu_seconds", start.cpuSeconds},
                                                {"job_seconds", start.jobSeconds},
                                                {"job_cpu_seconds", start.jobCpuSeconds},
                                                {"peak_MiB", start.peakMiB}});
    int failures = start.ok ? 0 : 1;
    for (const int64_t lines : sizes) {
        const Measured bare = Best([&] { return Inside(home, "bare", lines, uncut); });
        const Measured exe = Best([&] { return Program(home, Script(lines, uncut)); });
        const Measured window = Best([&] { return Inside(home, "window", lines, uncut); });
        const double bareRate = Rate(lines, bare.seconds);
        const double exeJobRate = Rate(lines, exe.jobSeconds);
        const double exeProcessRate = Rate(lines, exe.seconds);
        const double windowRate = Rate(lines, window.seconds);
        const double bareCpuRate = Rate(lines, bare.cpuSeconds);
        const double exeJobCpuRate = Rate(lines, exe.jobCpuSeconds);
        const double exeProcessCpuRate = Rate(lines, exe.cpuSeconds);
        const double windowCpuRate = Rate(lines, window.cpuSeconds);
        const auto ratio = [](double rate, double baseline) { return baseline > 0 ? rate / baseline : 0; };
        failures += !bare.ok + !exe.ok + !window.ok;
        bench::PrintResult(uncut ? "emulation_mode_uncut" : "emulation_mode_receipts",
                           {{"lines", double(lines)},
                            {"bare_lines_per_s", bareRate},
                            {"exe_job_lines_per_s", exeJobRate},
                            {"exe_process_lines_per_s", exeProcessRate},
                            {"window_lines_per_s", windowRate},
                            {"exe_job_ratio", ratio(exeJobRate, bareRate)},
                            {"exe_process_ratio", ratio(exeProcessRate, bareRate)},
                            {"window_ratio", ratio(windowRate, bareRate)},
                            {"exe_job_cpu_ratio", ratio(exeJobCpuRate, bareCpuRate)},
                            {"exe_process_cpu_ratio", ratio(exeProcessCpuRate, bareCpuRate)},
                            {"window_cpu_ratio", ratio(windowCpuRate, bareCpuRate)},
                            {"bare_peak_MiB", bare.peakMiB},
                            {"exe_peak_MiB", exe.peakMiB},
                            {"window_peak_MiB", window.peakMiB},
                            {"exe_seconds", exe.seconds},
                            {"exe_job_seconds", exe.jobSeconds},
                            {"exe_job_cpu_seconds", exe.jobCpuSeconds},
                            {"ok", double(bare.ok && exe.ok && window.ok)}});
    }
    return failures == 0 ? 0 : 1;
}
