// One receipt job through "Emulation Mode" three ways: (a) the bare emulator,
// its progress items received by a listener; (b) the real program's
// command-line run, "quorvel -EXE"; (c) the emulator window, shown offscreen.
// Each runs in a process of its own, so that its peak resident set is its
// own; the lines per second of (b) and (c) are given beside (a)'s, with their
// ratios. The run of (b) is timed without the program's start, which a job
// of one line measures in the same run.
//
//   bench_emulation_mode [--uncut] [lines ...]    (default: 10000 200000)
//
// --uncut sends the lines as one page that is never cut, in place of
// receipts of 60 lines each.

#include "BenchResult.h"
#include "ChildCommand.h"
#include "core/clsGlobalObjects.h"
#include "comm/clsCommuncation.h"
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

double Seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

// The child's side: runs the job one way and writes its seconds to the report file.
int RunChild(int argc, char** argv)
{
    const std::string way = argv[2];
    const bool uncut = std::strcmp(argv[3], "uncut") == 0;
    const Job job(std::stoll(argv[4]), uncut);
    const QString report = QString::fromLocal8Bit(argv[5]);
    // The bare emulator runs without the windows' library, as a program that only emulates would.
    const std::unique_ptr<QCoreApplication> application =
        way == "bare" ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    double seconds = 0;
    if (way == "bare") {
        clsEmulator emulator;
        int64_t items = 0;
        QObject::connect(&emulator, &clsEmulator::EmulatorProgress, &emulator, [&items] { ++items; });
        QObject::connect(&emulator, &clsEmulator::Printout, &emulator,
                         [&items](const QByteArray& image, const QByteArray&, int32_t) { items += image.size() > 0; });
        const Clock::time_point start = Clock::now();
        job.Send([&emulator](const QByteArray& block) { emulator.RecieveByteData(block); });
        seconds = Seconds(Clock::now() - start);
    } else {
        CreateGlobals();
        Globals()->objEMUsettings = std::make_shared<clsEmulatorSettings>();
        clsCommuncation connection;
        auto window = std::make_unique<FrmEmu>(connection, nullptr);
        window->resize(800, 600);
        window->show();
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        job.Send([&window](const QByteArray& block) {
            window->ReceieveByteData(block, int32_t(block.size()));
            QCoreApplication::processEvents();
        });
        while (!window->UpToDate())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        seconds = Seconds(Clock::now() - start);
        window.reset();
        ReleaseGlobals();
    }
    QFile file(report);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(seconds, 'g', 9)) > 0 ? 0 : 1;
}

struct Measured {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
};

Measured Wait(pid_t child, const Clock::time_point& start)
{
    Measured measured;
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return measured;
    measured.seconds = Seconds(Clock::now() - start);
    measured.peakMiB = double(usage.ru_maxrss) / 1024.0;
    measured.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measured;
}

Measured Inside(const QTemporaryDir& home, const char* way, int64_t lines, bool uncut)
{
    const QString report = home.filePath(QStringLiteral("seconds"));
    QFile::remove(report);
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    bench::ChildCommand child(home.path().toStdString(),
                              {"/proc/self/exe", "--child", way, uncut ? "uncut" : "receipts", std::to_string(lines),
                               report.toStdString()},
                              environment);
    Measured measured = Wait(child.Start(), Clock::now());
    QFile file(report);
    if (!measured.ok || !file.open(QIODevice::ReadOnly))
        return Measured{};
    measured.seconds = file.readAll().toDouble();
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
    const Measured start = Program(home, "<CR><LF>");
    bench::PrintResult("emulation_mode_start", {{"seconds", start.seconds}, {"peak_MiB", start.peakMiB}});
    int failures = start.ok ? 0 : 1;
    for (const int64_t lines : sizes) {
        const Measured bare = Inside(home, "bare", lines, uncut);
        const Measured exe = Program(home, Script(lines, uncut));
        const Measured window = Inside(home, "window", lines, uncut);
        const double bareRate = Rate(lines, bare.seconds);
        const double exeRate = Rate(lines, exe.seconds - start.seconds);
        const double windowRate = Rate(lines, window.seconds);
        failures += !bare.ok + !exe.ok + !window.ok;
        bench::PrintResult(uncut ? "emulation_mode_uncut" : "emulation_mode_receipts",
                           {{"lines", double(lines)},
                            {"bare_lines_per_s", bareRate},
                            {"exe_lines_per_s", exeRate},
                            {"window_lines_per_s", windowRate},
                            {"exe_ratio", bareRate > 0 ? exeRate / bareRate : 0},
                            {"window_ratio", bareRate > 0 ? windowRate / bareRate : 0},
                            {"bare_peak_MiB", bare.peakMiB},
                            {"exe_peak_MiB", exe.peakMiB},
                            {"window_peak_MiB", window.peakMiB},
                            {"exe_seconds", exe.seconds},
                            {"ok", double(bare.ok && exe.ok && window.ok)}});
    }
    return failures == 0 ? 0 : 1;
}
