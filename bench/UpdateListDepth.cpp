// The real updater without a display, fetching from a loopback server here an
// update list whose one package is placed many folders deep ("a\a\...\z").
// For each depth it prints the list's size, the time from the start of the
// program to its end, the program's peak resident set and its exit status;
// the first depth, 1, stands for the program's own start and memory:
//   RESULT update_list_depth levels=... list_KiB=... total_ms=... peak_MiB=... exit=...
// Then the same for a list as large as the updater takes, of packages each
// placed as deep as a path can go, under folders of their own:
//   RESULT update_list_wide entries=... list_KiB=... total_ms=... peak_MiB=... exit=...
// The depths to measure may be given as arguments instead; the wide list is
// then left out.

#include "BenchResult.h"
#include "ChildCommand.h"
#include "core/UpdateCheck.h"
#include "support/ProgramProcess.h"
#include "updater/HttpResponder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultLevels[] = {1, 2048, 5000, 20000, 50000};
constexpr int kWideLevels = 2048;
constexpr int kRunTimeoutMs = 600000;

const QByteArray kListStart = "<Quorvel><quorvelupdatelist>\n";
const QByteArray kListEnd = "</quorvelupdatelist></Quorvel>";

QByteArray Entry(const QByteArray& dest)
{
    return "<File Dest=\"" + dest + "\" UUID=\"1\" Ver=\"1\" Type=\"SimpleFiles\"/>\n";
}

QByteArray DeepList(int levels) { return kListStart + Entry(QByteArray("a\\").repeated(levels - 1) + "z") + kListEnd; }

// As many entries as the updater's size limit allows; their count in entries.
QByteArray WideList(int& entries)
{
    QByteArray list = kListStart;
    for (entries = 0;; ++entries) {
        const QByteArray entry =
            Entry("p" + QByteArray::number(entries) + "\\" + QByteArray("a\\").repeated(kWideLevels - 2) + "z");
        if (list.size() + entry.size() + kListEnd.size() > mdlUpdChk::kMaxListBytes)
            return list + kListEnd;
        list += entry;
    }
}

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

struct Run {
    double totalMs = 0;
    double peakMiB = 0;
    // -1 when a signal ended the program.
    int exitStatus = -1;
};

// Starts the updater and serves its list until it has ended.
Run Measure(const QTemporaryDir& home)
{
    bench::ChildCommand program(home.path().toStdString(), {QVUPDATE_BINARY}, qvtest::ProgramEnvironment(home));
    Run run;
    const Clock::time_point start = Clock::now();
    const pid_t child = program.Start();
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, WNOHANG, &usage) != child) {
        if (Milliseconds(Clock::now() - start) > kRunTimeoutMs) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    run.totalMs = Milliseconds(Clock::now() - start);
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::vector<int> depths(std::begin(kDefaultLevels), std::end(kDefaultLevels));
    if (argc > 1) {
        depths.clear();
        for (int i = 1; i < argc; ++i)
            depths.push_back(std::max(1, QByteArray(argv[i]).toInt()));
    }
    HttpResponder server;
    const auto measure = [&server](const QByteArray& list, std::string_view name, bench::Figure size) {
        QTemporaryDir home;
        server.Serve(QStringLiteral("/list.xml"), list);
        if (!home.isValid() || !qvtest::WriteProgramSettings(home, "<packages/><packmansettings><Server WWW=\"" +
                                                                       server.Server().toUtf8() +
                                                                       "\" XML=\"list.xml\"/></packmansettings>"))
            return false;
        const Run run = Measure(home);
        bench::PrintResult(name, {size,
                                  {"list_KiB", double(list.size()) / 1024.0},
                                  {"total_ms", run.totalMs},
                                  {"peak_MiB", run.peakMiB},
                                  {"exit", double(run.exitStatus)}});
        return true;
    };
    for (const int levels : depths)
        if (!measure(DeepList(levels), "update_list_depth", {"levels", double(levels)}))
            return 1;
    int entries = 0;
    const QByteArray wide = WideList(entries);
    if (argc == 1 && !measure(wide, "update_list_wide", {"entries", double(entries)}))
        return 1;
    return 0;
}
