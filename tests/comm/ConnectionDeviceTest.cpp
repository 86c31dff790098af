// The connection object on real ports: a pseudo-terminal for serial, a
// listener on loopback for TCP/IP.

#include "support/ConnectionFixture.h"

#include "platform/DevicePortIO.h"
#include "support/PseudoTerminal.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray EveryByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}
} // namespace

using ConnectionFixtureTest = ConnectionFixture;

class ConnectionSerialTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_FALSE(terminal.SlavePath().isEmpty()) << "no pseudo-terminal";
    }
    porttest::PseudoTerminal terminal;
};

TEST_F(ConnectionSerialTest, OpensWithTheSettingsWritesAndReadsByteExact)
{
    connection->CommSettings->BaudRate = 19200;
    connection->CommSettings->StopBits = 2.0f;
    connection->CommSettings->Handshaking = QStringLiteral("None");
    UsePort(terminal.SlavePath(), true);
    statusChanges = 0;
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceSerial);
    EXPECT_GE(statusChanges, 1);
    EXPECT_GE(connection->GetPortHandle(), 0);
    EXPECT_EQ(connection->CurrentBlockSize(), 512);
    EXPECT_EQ(connection->GetCurrentReadTimeout(), 2500);

    const termios attributes = terminal.Attributes();
    EXPECT_EQ(cfgetospeed(&attributes), speed_t(B19200));
    EXPECT_TRUE(attributes.c_cflag & CSTOPB);
    EXPECT_FALSE(attributes.c_cflag & CRTSCTS);

    const QByteArray block = EveryByte();
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 0);
    EXPECT_EQ(terminal.Read(block.size()), block);
    EXPECT_EQ(connection->BytesWritten, 256);

    QByteArray posted;
    QObject::connect(connection.get(), &clsCommuncation::DataPost,
                     [&](const QByteArray& data, int32_t length, const QString&) { posted += data.left(length); });
    terminal.Write("\x06status");
    EXPECT_TRUE(WaitFor([&] { return posted.size() >= 7; }));
    EXPECT_EQ(posted, QByteArray("\x06status")) << "what the printer sends unasked reaches the owner";
}

TEST_F(ConnectionSerialTest, PortsLeftClosedOpenForEachBlockAndCloseAfterIt)
{
    UsePort(terminal.SlavePath(), false);
    EXPECT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenNotTried);
    EXPECT_EQ(connection->WriteDataByt("one", 3, true, false), 0);
    EXPECT_FALSE(connection->bolPortIsOpen);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceNone);
    EXPECT_EQ(connection->WriteDataByt("two", 3, true, false), 0);
    EXPECT_EQ(terminal.Read(6), QByteArray("onetwo"));

    connection->CommSettings->LeavePortsOpen = true;
    EXPECT_EQ(connection->WriteDataByt("three", 5, true, false), 0);
    EXPECT_TRUE(connection->bolPortIsOpen);
    EXPECT_EQ(terminal.Read(5), QByteArray("three"));
}

TEST_F(ConnectionSerialTest, DeviceThatVanishesGivesTheWriteFailureInsteadOfAHang)
{
    UsePort(terminal.SlavePath(), true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    terminal.CloseMaster();
    answers = {platform::vbCancel};
    EXPECT_EQ(connection->WriteDataByt(QByteArray(64, 'x'), 64, false, false), 1);
    EXPECT_TRUE(connection->CancelPrint());
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.at(0).text.startsWith(QStringLiteral("The system failed to write data")))
        << qPrintable(asked.at(0).text);
}

