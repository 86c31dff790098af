#include "TcpPortIO.h"

#include "BoundedWait.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace platform {

std::optional<TcpAddress> ParseTcpAddress(const QString& text)
{
    static const QRegularExpression portNumber(QStringLiteral("^[0-9]{1,5}$"));
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9_.-]*[A-Za-z0-9_])?$"));
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0 || !portNumber.match(text.mid(colon + 1)).hasMatch())
        return std::nullopt;
    const int port = text.mid(colon + 1).toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        host = host.mid(1, host.size() - 2);
        QHostAddress address;
        if (!address.setAddress(host) || address.protocol() != QAbstractSocket::IPv6Protocol)
            return std::nullopt;
    } else if (!hostName.match(host).hasMatch()) {
        return std::nullopt;
    }
    return TcpAddress{host, quint16(port)};
}

DevicePortIO::TcpPort::TcpPort(DevicePortIO& owner, int32_t writeTimeoutMs)
    : Port(owner, StatusTCP),
      m_writeTimeout(writeTimeoutMs)
{
    QObject::connect(&m_socket, &QTcpSocket::connected, this, [this] {
        m_fd = ::fcntl(int(m_socket.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
        m_established = m_fd >= 0;
        if (!m_established)
            m_socket.abort();
    });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, this,
                     [this] { MarkLost(QAbstractSocket::UnknownSocketError); });
    // A refresh that finds nothing to read reports a time-out; the connection lives on.
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::SocketTimeoutError)
            MarkLost(error);
    });
    QObject::connect(&m_socket, &QTcpSocket::readyRead, this, [this] { ReportDataArrived(); });
}

DevicePortIO::TcpPort::~TcpPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void DevicePortIO::TcpPort::ConnectTo(const QString& host, quint16 port) { m_socket.connectToHost(host, port); }

bool DevicePortIO::TcpPort::Connecting() const
{
    return m_socket.state() == QAbstractSocket::HostLookupState || m_socket.state() == QAbstractSocket::ConnectingState;
}

void DevicePortIO::TcpPort::Refresh()
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return;
    // Asked after every block written: a look at the descriptor costs far
    // less than the socket's own wait, which is left for when there is news
    // (data, the peer's close or an error).
    pollfd news{m_fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&news, 1, 0) > 0)
        m_socket.waitForReadyRead(0);
}

bool DevicePortIO::TcpPort::IsOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState && !m_lost; }

qint64 DevicePortIO::TcpPort::UnsentCount()
{
    // The count stays readable after a reset: the system keeps it until the
    // last descriptor of the socket is closed.
    int queued = 0;
    if (m_fd >= 0 && ::ioctl(m_fd, SIOCOUTQ, &queued) == 0)
        m_unsent = queued;
    return m_unsent;
}

void DevicePortIO::TcpPort::Close()
{
    m_socket.abort();
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

qint64 DevicePortIO::TcpPort::Write(QByteArrayView data)
{
    if (!IsOpen())
        return -1;
    qint64 accepted = 0;
    while (accepted < data.size()) {
        const ssize_t sent =
            ::send(m_fd, data.data() + accepted, size_t(data.size() - accepted), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            accepted += sent;
            m_carried = true;
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            MarkLost(QAbstractSocket::NetworkError);
            return accepted > 0 ? accepted : -1;
        }
    }
    return accepted;
}

int32_t DevicePortIO::TcpPort::WriteLimitMs(qint64) const { return m_writeTimeout; }

qint64 DevicePortIO::TcpPort::Available() const { return m_socket.bytesAvailable(); }

QByteArray DevicePortIO::TcpPort::Peek(qint64 maxBytes) { return m_socket.peek(maxBytes); }

QByteArray DevicePortIO::TcpPort::Read(qint64 maxBytes) { return m_socket.read(maxBytes); }

int32_t DevicePortIO::TcpPort::LineState()
{
    if (m_lost)
        return TCPLost;
    return IsOpen() ? TCPReady : 0;
}

int32_t DevicePortIO::TcpPort::Handle() const { return -1; }

void DevicePortIO::TcpPort::AddWakeUps(BoundedWait& wait) const
{
    wait.WakeOn(&m_socket, &QTcpSocket::connected);
    wait.WakeOn(&m_socket, &QTcpSocket::disconnected);
    wait.WakeOn(&m_socket, &QTcpSocket::errorOccurred);
    wait.WakeOn(&m_socket, &QTcpSocket::readyRead);
}

bool DevicePortIO::TcpPort::WaitWritable(int32_t milliseconds)
{
    pollfd room{m_fd, POLLOUT, 0};
    return m_fd >= 0 && ::poll(&room, 1, milliseconds) > 0 && (room.revents & POLLOUT);
}

void DevicePortIO::TcpPort::MarkLost(QAbstractSocket::SocketError error)
{
    if (!m_established || m_lost)
        return;
    // The socket reports a reset as a close; either way only a peer that had
    // acknowledged every byte surely holds them all.
    m_lostInFlight = UnsentCount() > 0 || (m_carried && error != QAbstractSocket::RemoteHostClosedError);
    m_lost = true;
    ReportStatus(TCPLost);
}

} // namespace platform
