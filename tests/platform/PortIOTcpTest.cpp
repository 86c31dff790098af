#include "platform/DevicePortIO.h"
#include "platform/TcpPortIO.h"

#include "support/PortTestSupport.h"
#include "support/QtPrinters.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using platform::DevicePortIO;
using porttest::RaisedEvents;
using porttest::WaitUntil;

const std::pair<int32_t, int32_t> kLost{DevicePortIO::StatusTCP, DevicePortIO::TCPLost};

// A loopback listener whose queue of unaccepted connections is full: the
// kernel drops further connection requests, so a connect gets no answer.
class SilentListener {
public:
    SilentListener()
        : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
          m_filler(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        ::close(m_filler);
        ::close(m_listener);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    quint16 Port() const { return m_port; }

private:
    int m_listener;
    int m_filler;
    quint16 m_port = 0;
};

// A printer on the loopback interface: it accepts one connection and keeps
// what it receives.
class PortIOTcpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost)); }

    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

    ::testing::AssertionResult Open()
    {
        if (io.OpenPortWithSettings(Address(), QString()) == 0)
            return ::testing::AssertionFailure() << "cannot connect to " << Address().toStdString();
        if (!WaitUntil([&] { return server.hasPendingConnections(); }))
            return ::testing::AssertionFailure() << "the listener saw no connection";
        peer.reset(server.nextPendingConnection());
        QObject::connect(peer.get(), &QTcpSocket::readyRead, peer.get(), [this] { received += peer->readAll(); });
        return ::testing::AssertionSuccess();
    }

    // What the printer received, once count bytes are in or the wait ran out.
    QByteArray Received(qsizetype count)
    {
        WaitUntil([&] { return received.size() >= count; }, 20000);
        return std::exchange(received, {});
    }

    QTcpServer server;
    DevicePortIO io;
    RaisedEvents events{io};
    std::unique_ptr<QTcpSocket> peer;
    QByteArray received;
};

TEST_F(PortIOTcpTest, BytesTravelUnchangedBothWays)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(io.TCPState(), DevicePortIO::TCPReady);
    EXPECT_EQ(io.PortHandle(), -1);
    const QByteArray bytes = porttest::EveryByteValue();

    EXPECT_EQ(io.SendBytes(bytes), 256);
    EXPECT_EQ(Received(256), bytes);

    peer->write(bytes);
    ASSERT_TRUE(WaitUntil([&] { return io.InputCount() == 256 && events.dataArrivals > 0; }));
    EXPECT_EQ(io.ReceiveString(1000), bytes);
    EXPECT_EQ(io.LastReceiveCount(), 256);
}

