#include "PortIOPort.h"

#include <QPointer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <limits>
#include <pthread.h>
#include <unistd.h>

namespace platform {
namespace {

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the
// program; while this lives such a write fails with EPIPE instead.
class SigPipeHeld {
public:
    SigPipeHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }
    ~SigPipeHeld()
    {
        if (!m_wasPending) {
            const timespec none{};
            sigtimedwait(&m_pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SigPipeHeld(const SigPipeHeld&) = delete;
    SigPipeHeld& operator=(const SigPipeHeld&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending = false;
};

} // namespace

DevicePortIO::Port::Port(DevicePortIO& owner, StatusKind kind) : m_owner(owner), m_kind(kind)
{
    QObject::connect(&m_lineWatch, &QTimer::timeout, this, [this] {
        const int32_t state = LineState();
        if (state == m_lineState)
            return;
        m_lineState = state;
        ReportStatus(state);
    });
}

void DevicePortIO::Port::WatchLineState(int intervalMs)
{
    // Started first: a port whose lines cannot be read stops it again.
    m_lineWatch.start(intervalMs);
    m_lineState = LineState();
}

qint64 DevicePortIO::Port::WriteToDevice(int fd, QByteArrayView data)
{
    if (fd < 0)
        return -1;
    const SigPipeHeld sigPipeHeld;
    const ssize_t written = ::write(fd, data.data(), size_t(data.size()));
    if (written >= 0)
        return written;
    return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

int32_t DevicePortIO::Port::WithRetries(int64_t limitMs) const
{
    return int32_t(std::min<int64_t>(limitMs * (1 + m_retries), std::numeric_limits<int32_t>::max()));
}

void DevicePortIO::Port::ReportStatus(int32_t bits)
{
    PostWhileCurrent([owner = &m_owner, kind = m_kind, bits] { emit owner->StatusChanged(kind, bits); });
}

void DevicePortIO::Port::ReportDataArrived()
{
    PostWhileCurrent([owner = &m_owner] { emit owner->DataArrived(); });
}

void DevicePortIO::Port::PostWhileCurrent(std::function<void()> raise)
{
    QMetaObject::invokeMethod(
        &m_owner,
        [owner = &m_owner, port = QPointer<Port>(this), raise = std::move(raise)] {
            if (owner->IsCurrent(port))
                raise();
        },
        Qt::QueuedConnection);
}

} // namespace platform
