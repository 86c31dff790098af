#include "ParallelPortIO.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/lp.h>
#include <linux/major.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kStatusWatchMs = 250;
constexpr int32_t kDefaultWriteTimeoutMs = 5000;
// How long the initialise line is held low; printers ask for at least 50 µs.
constexpr useconds_t kInitPulseUs = 100;

} // namespace

int32_t ParallelStatusBits(uint8_t statusRegister)
{
    int32_t bits = 0;
    if (statusRegister & LP_POUTPA)
        bits |= DevicePortIO::ParallelNoPaper;
    if (!(statusRegister & LP_PSELECD))
        bits |= DevicePortIO::ParallelOffline;
    // BUSY arrives inverted (set = ready); ERROR is active low.
    if (!(statusRegister & LP_PBUSY) || !(statusRegister & LP_PERRORP))
        bits |= DevicePortIO::ParallelBusy;
    return bits;
}

DevicePortIO::ParallelPort::ParallelPort(DevicePortIO& owner) : Port(owner, StatusParallel) {}

DevicePortIO::ParallelPort::~ParallelPort() { Close(); }

bool DevicePortIO::ParallelPort::Open(const QString& devicePath)
{
    m_fd = ::open(QFile::encodeName(devicePath).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat node {};
    if (::fstat(m_fd, &node) == 0 && S_ISCHR(node.st_mode)) {
        if (major(node.st_rdev) == LP_MAJOR)
            m_node = Node::Lp;
        else if (major(node.st_rdev) == PP_MAJOR)
            m_node = Node::Ppdev;
        // lpN is bound to parportN unless the lp driver was told otherwise.
        if (m_node != Node::Plain)
            m_portNumber = int(minor(node.st_rdev));
    }
    // A parallel port node carries data only while this program holds the port.
    if (m_node == Node::Ppdev && ::ioctl(m_fd, PPCLAIM) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    if (m_node != Node::Plain)
        WatchLineState(kStatusWatchMs);
    return true;
}

bool DevicePortIO::ParallelPort::IsOpen() const { return m_fd >= 0; }

void DevicePortIO::ParallelPort::Close()
{
    StopWatchingLineState();
    if (m_fd < 0)
        return;
    if (m_node == Node::Ppdev)
        ::ioctl(m_fd, PPRELEASE);
    ::close(m_fd);
    m_fd = -1;
}

qint64 DevicePortIO::ParallelPort::Write(QByteArrayView data) { return WriteToDevice(m_fd, data); }

int32_t DevicePortIO::ParallelPort::WriteLimitMs(qint64) const
{
    return WithRetries(m_writeTimeout > 0 ? m_writeTimeout : kDefaultWriteTimeoutMs);
}

qint64 DevicePortIO::ParallelPort::Available() const { return 0; }

QByteArray DevicePortIO::ParallelPort::Peek(qint64) { return {}; }

QByteArray DevicePortIO::ParallelPort::Read(qint64) { return {}; }

int32_t DevicePortIO::ParallelPort::LineState()
{
    int result = -1;
    uint8_t status = 0;
    switch (m_node) {
    case Node::Lp: {
        int printerStatus = 0;
        result = ::ioctl(m_fd, LPGETSTATUS, &printerStatus);
        status = uint8_t(printerStatus);
        break;
    }
    case Node::Ppdev:
        result = ::ioctl(m_fd, PPRSTATUS, &status);
        break;
    case Node::Plain:
        return 0;
    }
    if (result == 0)
        return ParallelStatusBits(status);
    return errno == ENODEV || errno == ENXIO || errno == EIO || errno == EBADF ? ParallelNoPrinter : 0;
}

int32_t DevicePortIO::ParallelPort::Handle() const { return m_fd; }

QByteArray DevicePortIO::ParallelPort::Request(int32_t code, int32_t value, const QByteArray& input)
{
    return m_requests.Answer(code, value, input);
}

// Only a parallel port node negotiates; the lp driver writes in compatibility
// mode and reads nothing back.
bool DevicePortIO::ParallelPort::Negotiate(int mode)
{
    switch (m_node) {
    case Node::Ppdev:
        return ::ioctl(m_fd, PPNEGOT, &mode) == 0;
    case Node::Lp:
        return mode == IEEE1284_MODE_COMPAT;
    case Node::Plain:
        break;
    }
    return false;
}

std::optional<int> DevicePortIO::ParallelPort::CurrentMode()
{
    int mode = 0;
    switch (m_node) {
    case Node::Ppdev:
        if (::ioctl(m_fd, PPGETMODE, &mode) == 0)
            return mode;
        break;
    case Node::Lp:
        return IEEE1284_MODE_COMPAT;
    case Node::Plain:
        break;
    }
    return std::nullopt;
}

bool DevicePortIO::ParallelPort::Initialize()
{
    switch (m_node) {
    case Node::Lp:
        return ::ioctl(m_fd, LPRESET) == 0;
    case Node::Ppdev: {
        // nInit is active low; nSelectIn stays asserted throughout.
        unsigned char control = PARPORT_CONTROL_SELECT;
        if (::ioctl(m_fd, PPWCONTROL, &control) != 0)
            return false;
        ::usleep(kInitPulseUs);
        control = PARPORT_CONTROL_SELECT | PARPORT_CONTROL_INIT;
        return ::ioctl(m_fd, PPWCONTROL, &control) == 0;
    }
    case Node::Plain:
        break;
    }
    return false;
}

QByteArray DevicePortIO::ParallelPort::DeviceId()
{
    return m_portNumber < 0 ? QByteArray() : ParportProbeDeviceId(QStringLiteral("/proc"), m_portNumber);
}

} // namespace platform
