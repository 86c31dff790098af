#include "platform/DevicePortIO.h"
#include "platform/ParallelPortIO.h"

#include "support/PortTestSupport.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::DevicePortIO;
using porttest::WaitUntil;

// A named pipe standing in for the printer node; the test reads what the port writes.
class PrinterPipe {
public:
    explicit PrinterPipe(const QString& path) : m_path(path)
    {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
            m_reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~PrinterPipe() { CloseReader(); }

    PrinterPipe(const PrinterPipe&) = delete;
    PrinterPipe& operator=(const PrinterPipe&) = delete;

    QString Path() const { return m_path; }
    int Reader() const { return m_reader; }

    // Takes in everything written so far, without waiting; false once the
    // writer is gone and all is read.
    bool ReadAvailable() { return porttest::ReadWaiting(m_reader, m_received); }

    QByteArray Received() { return std::exchange(m_received, {}); }

    void CloseReader()
    {
        if (m_reader >= 0)
            ::close(m_reader);
        m_reader = -1;
    }

private:
    QString m_path;
    int m_reader = -1;
    QByteArray m_received;
};

class PortIOParallelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_GE(printer.Reader(), 0);
    }

    QTemporaryDir folder;
    PrinterPipe printer{folder.filePath(QStringLiteral("lp"))};
    DevicePortIO io;
};

TEST_F(PortIOParallelTest, WritesArriveUnchanged)
{
    ASSERT_EQ(io.OpenPort(printer.Path(), QString()), 1);
    const QByteArray bytes = porttest::EveryByteValue();

    EXPECT_EQ(io.SendBytes(bytes), 256);
    EXPECT_EQ(io.SendString("END"), 1);
    printer.ReadAvailable();
    EXPECT_EQ(printer.Received(), bytes + "END");
}

TEST_F(PortIOParallelTest, AnOpenPortHasAHandleButNoStatusOrInputOnAPlainNode)
{
    ASSERT_EQ(io.OpenPort(printer.Path(), QString()), 1);
    const int handle = io.PortHandle();
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(fcntl(handle, F_GETFD) & FD_CLOEXEC);
    EXPECT_EQ(io.ParallelLineState(), 0);
    EXPECT_EQ(io.SerialLineState(), 0);
    io.SetReceiveTimeout(20);
    EXPECT_EQ(io.InputCount(), 0);
    EXPECT_EQ(io.ReceiveString(10), QByteArray());
    EXPECT_EQ(io.LastReceiveCount(), 0);
}

TEST_F(PortIOParallelTest, ABlockLargerThanTheDeviceTakesAtOnceArrivesWhole)
{
    QSocketNotifier readable(printer.Reader(), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &readable, [&] { printer.ReadAvailable(); });
    ASSERT_EQ(io.OpenPort(printer.Path(), QString()), 1);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);

    EXPECT_EQ(io.SendBytes(block), block.size());
    printer.ReadAvailable();
    EXPECT_TRUE(printer.Received() == block);
}

TEST_F(PortIOParallelTest, AWriteThatRunsOutOfTimeReportsWhatWentIn)
{
    ASSERT_EQ(io.OpenPort(printer.Path(), QString()), 1);
    io.SetParallelWriteTimeout(30);
    // Nobody reads while the write runs.
    const int32_t sent = io.SendBytes(QByteArray(4 << 20, 'p'));

    ASSERT_GT(sent, 0);
    EXPECT_LT(sent, 4 << 20);
    printer.ReadAvailable();
    EXPECT_EQ(printer.Received().size(), sent);
}

TEST_F(PortIOParallelTest, AVanishedReaderFailsTheWriteWithoutEndingTheProgram)
{
    ASSERT_EQ(io.OpenPort(printer.Path(), QString()), 1);
    printer.CloseReader();
    EXPECT_EQ(io.SendBytes("lost"), 0);
    EXPECT_EQ(io.SendByte('x'), 0);
}

TEST_F(PortIOParallelTest, OpeningAnotherPortLetsGoOfTheFirst)
{
    ASSERT_EQ(io.OpenPort(printer.Path(), QString()), 1);
    PrinterPipe second(folder.filePath(QStringLiteral("lp2")));
    ASSERT_EQ(io.OpenPort(second.Path(), QString()), 1);
    EXPECT_FALSE(printer.ReadAvailable());

    io.ClosePort();
    EXPECT_FALSE(second.ReadAvailable());
    EXPECT_FALSE(io.IsOpen());
    EXPECT_EQ(io.PortHandle(), -1);
}

TEST_F(PortIOParallelTest, MissingDevicesFailTheOpen)
{
    PrinterPipe unread(folder.filePath(QStringLiteral("unread")));
    unread.CloseReader();
    for (const QString& port : {folder.filePath(QStringLiteral("missing")), unread.Path(), folder.path(),
                                QStringLiteral("LPT99:"), QStringLiteral("COM1:"), QStringLiteral("PRN"), QString()}) {
        EXPECT_EQ(io.OpenPort(port, QString()), 0) << port.toStdString();
        EXPECT_FALSE(io.IsOpen());
    }
}

TEST(ParallelStatusTest, StatusRegisterBecomesLineStateBits)
{
    const uint8_t ready = LP_PBUSY | LP_PSELECD | LP_PERRORP;
    const struct {
        uint8_t status;
        int32_t bits;
    } cases[] = {
        {ready, 0},
        {ready | LP_PACK, 0},
        {ready & ~LP_PBUSY, DevicePortIO::ParallelBusy},
        {ready & ~LP_PERRORP, DevicePortIO::ParallelBusy},
        {ready & ~LP_PSELECD, DevicePortIO::ParallelOffline},
        {ready | LP_POUTPA, DevicePortIO::ParallelNoPaper},
        {LP_POUTPA | LP_PERRORP,
         DevicePortIO::ParallelNoPaper | DevicePortIO::ParallelOffline | DevicePortIO::ParallelBusy},
        {0, DevicePortIO::ParallelOffline | DevicePortIO::ParallelBusy},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ParallelStatusBits(c.status), c.bits) << int(c.status);
}

} // namespace
