#include "platform/DevicePortIO.h"
#include "platform/SerialPortIO.h"

#include "support/PortTestSupport.h"
#include "support/PseudoTerminal.h"
#include "support/QtPrinters.h"

#include <QSerialPort>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using platform::DevicePortIO;
using porttest::EveryByteValue;
using porttest::PseudoTerminal;
using porttest::RaisedEvents;
using porttest::WaitUntil;

class PortIOSerialTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(terminal.SlavePath().isEmpty()) << "no pseudo-terminal"; }

    ::testing::AssertionResult Open()
    {
        if (io.OpenPortWithSettings(terminal.SlavePath(), QStringLiteral("baud=9600 parity=N data=8 stop=1")) == 0)
            return ::testing::AssertionFailure() << "cannot open " << terminal.SlavePath().toStdString();
        return ::testing::AssertionSuccess();
    }

    // The far end writes once the test is waiting; a timer left over from a
    // failed test dies with the fixture.
    void WriteLater(int milliseconds, const QByteArray& bytes)
    {
        QTimer::singleShot(milliseconds, &io, [this, bytes] { terminal.Write(bytes); });
    }

    PseudoTerminal terminal;
    DevicePortIO io;
    RaisedEvents events{io};
};

TEST_F(PortIOSerialTest, OpensTheDeviceWithItsSettings)
{
    // A pseudo-terminal keeps eight data bits and no parity whatever it is
    // told; speed, stop bits and the odd/mark choice reach it.
    const struct {
        const char* settings;
        speed_t speed;
        bool twoStopBits;
        bool odd;
        bool markOrSpace;
    } cases[] = {
        {"baud=9600 parity=N data=8 stop=1", B9600, false, false, false},
        {"baud=19200 parity=E data=7 stop=2", B19200, true, false, false},
        {"baud=115200 parity=O data=8 stop=1", B115200, false, true, false},
        {"baud=1200 parity=M data=7 stop=1.5", B1200, true, true, true},
        {"BAUD=38400 PARITY=s DATA=8 STOP=1", B38400, false, false, true},
    };
    for (const auto& c : cases) {
        ASSERT_NE(io.OpenPortWithSettings(terminal.SlavePath(), QString::fromLatin1(c.settings)), 0) << c.settings;
        const termios attributes = terminal.Attributes();
        EXPECT_EQ(cfgetospeed(&attributes), c.speed) << c.settings;
        EXPECT_EQ(bool(attributes.c_cflag & CSTOPB), c.twoStopBits) << c.settings;
        EXPECT_EQ(bool(attributes.c_cflag & PARODD), c.odd) << c.settings;
        EXPECT_EQ(bool(attributes.c_cflag & CMSPAR), c.markOrSpace) << c.settings;
        io.ClosePort();
    }
}

TEST_F(PortIOSerialTest, HandshakingReachesTheOpenPortAndTheNextOpen)
{
    ASSERT_TRUE(Open());
    io.SetHandshaking(DevicePortIO::HandshakeHardware);
    EXPECT_TRUE(terminal.Attributes().c_cflag & CRTSCTS);
    io.SetHandshaking(DevicePortIO::HandshakeXonXoff);
    EXPECT_FALSE(terminal.Attributes().c_cflag & CRTSCTS);
    EXPECT_EQ(terminal.Attributes().c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));

    io.ClosePort();
    ASSERT_TRUE(Open());
    EXPECT_EQ(terminal.Attributes().c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    io.SetHandshaking(DevicePortIO::HandshakeNone);
    EXPECT_FALSE(terminal.Attributes().c_cflag & CRTSCTS);
    EXPECT_EQ(terminal.Attributes().c_iflag & (IXON | IXOFF), tcflag_t(0));
}

TEST_F(PortIOSerialTest, BytesTravelUnchangedBothWays)
{
    ASSERT_TRUE(Open());
    const QByteArray bytes = EveryByteValue();

    EXPECT_EQ(io.SendBytes(bytes), 256);
    EXPECT_EQ(terminal.Read(256), bytes);

    terminal.Write(bytes);
    ASSERT_TRUE(WaitUntil([&] { return io.InputCount() == 256 && events.dataArrivals > 0; }));
    EXPECT_EQ(io.ReceiveString(1000), bytes);
    EXPECT_EQ(io.LastReceiveCount(), 256);
}

