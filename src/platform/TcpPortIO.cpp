#include "TcpPortIO.h"

#include "BoundedWait.h"

#include <QHostAddress>
#include <QRegularExpression>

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

clsPortIO::TcpPort::TcpPort(clsPortIO& owner, int32_t writeTimeoutMs)
    : Port(owner, StatusTCP),
      m_writeTimeout(writeTimeoutMs)
{
    QObject::connect(&m_socket, &QTcpSocket::connected, this, [this] { m_established = true; });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, this, [this] { MarkLost(); });
    // A refresh that finds nothing to read reports a time-out; the connection lives on.
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::SocketTimeoutError)
            MarkLost();
    });
    QObject::connect(&m_socket, &QTcpSocket::readyRead, this, [this] { ReportDataArrived(); });
}

void clsPortIO::TcpPort::ConnectTo(const QString& host, quint16 port)
{
    m_socket.connectToHost(host, port);
}

bool clsPortIO::TcpPort::Connecting() const
{
    return m_socket.state() == QAbstractSocket::HostLookupState || m_socket.state() == QAbstractSocket::ConnectingState;
}

void clsPortIO::TcpPort::Refresh()
{
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.waitForReadyRead(0);
}

bool clsPortIO::TcpPort::IsOpen() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState && !m_lost;
}

void clsPortIO::TcpPort::Close()
{
    m_socket.abort();
}

qint64 clsPortIO::TcpPort::Write(QByteArrayView data)
{
    if (!IsOpen())
        return -1;
    const qint64 accepted = m_socket.write(data.data(), data.size());
    // Hand the bytes to the system now; a write it takes whole needs no wait.
    m_socket.flush();
    return accepted;
}

qint64 clsPortIO::TcpPort::UnsentCount() const
{
    return m_socket.bytesToWrite();
}

int32_t clsPortIO::TcpPort::WriteLimitMs(qint64) const
{
    return m_writeTimeout;
}

qint64 clsPortIO::TcpPort::Available() const
{
    return m_socket.bytesAvailable();
}

QByteArray clsPortIO::TcpPort::Peek(qint64 maxBytes)
{
    return m_socket.peek(maxBytes);
}

QByteArray clsPortIO::TcpPort::Read(qint64 maxBytes)
{
    return m_socket.read(maxBytes);
}

int32_t clsPortIO::TcpPort::LineState()
{
    if (m_lost)
        return TCPLost;
    return IsOpen() ? TCPReady : 0;
}

int32_t clsPortIO::TcpPort::Handle() const
{
    return -1;
}

void clsPortIO::TcpPort::AddWakeUps(BoundedWait& wait) const
{
    wait.WakeOn(&m_socket, &QTcpSocket::connected);
    wait.WakeOn(&m_socket, &QTcpSocket::disconnected);
    wait.WakeOn(&m_socket, &QTcpSocket::errorOccurred);
    wait.WakeOn(&m_socket, &QTcpSocket::readyRead);
    wait.WakeOn(&m_socket, &QTcpSocket::bytesWritten);
}

void clsPortIO::TcpPort::MarkLost()
{
    if (!m_established || m_lost)
        return;
    m_lost = true;
    ReportStatus(TCPLost);
}

} // namespace platform
