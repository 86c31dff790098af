// One receipt job through "Emulation Mode" three ways: (a) the bare emulator,
// its progress items received by a listener; (b) the real program's
// command-line run, "quorvel -EXE"; (c) the emulator window, shown offscreen.
// Each runs in a process of its own, so that its peak resident set is its
// own; the lines per second of (b) and (c) are given beside (a)'s, with their
// ratios. They measure the pace of an emulator that has printed a page: the
// runs inside send one receipt before the clock starts, and the run of (b)
// is timed without what a job of one receipt costs the program, its start
// included. Each way runs five times and keeps
// its fastest run; the rates are given by the clock and by the processor
// time used, which a machine busy with other work disturbs less.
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
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype kBlockBytes = 16 * 1024;
constexpr int64_t kDefaultLines[] = {10000, 200000};
const QByteArray kUncutLine = "Hello World\r\n";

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

Measured Program(const QTemporaryDir& home, const QByteArray& script)
{
    JobDocument document;
    document.SetScriptBytes(script);
    const QString job = home.filePath(QStringLiteral("job.qvc"));
    QFile file(job);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.objCollection().GetSaveReadyData()) <= 0)
        return Measured{};
    file.close();
    bench::ChildCommand program(home.path().toStdString(), {QUORVEL_BINARY, "-EXE", "-FILE", job.toStdString()},
                                qvtest::ProgramEnvironment(home));
    const Clock::time_point start = Clock::now();
    return Wait(program.Start(), start);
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
    bench::PrintResult("emulation_mode_start",
                       {{"seconds", start.seconds}, {"cpu_seconds", start.cpuSeconds}, {"peak_MiB", start.peakMiB}});
    int failures = start.ok ? 0 : 1;
    for (const int64_t lines : sizes) {
        const Measured bare = Best([&] { return Inside(home, "bare", lines, uncut); });
        const Measured exe = Best([&] { return Program(home, Script(lines, uncut)); });
        const Measured window = Best([&] { return Inside(home, "window", lines, uncut); });
        const double bareRate = Rate(lines, bare.seconds);
        const double exeRate = Rate(lines - qvtest::kLinesPerReceipt, exe.seconds - start.seconds);
        const double windowRate = Rate(lines, window.seconds);
        const double bareCpuRate = Rate(lines, bare.cpuSeconds);
        const double exeCpuRate = Rate(lines - qvtest::kLinesPerReceipt, exe.cpuSeconds - start.cpuSeconds);
        const double windowCpuRate = Rate(lines, window.cpuSeconds);
        failures += !bare.ok + !exe.ok + !window.ok;
        bench::PrintResult(uncut ? "emulation_mode_uncut" : "emulation_mode_receipts",
                           {{"lines", double(lines)},
                            {"bare_lines_per_s", bareRate},
                            {"exe_lines_per_s", exeRate},
                            {"window_lines_per_s", windowRate},
                            {"exe_ratio", bareRate > 0 ? exeRate / bareRate : 0},
                            {"window_ratio", bareRate > 0 ? windowRate / bareRate : 0},
                            {"exe_cpu_ratio", bareCpuRate > 0 ? exeCpuRate / bareCpuRate : 0},
                            {"window_cpu_ratio", bareCpuRate > 0 ? windowCpuRate / bareCpuRate : 0},
                            {"bare_peak_MiB", bare.peakMiB},
                            {"exe_peak_MiB", exe.peakMiB},
                            {"window_peak_MiB", window.peakMiB},
                            {"exe_seconds", exe.seconds},
                            {"ok", double(bare.ok && exe.ok && window.ok)}});
    }
    return failures == 0 ? 0 : 1;
}