TEST_F(PortIOSerialTest, SmallSendsReportWhetherEverythingWent)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(io.SendString("~HS"), 1);
    EXPECT_EQ(io.SendByte(0x1B), 1);
    EXPECT_EQ(terminal.Read(4), QByteArray("~HS\x1B"));
}

TEST_F(PortIOSerialTest, ReceivesWaitForTheFirstByteAndTakeNoMoreThanAsked)
{
    ASSERT_TRUE(Open());
    io.SetReceiveTimeout(5000);
    WriteLater(20, "OK\r\nrest");
    EXPECT_EQ(io.ReceiveByte(), 'O');
    EXPECT_EQ(io.LastReceiveCount(), 1);
    ASSERT_TRUE(WaitUntil([&] { return io.InputCount() == 7; }));
    EXPECT_EQ(io.ReceiveString(3), "K\r\n");
    EXPECT_EQ(io.ReceiveString(100), "rest");

    io.SetReceiveTimeout(30);
    EXPECT_EQ(io.ReceiveString(10), QByteArray());
    EXPECT_EQ(io.LastReceiveCount(), 0);
    EXPECT_EQ(io.ReceiveByte(), 0);
    EXPECT_EQ(io.LastReceiveCount(), 0);
}

TEST_F(PortIOSerialTest, BetweenBytesLimitCollectsALaterArrival)
{
    ASSERT_TRUE(Open());
    io.SetReceiveTimeouts(5000, 5000);
    terminal.Write("first ");
    WriteLater(30, "second");
    EXPECT_EQ(io.ReceiveString(12), "first second");
}

TEST_F(PortIOSerialTest, ReceiveUntilStopsAfterTheEndTextEvenWhenItArrivesInPieces)
{
    ASSERT_TRUE(Open());
    terminal.Write("HTTP/1.0 200 OK\r\n\r");
    WriteLater(30, "\n<body>");

    EXPECT_EQ(io.ReceiveUntil("\r\n\r\n", 5000, 1000), "HTTP/1.0 200 OK\r\n\r\n");
    EXPECT_EQ(io.LastReceiveCount(), 19);
    ASSERT_TRUE(WaitUntil([&] { return io.InputCount() == 6; }));
    EXPECT_EQ(io.ReceiveString(100), "<body>");
}

TEST_F(PortIOSerialTest, ReceiveUntilGivesWhatCameWhenTheEndTextDoesNot)
{
    ASSERT_TRUE(Open());
    terminal.Write("0123456789");
    EXPECT_EQ(io.ReceiveUntil("\r\n", 5000, 4), "0123");
    EXPECT_EQ(io.ReceiveUntil("\r\n", 30, 100), "456789");
    EXPECT_EQ(io.LastReceiveCount(), 6);
}

TEST_F(PortIOSerialTest, ALineWithoutModemSignalsReadsNoClearToSendAndStaysOpen)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(io.SerialLineState(), 0);
    EXPECT_FALSE(io.SetDataTerminalReady(true));
    EXPECT_EQ(io.ParallelLineState(), 0);
    EXPECT_EQ(io.TCPState(), 0);
    EXPECT_TRUE(io.IsOpen());
    EXPECT_EQ(io.SendBytes("still"), 5);
    EXPECT_TRUE(events.statusChanges.isEmpty());
}

TEST_F(PortIOSerialTest, HandleIsCloseOnExecAndGoesWithThePort)
{
    ASSERT_TRUE(Open());
    const int handle = io.PortHandle();
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(fcntl(handle, F_GETFD) & FD_CLOEXEC);
    io.ReleasePort();
    EXPECT_EQ(io.PortHandle(), -1);
    EXPECT_FALSE(io.IsOpen());
}

