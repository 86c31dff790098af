#pragma once
// A TCP/IP connection of the port I/O control, through QTcpSocket.

#include "PortIOPort.h"

#include <QElapsedTimer>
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
    // Why the connect failed; a connect still under way has timed out.
    QString ConnectError() const;
    // Takes in what the network has reported so far, a closed connection included.
    void Refresh();
    // Lost while bytes it had taken may not have reached the peer.
    bool LostBytesInFlight() const { return m_lostInFlight; }

    bool IsOpen() const override;
    // Ends the connection in order: what the system holds still goes, then
    // the peer is told that nothing more will come.
    void Close() override;
    // Gives up the connection at once: the system discards what it has not
    // sent yet and the peer gets a reset, so that nothing more reaches it.
    // What had left before the reset counts as taken.
    void Abort();
    // How a peer answered the end of our output.
    enum class PeerEnd { Pending, Closed, Reset };
    // Tells the peer that nothing more will come; the connection stays open
    // for its answer, which PeerEnding() tells.
    void ShutDownOutput();
    // Reads and drops what the peer still sends: Closed once it has closed
    // in order, Reset when it reset the connection instead.
    PeerEnd PeerEnding();
    // Straight to the system's socket: Qt's write buffer would hold bytes
    // that look sent but that a lost connection throws away.
    qint64 Write(QByteArrayView data) override;
    // Bytes that the peer has not acknowledged yet: only acknowledged bytes
    // count as sent. After a loss, those it had not acknowledged when it went.
    qint64 UnsentCount() override;
    // Bytes the system holds that it has not sent yet: the only ones a reset
    // keeps from the peer.
    qint64 NotSentCount() const;
    // Bytes of this connection that the peer has acknowledged.
    qint64 AcknowledgedCount();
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
    // Lets go of our descriptor; with discard, what is not sent yet is dropped
    // and the peer gets a reset.
    void Release(bool discard);
    // A reset leaves the connection closed; a peer's orderly close leaves our
    // side open until we close it too.
    bool WasReset() const;
    // Keeps what the system holds for the peer to a small part of a second's
    // worth at the rate it has been acknowledging bytes.
    void SizeSendBuffer();

    const int32_t m_writeTimeout;
    // The connection's own descriptor of the socket: writes go through it, and
    // it still tells what the peer acknowledged once the socket has given up
    // its descriptor after a loss.
    int m_fd = -1;
    qint64 m_unsent = 0;
    // Bytes the system took for the peer.
    qint64 m_handed = 0;
    // Where the rate of acknowledgements was last measured.
    qint64 m_sampleAcknowledged = 0;
    QElapsedTimer m_sampleClock;
    // The send buffer asked of the system; 0 while the system sizes it itself.
    int m_sendBuffer = 0;
    bool m_established = false;
    bool m_lost = false;
    bool m_carried = false;
    bool m_lostInFlight = false;
    // The loss was a reset.
    bool m_reset = false;
    // Last, so that it goes first: closing on destruction raises its signals.
    QTcpSocket m_socket;
};

} // namespace platform
