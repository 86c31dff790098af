#include "PlatformStart.h"

#include "DisplayEnvironment.h"
#include "DisplayRoundTrip.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <time.h>

#include <unistd.h>

namespace platform {
namespace {

// What the toolkit's platform plugins end with when they crash or give up.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Composed before anything is held: the signal handler can only write it.
QByteArray g_crashText;
QString g_need;
int g_failedStatus = 1;
QtMessageHandler g_previousHandler = nullptr;
struct sigaction g_previousActions[std::size(kCrashSignals)];
// The last warning of a platform plugin, which names what the fatal message
// after it does not (the display it could not connect to, the plugin it
// could not find).
std::mutex g_warningMutex;
QString g_platformWarning;

// The first of the ends below to come (a thread of the platform and the main
// thread may fail at once) says its sentence; any other waits for its exit.
std::atomic_flag g_ending = ATOMIC_FLAG_INIT;

void TakeTheEnd()
{
    if (g_ending.test_and_set())
        for (;;)
            ::pause();
}

void WriteAll(const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

void OnCrash(int signal)
{
    // Only async-signal-safe work: the sentence was composed beforehand.
    TakeTheEnd();
    WriteAll(g_crashText.constData(), size_t(g_crashText.size()));
    char digits[12];
    size_t start = sizeof digits;
    for (unsigned number = unsigned(signal); start == sizeof digits || number > 0; number /= 10)
        digits[--start] = char('0' + number % 10);
    WriteAll(digits + start, sizeof digits - start);
    WriteAll(").\n", 3);
    ::_exit(g_failedStatus);
}

QString FirstLine(const QString& message) { return message.section(QLatin1Char('\n'), 0, 0).trimmed(); }

// Qt's Wayland plugin ends the program itself when its connection fails,
// after this warning.
bool WaylandConnectionLost(const QString& message)
{
    return message.startsWith(QLatin1String("The Wayland connection "));
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool fatal = type == QtFatalMsg;
    if (fatal || WaylandConnectionLost(message)) {
        QString reason = FirstLine(message);
        if (fatal) {
            const std::lock_guard<std::mutex> lock(g_warningMutex);
            if (!g_platformWarning.isEmpty())
                reason = g_platformWarning;
        }
        const QByteArray text = QStringLiteral("%1 cannot be used (%2).\n").arg(g_need, reason).toLocal8Bit();
        TakeTheEnd();
        WriteAll(text.constData(), size_t(text.size()));
        ::_exit(g_failedStatus);
    }
    if ((type == QtWarningMsg || type == QtCriticalMsg) && context.category &&
        QByteArray(context.category).startsWith("qt.qpa")) {
        const std::lock_guard<std::mutex> lock(g_warningMutex);
        g_platformWarning = FirstLine(message);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

} // namespace

// Ends the program with the sentence when the bound passes before it is
// stopped. Once the program runs, only the time its main thread waits counts:
// a program busy with its own work (a large document opened before its
// window paints) is not held by its display, while one stuck on a display
// that stopped answering, or waiting for a window event that never comes,
// uses next to no processor time.
class PlatformStart::Watchdog {
public:
    Watchdog(QByteArray text, std::chrono::milliseconds bound, Counting counting)
        : m_text(std::move(text)),
          m_counting(counting)
    {
        if (::pthread_getcpuclockid(::pthread_self(), &m_mainClock) != 0)
            m_counting = Counting::AllTime;
        m_thread = std::thread([this, bound] { Watch(bound); });
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    // How often the main thread's work is looked at, and the share of that
    // time it must have run to count as working (a loaded machine gives a
    // runnable thread far more than this).
    static constexpr std::chrono::milliseconds kLook{250};
    static constexpr std::chrono::nanoseconds kWorking = kLook / 50;

    std::chrono::nanoseconds MainThreadTime() const
    {
        timespec spent{};
        ::clock_gettime(m_mainClock, &spent);
        return std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec);
    }

    void Watch(std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_counting == Counting::AllTime) {
            if (m_wake.wait_for(lock, bound, [this] { return m_stopped; }))
                return;
        } else {
            std::chrono::milliseconds waited{0};
            std::chrono::nanoseconds worked = MainThreadTime();
            while (waited < bound) {
                if (m_wake.wait_for(lock, kLook, [this] { return m_stopped; }))
                    return;
                const std::chrono::nanoseconds now = MainThreadTime();
                if (now - worked < kWorking)
                    waited += kLook;
                worked = now;
            }
        }
        // The main thread is stuck in the platform: this one ends the program.
        TakeTheEnd();
        WriteAll(m_text.constData(), size_t(m_text.size()));
        ::_exit(g_failedStatus);
    }

    const QByteArray m_text;
    Counting m_counting;
    clockid_t m_mainClock{};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    std::thread m_thread;
};

PlatformStart::PlatformStart(const DisplayOffer& offer, const QString& need, std::chrono::milliseconds bound,
                             int failedStatus)
    : m_bound(bound)
{
    if (offer.state != DisplayOffer::Reachable)
        return;
    m_holding = true;
    g_failedStatus = failedStatus;
    g_need = QStringLiteral("%1, and %2").arg(need, offer.display);
    g_crashText = (g_need + QStringLiteral(" failed while the window platform started (signal ")).toLocal8Bit();
    g_platformWarning.clear();
    g_previousHandler = qInstallMessageHandler(OnMessage);
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &action, &g_previousActions[i]);
    Watch(QStringLiteral("did not let the window platform start"), Counting::AllTime);
}

PlatformStart::~PlatformStart() { Release(); }

void PlatformStart::Watch(const QString& late, Counting counting)
{
    // One watchdog at a time: the one before never ends the program meanwhile.
    m_watchdog.reset();
    const QString text =
        QStringLiteral("%1 %2 within %3 s.\n").arg(g_need, late).arg(std::chrono::duration<double>(m_bound).count());
    m_watchdog = std::make_unique<Watchdog>(text.toLocal8Bit(), m_bound, counting);
}

void PlatformStart::ApplicationMade()
{
    if (!m_holding)
        return;
    QGuiApplication::sync();
    Watch(QStringLiteral("did not let the program's first window show"), Counting::WaitingOnly);
    qApp->installEventFilter(this);
}

void PlatformStart::FirstWindowLater() { m_watchdog.reset(); }

bool PlatformStart::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_exposed && event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed()) {
        m_exposed = true;
        // The window paints while the event is delivered, after this filter.
        QMetaObject::invokeMethod(
            this, [this] { FirstWindowPainted(); }, Qt::QueuedConnection);
    }
    return false;
}

void PlatformStart::FirstWindowPainted()
{
    // A server that stalls takes the paint and holds the next round trip; a
    // connection that broke ends the program held. A platform without a quiet
    // round trip has shown the window once it was exposed: the event loop
    // that a sync would run can start a question, which waits for a person.
    if (QuietRoundTrip() == RoundTrip::Broken)
        return;
    Release();
    emit FirstWindowShown();
}

void PlatformStart::Release()
{
    m_watchdog.reset();
    if (!m_holding)
        return;
    m_holding = false;
    if (qApp)
        qApp->removeEventFilter(this);
    qInstallMessageHandler(g_previousHandler);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &g_previousActions[i], nullptr);
}

} // namespace platform
