#include "TcpPortIO.h"

#include "BoundedWait.h"
#include "SystemErrors.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace platform {
namespace {

// How often the send buffer is sized again to the rate the peer takes bytes at.
constexpr qint64 kSampleIntervalMs = 100;
// What the system may hold for the peer, in milliseconds at that rate.
constexpr qint64 kQueuedMs = 100;
// Bounds of the send buffer: room for a few segments, and no more than the
// system gives a fast link by itself.
constexpr qint64 kSmallestSendBuffer = 8 * 1024;
constexpr qint64 kLargestSendBuffer = 4 * 1024 * 1024;
// What may wait unsent before the first sample of the rate: the system's
// starting buffer would take megabytes for a printer that reads a few
// kilobytes a second, all of it sent on after the user has stopped.
constexpr int kFirstUnsentLimit = 64 * 1024;
// What the socket takes from the system ahead of the reader: beyond it the
// printer is held back by the connection itself, so one that never stops
// sending cannot fill the memory while a script waits or reads slowly.
constexpr qint64 kReadAhead = 1024 * 1024;

} // namespace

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
    m_socket.setReadBufferSize(kReadAhead);
    QObject::connect(&m_socket, &QTcpSocket::connected, this, [this] {
        m_fd = ::fcntl(int(m_socket.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
        m_established = m_fd >= 0;
        if (!m_established)
            m_socket.abort();
        else
            ::setsockopt(m_fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &kFirstUnsentLimit, sizeof kFirstUnsentLimit);
        m_sampleClock.start();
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

DevicePortIO::TcpPort::~TcpPort() { Close(); }

void DevicePortIO::TcpPort::ConnectTo(const QString& host, quint16 port) { m_socket.connectToHost(host, port); }

bool DevicePortIO::TcpPort::Connecting() const
{
    return m_socket.state() == QAbstractSocket::HostLookupState || m_socket.state() == QAbstractSocket::ConnectingState;
}

QString DevicePortIO::TcpPort::ConnectError() const
{
    return Connecting() ? SystemErrorText(ERROR_SEM_TIMEOUT) : m_socket.errorString();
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

qint64 DevicePortIO::TcpPort::AcknowledgedCount() { return m_handed - qMin(UnsentCount(), m_handed); }

qint64 DevicePortIO::TcpPort::NotSentCount() const
{
    int notSent = 0;
    return m_fd >= 0 && ::ioctl(m_fd, SIOCOUTQNSD, &notSent) == 0 ? notSent : 0;
}

void DevicePortIO::TcpPort::Close() { Release(false); }

void DevicePortIO::TcpPort::Abort()
{
    // Bytes already sent reach the peer ahead of the reset; only those
    // still waiting here are lost, and the count stays for the caller.
    if (m_fd >= 0)
        m_unsent = NotSentCount();
    Release(true);
}

void DevicePortIO::TcpPort::Release(bool discard)
{
    // Our own close is no loss to report.
    QObject::disconnect(&m_socket, nullptr, this, nullptr);
    m_socket.abort();
    if (m_fd < 0)
        return;
    if (discard) {
        const linger abortive{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    } else {
        // The system resets a connection closed with unread input.
        (void)PeerEnding();
    }
    ::close(std::exchange(m_fd, -1));
}

void DevicePortIO::TcpPort::ShutDownOutput()
{
    // The socket would read the peer's answer first and cannot tell a reset
    // from a close: from here on only our own descriptor reads.
    QObject::disconnect(&m_socket, nullptr, this, nullptr);
    m_socket.abort();
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR);
}

DevicePortIO::TcpPort::PeerEnd DevicePortIO::TcpPort::PeerEnding()
{
    if (m_fd < 0)
        return PeerEnd::Reset;
    if (m_lost)
        return m_reset ? PeerEnd::Reset : PeerEnd::Closed;
    char scrap[4096];
    for (;;) {
        const ssize_t got = ::recv(m_fd, scrap, sizeof scrap, MSG_DONTWAIT);
        if (got > 0)
            continue;
        if (got == 0)
            return PeerEnd::Closed;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? PeerEnd::Pending : PeerEnd::Reset;
    }
}

bool DevicePortIO::TcpPort::WasReset() const
{
    tcp_info info{};
    socklen_t length = sizeof info;
    return m_fd < 0 || ::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 || info.tcpi_state == TCP_CLOSE;
}

void DevicePortIO::TcpPort::SizeSendBuffer()
{
    if (!m_sampleClock.isValid() || m_sampleClock.elapsed() < kSampleIntervalMs)
        return;
    const qint64 acknowledged = AcknowledgedCount();
    const qint64 rate = (acknowledged - m_sampleAcknowledged) * 1000 / qMax<qint64>(1, m_sampleClock.restart());
    m_sampleAcknowledged = acknowledged;
    const auto wanted = int(qBound(kSmallestSendBuffer, rate * kQueuedMs / 1000, kLargestSendBuffer));
    // Bytes not yet sent are held to the same time's worth whatever the buffer.
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &wanted, sizeof wanted);
    // The system's own sizing serves a fast link best: it is replaced only
    // where it lets far more wait than the link carries in that time, and
    // then followed only by changes that matter.
    int current = m_sendBuffer;
    socklen_t length = sizeof current;
    if (current == 0 && ::getsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &current, &length) != 0)
        return;
    if (current <= 2 * wanted && current >= wanted / 2)
        return;
    if (m_sendBuffer == 0 && current < wanted)
        return;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &wanted, sizeof wanted) == 0)
        m_sendBuffer = wanted;
}

qint64 DevicePortIO::TcpPort::Write(QByteArrayView data)
{
    if (!IsOpen())
        return -1;
    SizeSendBuffer();
    qint64 accepted = 0;
    while (accepted < data.size()) {
        const ssize_t sent =
            ::send(m_fd, data.data() + accepted, size_t(data.size() - accepted), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            accepted += sent;
            m_handed += sent;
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
    // The socket reports a reset as a close. A peer that closed in order had
    // read every byte it acknowledged; after a reset only those it had
    // acknowledged are known to have arrived, and not that it read them.
    m_reset = WasReset();
    m_lostInFlight = UnsentCount() > 0 || (m_carried && (error != QAbstractSocket::RemoteHostClosedError || m_reset));
    m_lost = true;
    ReportStatus(TCPLost);
}

} // namespace platform
