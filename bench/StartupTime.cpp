// The start of the real program to its main window beside the start of a
// trivial Qt program that shows one main window, in the same run. Both run on
// a private X server started here and are watched from outside: a program's
// window counts as shown when the server maps its first top-level window of
// the normal kind (a splash window or a dialog does not count), and its
// resident set is read at that moment. The real program starts once on a
// fresh home, where it creates its settings, and once more on what that start
// left. Prints the median of each over several rounds and the worse of the two
// starts as a ratio to the trivial one:
//   RESULT startup first_ms=... again_ms=... trivial_ms=... ... ratio_time=... ratio_rss=...
// Started with --trivial-window, this program is the trivial one.

#include "BenchResult.h"
#include "ChildCommand.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr int kShowTimeoutMs = 20000;
constexpr int kExitTimeoutMs = 5000;
constexpr char kTrivialSwitch[] = "--trivial-window";

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

int TrivialWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    return QApplication::exec();
}

// The resident set of a running process in MiB; 0 when it cannot be read.
double ResidentMiB(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// A connection to the X server that hears of every top-level window mapped.
class MapWatcher {
public:
    explicit MapWatcher(const std::string& display) : m_connection(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_windowType = Atom("_NET_WM_WINDOW_TYPE");
        m_normalType = Atom("_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    [[nodiscard]] bool Valid() const { return m_root != 0; }

    // Waits until a top-level window of the normal kind is mapped; false on timeout.
    [[nodiscard]] bool WaitForNormalWindow(Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(m_connection),
                                                                             &std::free);
            if (!event) {
                if (xcb_connection_has_error(m_connection))
                    return false;
                pollfd readable = {xcb_get_file_descriptor(m_connection), POLLIN, 0};
                ::poll(&readable, 1, 5);
                continue;
            }
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (!mapped->override_redirect && IsNormal(mapped->window))
                return true;
        }
        return false;
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A window without a stated kind is a normal one, as window managers take it.
    bool IsNormal(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, m_windowType, XCB_ATOM_ATOM, 0, 1), nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) < int(sizeof(xcb_atom_t)))
            return true;
        return *static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get())) == m_normalType;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_windowType = XCB_ATOM_NONE;
    xcb_atom_t m_normalType = XCB_ATOM_NONE;
};

struct Start {
    double ms = 0;
    double residentMiB = 0;
};

// Starts a program and waits for its main window; the program is then asked to
// end as a session's end would ask it, so that it keeps what it keeps on closing.
std::optional<Start> Measure(const std::string& display, const std::vector<std::string>& command,
                             const QTemporaryDir& home)
{
    MapWatcher watcher(display);
    if (!watcher.Valid()) {
        std::fprintf(stderr, "bench_startup: the X server %s refused a connection\n", display.c_str());
        return std::nullopt;
    }
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    bench::ChildCommand program(home.path().toStdString(), command, environment);

    const Clock::time_point start = Clock::now();
    const pid_t child = program.Start();
    if (child < 0)
        return std::nullopt;
    std::optional<Start> shown;
    if (watcher.WaitForNormalWindow(start + std::chrono::milliseconds(kShowTimeoutMs))) {
        shown = Start{Milliseconds(Clock::now() - start), 0};
        shown->residentMiB = ResidentMiB(child);
    } else {
        std::fprintf(stderr, "bench_startup: %s showed no main window\n", command.front().c_str());
    }
    ::kill(child, SIGTERM);
    qvtest::Reap(child, kExitTimeoutMs);
    return shown;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Series {
    std::vector<double> ms;
    std::vector<double> residentMiB;
    void Add(const Start& start)
    {
        ms.push_back(start.ms);
        residentMiB.push_back(start.residentMiB);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kTrivialSwitch) == 0)
        return TrivialWindow(argc, argv);
    const qvtest::PrivateXServer server;
    if (server.Display().empty()) {
        std::fprintf(stderr, "bench_startup: no private X server could be started (is Xvfb installed?)\n");
        return 1;
    }
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 1;
    const std::vector<std::string> trivialCommand = {self, kTrivialSwitch};
    const std::vector<std::string> programCommand = {QUORVEL_BINARY};

    Series trivial;
    Series first;
    Series again;
    // The first round only brings the libraries and files into the page cache.
    for (int round = 0; round <= kRounds; ++round) {
        const QTemporaryDir trivialHome;
        const QTemporaryDir programHome;
        const std::optional<Start> trivialStart = Measure(server.Display(), trivialCommand, trivialHome);
        const std::optional<Start> firstStart = Measure(server.Display(), programCommand, programHome);
        const std::optional<Start> againStart = Measure(server.Display(), programCommand, programHome);
        if (!trivialStart || !firstStart || !againStart)
            return 1;
        if (round == 0)
            continue;
        trivial.Add(*trivialStart);
        first.Add(*firstStart);
        again.Add(*againStart);
    }
    const double trivialMs = Median(trivial.ms);
    const double trivialMiB = Median(trivial.residentMiB);
    const double firstMs = Median(first.ms);
    const double againMs = Median(again.ms);
    const double firstMiB = Median(first.residentMiB);
    const double againMiB = Median(again.residentMiB);
    bench::PrintResult("startup", {{"first_ms", firstMs},
                                   {"again_ms", againMs},
                                   {"trivial_ms", trivialMs},
                                   {"first_MiB", firstMiB},
                                   {"again_MiB", againMiB},
                                   {"trivial_MiB", trivialMiB},
                                   {"ratio_time", std::max(firstMs, againMs) / trivialMs},
                                   {"ratio_rss", std::max(firstMiB, againMiB) / trivialMiB}});
    return 0;
}
