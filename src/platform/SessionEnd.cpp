#include "SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {
int g_signalPipe[2] = {-1, -1};

// Moments on the monotonic clock in nanoseconds, read and written by the
// handler; 0 stands for none.
using Nanoseconds = int64_t;
static_assert(std::atomic<Nanoseconds>::is_always_lock_free, "touched in a signal handler");

// When the oldest signal the event loop has not read arrived. A loop stuck in
// a piece of work never reads it: a signal that comes once it has waited the
// unread bound ends the program as the signal does without a handler, so that
// nothing can make the program deaf to its end. A loop merely busy for a while
// reads the signals in time, however many come meanwhile.
std::atomic<Nanoseconds> g_firstUnread{0};
// When the outermost open KeepingWork began.
std::atomic<Nanoseconds> g_keepingSince{0};
std::atomic<Nanoseconds> g_unreadBound{0};
std::atomic<Nanoseconds> g_keepBound{0};
// How many KeepingWork scopes are open; only the main thread touches it.
int g_keepDepth = 0;
// Set once the event loop has read an end signal: from then on the program is
// on its way out, and the rest of its end is part of that end. Only the main
// thread touches it.
bool g_endUnderWay = false;

// What standard error is told when a signal ends the program; composed before
// the handler is installed, which can only write it.
struct Word {
    char text[512];
    size_t length = 0;
};
Word g_unreadWord;
Word g_keepWord;

void Compose(Word& word, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    word.length = std::min(size_t(bytes.size()), sizeof word.text);
    std::memcpy(word.text, bytes.constData(), word.length);
}

Nanoseconds Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::max<Nanoseconds>(1, Nanoseconds(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
}

void OnSignal(int signal)
{
    // Only async-signal-safe work here: the event loop does the rest. The
    // interrupted code may be about to read errno.
    const int interruptedErrno = errno;
    const Nanoseconds now = Now();
    Nanoseconds firstUnread = 0;
    if (g_firstUnread.compare_exchange_strong(firstUnread, now))
        firstUnread = now;
    const Nanoseconds keepingSince = g_keepingSince.load();
    const bool keeping = keepingSince != 0 && now - keepingSince < g_keepBound.load();
    if (!keeping && now - firstUnread >= g_unreadBound.load()) {
        const Word& word = keepingSince != 0 ? g_keepWord : g_unreadWord;
        [[maybe_unused]] const ssize_t told = ::write(STDERR_FILENO, word.text, word.length);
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

QString Seconds(std::chrono::milliseconds bound) { return QString::number(double(bound.count()) / 1000.0); }
} // namespace

SessionEnd::SessionEnd(QObject* parent, std::chrono::milliseconds unreadBound, std::chrono::milliseconds keepBound)
    : QObject(parent),
      m_notifier(nullptr)
{
    g_unreadBound = std::chrono::nanoseconds(unreadBound).count();
    g_keepBound = std::chrono::nanoseconds(keepBound).count();
    g_firstUnread = 0;
    g_endUnderWay = false;
    const QString program = QCoreApplication::applicationName();
    Compose(g_unreadWord, QStringLiteral("%1: an end signal has waited %2 seconds unread; %1 ends now, without keeping "
                                         "its unsaved work.\n")
                              .arg(program, Seconds(unreadBound)));
    Compose(g_keepWord, QStringLiteral("%1: the unsaved work could not be kept within %2 seconds (the disk does not "
                                       "answer); %1 ends now, and the recovery copy being written may be incomplete: "
                                       "a copy kept before stays.\n")
                            .arg(program, Seconds(keepBound)));
    // A pipe that an ended predecessor left to its handler is taken on, emptied.
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
        return;
    char drained[64];
    while (::read(g_signalPipe[0], drained, sizeof drained) > 0) {
    }
    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        int signal = 0;
        for (ssize_t got = 0; (got = ::read(g_signalPipe[0], buffer, sizeof buffer)) > 0;)
            signal = buffer[got - 1];
        // After the read, never before: a clock that starts late only delays a forced end.
        g_firstUnread = 0;
        g_endUnderWay = true;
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
    // A signal during the rest of an end under way must not end the program
    // with the signal's status, as the default action would: the handler and
    // its pipe stay until the exit, and so does the unread bound, so that a
    // program stuck on its way out still ends at a later signal.
    if (g_endUnderWay)
        return;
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

SessionEnd::KeepingWork::KeepingWork()
{
    if (g_keepDepth++ == 0)
        g_keepingSince = Now();
}

SessionEnd::KeepingWork::~KeepingWork()
{
    if (--g_keepDepth != 0)
        return;
    // The signals that came meanwhile waited for the keep, not for the loop:
    // the loop's bound starts now, before the keep stops holding the end back.
    if (g_firstUnread.load() != 0)
        g_firstUnread = Now();
    g_keepingSince = 0;
}

} // namespace platform
