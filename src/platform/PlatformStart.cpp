#include "PlatformStart.h"

#include "DisplayEnvironment.h"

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

#include <unistd.h>

namespace platform {
namespace {

// What the toolkit's platform plugins end with when they crash or give up.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Composed before anything is held: the signal handler can only write it.
QByteArray g_crashText;
QString g_need;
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
    ::_exit(1);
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
        ::_exit(1);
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

// Ends the program with the sentence when the bound passes before it is stopped.
class PlatformStart::Watchdog {
public:
    Watchdog(QByteArray text, std::chrono::milliseconds bound)
        : m_text(std::move(text)),
          m_thread([this, bound] { Watch(bound); })
    {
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
    void Watch(std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, bound, [this] { return m_stopped; }))
            return;
        // The main thread is stuck in the platform: this one ends the program.
        TakeTheEnd();
        WriteAll(m_text.constData(), size_t(m_text.size()));
        ::_exit(1);
    }

    const QByteArray m_text;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    std::thread m_thread;
};

PlatformStart::PlatformStart(const DisplayOffer& offer, const QString& need, std::chrono::milliseconds bound)
{
    if (offer.state != DisplayOffer::Reachable)
        return;
    m_holding = true;
    g_need = QStringLiteral("%1, and %2").arg(need, offer.display);
    g_crashText = (g_need + QStringLiteral(" failed while the window platform started (signal ")).toLocal8Bit();
    g_platformWarning.clear();
    g_previousHandler = qInstallMessageHandler(OnMessage);
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &action, &g_previousActions[i]);
    const QString late = QStringLiteral("%1 did not let the window platform start within %2 s.\n")
                             .arg(g_need)
                             .arg(std::chrono::duration<double>(bound).count());
    m_watchdog = std::make_unique<Watchdog>(late.toLocal8Bit(), bound);
}

PlatformStart::~PlatformStart() { Release(); }

void PlatformStart::ApplicationMade()
{
    if (!m_holding)
        return;
    QGuiApplication::sync();
    m_watchdog.reset();
    qApp->installEventFilter(this);
}

bool PlatformStart::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
        Release();
        emit FirstWindowShown();
    }
    return false;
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