TEST_F(ConnectionSerialTest, CancelEndsTheWaitForAStalledDeviceAtOnce)
{
    connection->CommSettings->Handshaking = QStringLiteral("None");
    connection->CommSettings->SerialWriteTimeoutBase = 600000;
    UsePort(terminal.SlavePath(), true);
    // Nobody reads the far end: the line fills and the device stalls.
    const QByteArray block(4 << 20, 'x');
    QTimer::singleShot(100, [&] { connection->RequestCancelPrint(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 1);
    EXPECT_LT(clock.elapsed(), 60000) << "the cancel did not end the wait";
    EXPECT_TRUE(asked.isEmpty()) << "a cancel asks nothing";
    EXPECT_EQ(connection->BytesWritten, 0);
}

TEST_F(ConnectionFixtureTest, UnknownSerialPortShowsTheOpenFailure)
{
    UsePort(QStringLiteral("COM99: (none)"), true);
    EXPECT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenFailed);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.at(0).text.startsWith(QStringLiteral("The transmitting port failed to open. COM99: ")))
        << qPrintable(asked.at(0).text);
    EXPECT_TRUE(asked.at(0).text.endsWith(
        QStringLiteral(". You may need to select a different port in the Options dialog window.")));
    EXPECT_TRUE(connection->CancelPrint());
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceNone);
}

class ConnectionTcpTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this] { received += peer->readAll(); });
        });
    }
    QString PortString() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray received;
};

TEST_F(ConnectionTcpTest, OpensWritesAndReadsOverTheNetwork)
{
    UsePort(PortString(), true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceTCPIP);
    EXPECT_EQ(connection->TCP_IP_Port(), QString::number(server.serverPort()));
    EXPECT_EQ(connection->GetPortHandle(), -1);

    const QByteArray block = EveryByte().repeated(40);
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 0);
    EXPECT_TRUE(WaitFor([&] { return received.size() >= block.size(); }));
    EXPECT_EQ(received, block);
    EXPECT_TRUE(connection->TCPStatus() & platform::DevicePortIO::TCPReady);

    ASSERT_NE(peer, nullptr);
    connection->CommSettings->PollEnabled = false;
    peer->write("reply");
    EXPECT_TRUE(WaitFor([&] { return connection->PortIO().InputCount() >= 5; }));
    QByteArray reply;
    int32_t read = 0;
    EXPECT_EQ(connection->ReadBytes(reply, 5, read), 5);
    EXPECT_EQ(reply, QByteArray("reply"));
}

TEST_F(ConnectionTcpTest, RefusedAndMalformedAddressesFailWithTheOpenMessage)
{
    const quint16 port = server.serverPort();
    server.close();
    for (const QString& address : {QStringLiteral("TCP/IP:127.0.0.1:%1").arg(port), QStringLiteral("TCP/IP:127.0.0.1"),
                                   QStringLiteral("TCP/IP:127.0.0.1:70000"), QStringLiteral("TCP/IP::9100")}) {
        asked.clear();
        connection->ResetCancelPrint();
        UsePort(address, true);
        EXPECT_EQ(connection->WriteDataByt("x", 1, false, true), 1) << qPrintable(address);
        ASSERT_EQ(asked.size(), 1) << qPrintable(address);
        EXPECT_TRUE(asked.at(0).text.startsWith(QStringLiteral("The transmitting port failed to open.")));
        EXPECT_TRUE(connection->CancelPrint());
    }
}

// A port chosen after one that failed to open starts afresh: the failure's
// Cancel does not end the next connect at once (which told a listening
// printer "timed out"). A Cancel set while work owns the connection stays.
TEST_F(ConnectionTcpTest, AChoiceAfterAFailedOneOpensAndKeepsOnlyTheRunningWorksCancel)
{
    QTcpServer deaf;
    ASSERT_TRUE(deaf.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(deaf.serverPort());
    deaf.close();
    connection->CommSettings->LeavePortsOpen = true;
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        asked.clear();
        connection->CommSettings->TransmitPort = refused;
        connection->ChangePortName(refused);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.at(0).text.contains(QStringLiteral("refused"))) << asked.at(0).text.toStdString();
        EXPECT_TRUE(connection->CancelPrint());

        asked.clear();
        connection->CommSettings->TransmitPort = PortString();
        connection->ChangePortName(PortString());
        EXPECT_TRUE(connection->bolPortIsOpen);
        EXPECT_TRUE(asked.isEmpty()) << asked.value(0).text.toStdString();
        EXPECT_FALSE(connection->CancelPrint());
    }

    const ConnectionOwnership::Claim work(connection->Ownership(), QStringLiteral("A job is running."));
    connection->RequestCancelPrint();
    connection->ChangePortName(PortString());
    EXPECT_TRUE(connection->CancelPrint()) << "the running work's Cancel stays until its end";
}

