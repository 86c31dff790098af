#pragma once
// A TCP/IP connection of the port I/O control, through QTcpSocket.

#include "PortIOPort.h"

#include <QTcpSocket>

#include <optional>

namespace platform {

struct TcpAddress {
    QString host;
    quint16 port = 0;
};

// "address:port": a host name, a dotted address or a bracketed IPv6 address,
// then a decimal port 1..65535. Empty when malformed.
std::optional<TcpAddress> ParseTcpAddress(const QString& text);

class DevicePortIO::TcpPort final : public DevicePortIO::Port {
public:
    // Writes are given the time limit of the connect.
    TcpPort(DevicePortIO& owner, int32_t writeTimeoutMs);
    ~TcpPort() override;

    // Starts connecting; Connecting() stays true until it succeeded or failed.
    void ConnectTo(const QString& host, quint16 port);
    bool Connecting() const;
    // Takes in what the network has reported so far, a closed connection included.
    void Refresh();
    // Lost while bytes it had taken may not have reached the peer.
    bool LostBytesInFlight() const { return m_lostInFlight; }

    bool IsOpen() const override;
    void Close() override;
    // Straight to the system's socket: Qt's write buffer would hold bytes
    // that look sent but that a lost connection throws away.
    qint64 Write(QByteArrayView data) override;
    // Bytes that the peer has not acknowledged yet: only acknowledged bytes
    // count as sent. After a loss, those it had not acknowledged when it went.
    qint64 UnsentCount() override;
    int32_t WriteLimitMs(qint64 bytes) const override;
    // What arrived before the peer closed can still be read.
    qint64 Available() const override;
    QByteArray Peek(qint64 maxBytes) override;
    QByteArray Read(qint64 maxBytes) override;
    int32_t LineState() override;
    int32_t Handle() const override;
    void AddWakeUps(BoundedWait& wait) const override;
    bool WaitWritable(int32_t milliseconds) override;

private:
    void MarkLost(QAbstractSocket::SocketError error);

    const int32_t m_writeTimeout;
    // The connection's own descriptor of the socket: writes go through it, and
    // it still tells what the peer acknowledged once the socket has given up
    // its descriptor after a loss.
    int m_fd = -1;
    qint64 m_unsent = 0;
    bool m_established = false;
    bool m_lost = false;
    bool m_carried = false;
    bool m_lostInFlight = false;
    // Last, so that it goes first: closing on destruction raises its signals.
    QTcpSocket m_socket;
};

} // namespace platform
