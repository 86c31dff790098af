#include "SessionEnd.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {
int g_signalPipe[2] = {-1, -1};

// The signals the event loop has not read yet. A loop held up by a long piece
// of work never reads them: the third then ends the program as the signal does
// without a handler, so that nothing can make the program deaf to its end.
std::atomic<int> g_unread{0};
static_assert(std::atomic<int>::is_always_lock_free, "touched in a signal handler");
constexpr int kUnreadLimit = 3;
// How many KeepingWork scopes are open; signals are not counted meanwhile.
std::atomic<int> g_keeping{0};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

void OnSignal(int signal)
{
    // Only async-signal-safe work here: the event loop does the rest. The
    // interrupted code may be about to read errno.
    const int interruptedErrno = errno;
    if (g_keeping.load() == 0 && g_unread.fetch_add(1) + 1 >= kUnreadLimit) {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        // Delivered as soon as this handler returns.
        ::raise(signal);
    } else {
        const auto byte = char(signal);
        [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    }
    errno = interruptedErrno;
}
} // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent), m_notifier(nullptr)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        int signal = 0;
        for (ssize_t got = 0; (got = ::read(g_signalPipe[0], buffer, sizeof buffer)) > 0;)
            signal = buffer[got - 1];
        g_unread = 0;
        emit EndRequested(signal);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

SessionEnd::~SessionEnd()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    for (int& fd : g_signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

SessionEnd::KeepingWork::KeepingWork() { ++g_keeping; }

SessionEnd::KeepingWork::~KeepingWork()
{
    if (--g_keeping == 0)
        g_unread = 0;
}

} // namespace platform
