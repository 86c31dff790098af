#include "UsbPrinterPortIO.h"

#include "BoundedWait.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {
constexpr qint64 kReadChunk = 4096;
// The printer's own buffer is what a read takes from; more than this waiting
// unread means the reader has stopped looking, and the oldest is kept.
constexpr qint64 kInputLimit = 16 * 1024 * 1024;
} // namespace

DevicePortIO::UsbPort::UsbPort(DevicePortIO& owner) : Port(owner, StatusUSB) {}

DevicePortIO::UsbPort::~UsbPort() { Close(); }

int DevicePortIO::UsbPort::Open(const QString& devicePath)
{
    m_fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return errno;
    m_readable = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_readable.get(), &QSocketNotifier::activated, this, [this] { Collect(); });
    return 0;
}

void DevicePortIO::UsbPort::Collect()
{
    char chunk[kReadChunk];
    bool arrived = false;
    for (;;) {
        const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got > 0) {
            if (m_input.size() < kInputLimit)
                m_input.append(chunk, qMin<qint64>(got, kInputLimit - m_input.size()));
            arrived = true;
            continue;
        }
        if (got < 0 && (errno == EINTR))
            continue;
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // The printer went away (or the stand-in's far end closed).
            m_lastError = got == 0 ? ENODEV : errno;
            m_gone = true;
            m_readable->setEnabled(false);
        }
        break;
    }
    if (arrived)
        ReportDataArrived();
}

bool DevicePortIO::UsbPort::IsOpen() const { return m_fd >= 0; }

void DevicePortIO::UsbPort::Close()
{
    m_readable.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// A printer node raises no SIGPIPE, and the error of a failed write is kept for the question it leads to.
qint64 DevicePortIO::UsbPort::Write(QByteArrayView data)
{
    if (m_gone)
        return -1;
    const ssize_t written = m_fd < 0 ? -1 : ::write(m_fd, data.data(), size_t(data.size()));
    if (written >= 0)
        return written;
    const int error = m_fd < 0 ? EBADF : errno;
    if (error == EAGAIN || error == EINTR)
        return 0;
    m_lastError = error;
    m_gone = true;
    return -1;
}

int32_t DevicePortIO::UsbPort::WriteLimitMs(qint64) const
{
    return m_writeTimeout > 0 ? m_writeTimeout : BoundedWait::NoLimit;
}

qint64 DevicePortIO::UsbPort::Available() const { return m_input.size(); }

QByteArray DevicePortIO::UsbPort::Peek(qint64 maxBytes) { return m_input.left(maxBytes); }

QByteArray DevicePortIO::UsbPort::Read(qint64 maxBytes)
{
    QByteArray taken = m_input.left(maxBytes);
    m_input.remove(0, taken.size());
    return taken;
}

int32_t DevicePortIO::UsbPort::LineState() { return m_gone ? ParallelNoPrinter : 0; }

int32_t DevicePortIO::UsbPort::Handle() const { return m_fd; }

int32_t DevicePortIO::LastUsbWriteError() const
{
    const auto* usb = dynamic_cast<const UsbPort*>(m_port.get());
    return usb ? usb->LastError() : 0;
}

void DevicePortIO::UsbPort::AddWakeUps(BoundedWait& wait) const
{
    if (m_readable)
        wait.WakeOn(m_readable.get(), &QSocketNotifier::activated);
}

} // namespace platform