TEST_F(PortIOSerialTest, AVanishedDeviceClosesThePortAndSaysSo)
{
    ASSERT_TRUE(Open());
    terminal.CloseMaster();

    ASSERT_TRUE(WaitUntil([&] { return !events.statusChanges.isEmpty(); }));
    EXPECT_EQ(events.statusChanges.front(), std::make_pair(int32_t(DevicePortIO::StatusSerial), 0));
    EXPECT_FALSE(io.IsOpen());
    EXPECT_EQ(io.SendBytes("lost"), 0);
    EXPECT_EQ(io.ReceiveString(10), QByteArray());
    EXPECT_EQ(io.LastReceiveCount(), 0);
}

TEST_F(PortIOSerialTest, AListenerMayCloseThePortWhenItVanishes)
{
    ASSERT_TRUE(Open());
    QObject::connect(&io, &DevicePortIO::StatusChanged, &io, [&] { io.ClosePort(); });
    terminal.CloseMaster();

    EXPECT_TRUE(WaitUntil([&] { return !events.statusChanges.isEmpty(); }));
    EXPECT_EQ(io.PortHandle(), -1);
    const PseudoTerminal another;
    EXPECT_NE(io.OpenPortWithSettings(another.SlavePath(), QString()), 0);
}

TEST_F(PortIOSerialTest, AWriteThatRunsOutOfTimeCountsWhatTheDriverTook)
{
    ASSERT_TRUE(Open());
    DevicePortIO::SerialTimeouts timeouts;
    timeouts.writeConstant = 50;
    io.SetSerialTimeouts(timeouts);
    // The far end reads nothing while the write runs, so the line fills up.
    const QByteArray block(1 << 22, 'x');
    const int32_t sent = io.SendBytes(block);

    ASSERT_GT(sent, 0);
    EXPECT_LT(sent, block.size());
    EXPECT_EQ(terminal.Read(sent).size(), sent);
    EXPECT_EQ(terminal.ReadAvailable().size(), 0);
}

TEST_F(PortIOSerialTest, UnknownPortsAndMalformedSettingsFailTheOpen)
{
    const QString slave = terminal.SlavePath();
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("COM99:"), QStringLiteral("baud=9600 parity=N data=8 stop=1")},
        {QStringLiteral("/dev/no-such-serial-port"), QString()},
        {slave, QStringLiteral("baud=9600 parity=X data=8 stop=1")},
        {slave, QStringLiteral("baud=fast")},
    };
    for (const auto& [port, settings] : cases) {
        EXPECT_EQ(io.OpenPortWithSettings(port, settings), 0) << port.toStdString() << " " << settings.toStdString();
        EXPECT_FALSE(io.IsOpen());
    }
}

TEST(SerialSettingsTest, ReadsTheSettingsText)
{
    const auto parsed = platform::ParseSerialSettings(QStringLiteral("  stop=1.5   baud=57600 data=7 parity=e "));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->baudRate, 57600);
    EXPECT_EQ(parsed->parity, QSerialPort::EvenParity);
    EXPECT_EQ(parsed->dataBits, QSerialPort::Data7);
    EXPECT_EQ(parsed->stopBits, QSerialPort::OneAndHalfStop);

    const auto defaults = platform::ParseSerialSettings(QString());
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->baudRate, 9600);
    EXPECT_EQ(defaults->parity, QSerialPort::NoParity);
    EXPECT_EQ(defaults->dataBits, QSerialPort::Data8);
    EXPECT_EQ(defaults->stopBits, QSerialPort::OneStop);
}

TEST(SerialSettingsTest, RejectsWhatItDoesNotUnderstand)
{
    const char* malformed[] = {
        "baud=0", "baud=-9600", "baud=9600.5", "baud=",    "=9600",      "baud 9600",  "parity=None", "parity=",
        "data=4", "data=9",     "stop=3",      "stop=1.0", "speed=9600", "baud=9600,", "baud==9600",  "9600,n,8,1",
    };
    for (const char* text : malformed)
        EXPECT_FALSE(platform::ParseSerialSettings(QString::fromLatin1(text))) << text;
}

} // namespace