namespace {
QByteArray Pattern(int size)
{
    QByteArray block;
    block.reserve(size);
    for (int i = 0; i < size; ++i)
        block.append(char((i * 7 + i / 256) & 0xFF));
    return block;
}
} // namespace

TEST_F(ConnectionSerialTest, ALargeBlockArrivesByteExactAndCancelStopsTheNextBlock)
{
    connection->CommSettings->Handshaking = QStringLiteral("None");
    UsePort(terminal.SlavePath(), true);
    // Many times the terminal's buffer, few enough for a pseudo-terminal's pace.
    const QByteArray block = Pattern(1 << 18);
    // The far end drains the line as a printer would, and cancels once it holds a part of the block.
    qsizetype cancelAfter = block.size() + 1;
    QTimer drain;
    QObject::connect(&drain, &QTimer::timeout, [&] {
        if (terminal.ReadAvailable().size() >= cancelAfter)
            connection->RequestCancelPrint();
    });
    drain.start(0);
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 0);
    EXPECT_TRUE(terminal.Read(block.size()) == block);
    EXPECT_EQ(connection->BytesWritten, block.size());

    // A script that cuts its output into blocks stops at the next block after a cancel.
    const int32_t blockSize = connection->CurrentBlockSize();
    cancelAfter = block.size() / 4;
    qsizetype offset = 0;
    while (offset < block.size() && !connection->CancelPrint()) {
        (void)connection->WriteDataByt(block.mid(offset, blockSize), blockSize, false, false);
        offset += blockSize;
    }
    EXPECT_TRUE(connection->CancelPrint());
    EXPECT_LT(offset, block.size());
    drain.stop();
    // The cancel may cut the block it finds short, and nothing after it goes.
    const QByteArray sent = terminal.ReadAvailable();
    EXPECT_GE(sent.size(), offset - blockSize);
    EXPECT_TRUE(block.left(offset).startsWith(sent)) << "nothing after the cancelled block";
}

TEST_F(ConnectionTcpTest, AMegabyteArrivesAndAPeerLostInsideABlockStopsTheWriteWithoutSendingAgain)
{
    UsePort(PortString(), true);
    const QByteArray block = Pattern(1 << 20);
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 0);
    EXPECT_TRUE(WaitFor([&] { return received.size() >= block.size(); }));
    EXPECT_EQ(received.size(), block.size());
    EXPECT_TRUE(received == block);

    // The printer takes a little of a block too big for the socket buffers and drops the connection.
    const QByteArray large = block.repeated(16);
    received.clear();
    QObject::disconnect(&server, nullptr, nullptr, nullptr);
    QByteArray firstConnection;
    QByteArray secondConnection;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead,
                         [socket, &secondConnection] { secondConnection += socket->readAll(); });
    });
    QObject::disconnect(peer, nullptr, nullptr, nullptr);
    QObject::connect(peer, &QTcpSocket::readyRead, [&] {
        firstConnection += peer->readAll();
        if (firstConnection.size() >= 65536)
            peer->abort();
    });
    answers = {platform::vbRetry};
    EXPECT_EQ(connection->WriteDataByt(large, int32_t(large.size()), false, false), 1);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.at(0).text.startsWith(QStringLiteral("The system failed to write data")))
        << qPrintable(asked.at(0).text);
    EXPECT_TRUE(connection->CancelPrint());
    EXPECT_TRUE(large.startsWith(firstConnection));
    EXPECT_FALSE(connection->bolPortIsOpen) << "the next write connects again, none is made only to be reset";
    EXPECT_TRUE(secondConnection.isEmpty()) << "nothing of the block goes out again";
}