TEST_F(PortIOTcpTest, OnlyBytesThePrinterAcknowledgedCountAsSentWhenItIsSlowerThanTheLimit)
{
    ASSERT_TRUE(Open());
    const QByteArray block(8 << 20, 'j');
    EXPECT_EQ(io.SendBytes(block), block.size());
    EXPECT_EQ(Received(block.size()).size(), block.size());

    // The printer reads nothing while the write runs: what is still queued
    // when the limit passes is not counted, and every byte counted arrives.
    io.SetConnectTimeout(20);
    ASSERT_NE(io.OpenPortWithSettings(Address(), QString()), 0);
    ASSERT_TRUE(WaitUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> slowPeer(server.nextPendingConnection());
    slowPeer->setReadBufferSize(4096);
    const int32_t counted = io.SendBytes(block);
    EXPECT_LT(counted, block.size());
    QByteArray arrived;
    WaitUntil(
        [&] {
            arrived += slowPeer->readAll();
            return arrived.size() >= counted;
        },
        20000);
    EXPECT_GE(arrived.size(), counted);
}

TEST_F(PortIOTcpTest, AReplyFollowedByTheClosedConnectionCanStillBeRead)
{
    ASSERT_TRUE(Open());
    peer->write("HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<list/>");
    peer->disconnectFromHost();

    EXPECT_EQ(io.ReceiveUntil("\r\n\r\n", 5000, 4096), "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n");
    ASSERT_TRUE(WaitUntil([&] { return io.TCPState() == DevicePortIO::TCPLost; }));
    EXPECT_EQ(io.ReceiveString(4096), "<list/>");
    EXPECT_EQ(io.LastReceiveCount(), 7);
    EXPECT_EQ(io.ReceiveString(4096), QByteArray());
    EXPECT_EQ(io.LastReceiveCount(), 0);
}

TEST_F(PortIOTcpTest, APeerThatClosesLeavesTheConnectionLost)
{
    ASSERT_TRUE(Open());
    peer->disconnectFromHost();

    ASSERT_TRUE(WaitUntil([&] { return !events.statusChanges.isEmpty(); }));
    EXPECT_EQ(events.statusChanges, QList{kLost});
    EXPECT_EQ(io.TCPState(), DevicePortIO::TCPLost);
    EXPECT_FALSE(io.IsOpen());
    EXPECT_EQ(io.SendBytes("late"), 0);

    io.ClosePort();
    EXPECT_EQ(io.TCPState(), 0);
}

TEST_F(PortIOTcpTest, RefreshingTakesInAClosedConnectionWithoutTheEventLoop)
{
    ASSERT_TRUE(Open());
    peer->abort();
    io.RefreshConnectionState();
    EXPECT_EQ(io.TCPState(), DevicePortIO::TCPLost);
}

TEST_F(PortIOTcpTest, AListenerMayCloseThePortWhenTheConnectionIsLost)
{
    ASSERT_TRUE(Open());
    QObject::connect(&io, &DevicePortIO::StatusChanged, &io, [&] { io.ClosePort(); });
    peer->disconnectFromHost();

    EXPECT_TRUE(WaitUntil([&] { return !events.statusChanges.isEmpty(); }));
    EXPECT_FALSE(io.IsOpen());
    EXPECT_EQ(io.TCPState(), 0);
}

TEST_F(PortIOTcpTest, ClosedPortsAndSilentOrUnknownHostsFailTheOpen)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const SilentListener silent;
    ASSERT_NE(silent.Port(), 0);

    io.SetConnectTimeout(300);
    for (const QString& address :
         {refused, QStringLiteral("127.0.0.1:%1").arg(silent.Port()), QStringLiteral("no-such-printer.invalid:9100")}) {
        EXPECT_EQ(io.OpenPortWithSettings(address, QString()), 0) << address.toStdString();
        EXPECT_FALSE(io.IsOpen());
        EXPECT_EQ(io.TCPState(), 0);
    }
}

TEST_F(PortIOTcpTest, NearMissesOfTheListenersAddressDoNotConnect)
{
    const QString port = QString::number(server.serverPort());
    for (const QString& address : {QStringLiteral("127.0.0.1:%1x").arg(port), QStringLiteral("127.0.0.1:+%1").arg(port),
                                   QStringLiteral("127.0.0.1: %1").arg(port), QStringLiteral("127.0.0.1 :%1").arg(port),
                                   QStringLiteral("127.0.0.1:%1:").arg(port), QStringLiteral(":%1").arg(port)}) {
        EXPECT_EQ(io.OpenPortWithSettings(address, QString()), 0) << address.toStdString();
        EXPECT_FALSE(server.hasPendingConnections()) << address.toStdString();
    }
}

TEST(TcpAddressTest, ReadsAddressAndPort)
{
    const struct {
        const char* text;
        const char* host;
        quint16 port;
    } cases[] = {
        {"192.168.1.50:9100", "192.168.1.50", 9100},
        {"printer-7.example.com:515", "printer-7.example.com", 515},
        {"PRN_01:1", "PRN_01", 1},
        {"[::1]:65535", "::1", 65535},
        {"10.0.0.1:09100", "10.0.0.1", 9100},
    };
    for (const auto& c : cases) {
        const auto address = platform::ParseTcpAddress(QString::fromLatin1(c.text));
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(address->host, QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
}

TEST(TcpAddressTest, RejectsMalformedAddresses)
{
    const char* malformed[] = {
        "",           "192.168.1.50", "192.168.1.50:",  ":9100",           "192.168.1.50:0",
        "host:65536", "host:123456",  "host:9100x",     "host:+9100",      "host:-1",
        "host: 9100", "host :9100",   "host name:9100", "-host:9100",      "host.:9100",
        "::1:9100",   "[::1:9100",    "[1.2.3.4]:9100", "[nonsense]:9100", "COM3:",
        "/dev/ttyS0", "host:0x2384",
    };
    for (const char* text : malformed)
        EXPECT_FALSE(platform::ParseTcpAddress(QString::fromLatin1(text))) << text;
}

} // namespace
