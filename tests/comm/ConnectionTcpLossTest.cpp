// The TCP/IP write path against a printer that stalls, resets or closes: only
// bytes the printer's side acknowledged count, and nothing is sent twice.

#include "LoopbackPrinter.h"
#include "support/ConnectionFixture.h"

#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class Panel : public clsMainWindowServices {
public:
    void AddText(const QString& text, const QString&, int16_t, bool, bool, bool, int32_t, int16_t, bool) override
    {
        lines.append(text);
    }
    void RefreshComStatus() override {}
    bool QueryUnload() override { return true; }
    void EmergencyExit() override {}
    QStringList lines;
};

QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

qsizetype TotalReceived(const QList<QByteArray>& connections)
{
    qsizetype total = 0;
    for (const QByteArray& bytes : connections)
        total += bytes.size();
    return total;
}

const QString kWriteFailed = QStringLiteral("The system failed to write data");

} // namespace

class ConnectionTcpLossTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        Globals()->objMainWindow = &panel;
        connection->CommSettings->TCPWriteTimeout = 300;
        connection->CommSettings->PollEnabled = false;
    }
    void TearDown() override
    {
        Globals()->objMainWindow = nullptr;
        ConnectionFixture::TearDown();
    }
    void UsePrinter(const LoopbackPrinter& printer, bool leaveOpen)
    {
        ASSERT_NE(printer.Port(), 0) << "no loopback listener";
        UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port()), leaveOpen);
    }
    // Writes the data in blocks as a script run does, until one fails; answers the failed block's index.
    qsizetype Run(const QByteArray& data, qsizetype blockSize)
    {
        for (qsizetype offset = 0; offset < data.size(); offset += blockSize) {
            const QByteArray block = data.mid(offset, blockSize);
            if (connection->WriteDataByt(block, int32_t(block.size()), false, false) != 0)
                return offset / blockSize;
        }
        return -1;
    }

    Panel panel;
};

TEST_F(ConnectionTcpLossTest, AStalledPrinterIsAWriteFailureAndNothingCountsAsWritten)
{
    LoopbackPrinter printer({LoopbackPrinter::Ending::Stall, 1024, 0, 0});
    // Nothing moves once the printer stalls, so any time limit ends the write.
    connection->CommSettings->TCPWriteTimeout = 50;
    UsePrinter(printer, true);
    const QByteArray block = Pattern(16 << 20);
    answers = {platform::vbCancel};
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.at(0).text.startsWith(kWriteFailed)) << qPrintable(asked.at(0).text);
    EXPECT_TRUE(connection->CancelPrint);
    EXPECT_EQ(connection->BytesWritten, 0);
    EXPECT_EQ(printer.Connections().value(0), block.left(1024));
}

// TCP cannot tell what a reset printer received, so the run stops instead of sending again.
TEST_F(ConnectionTcpLossTest, AResetInsideABlockOnABoundaryOrInTheLastBlockStopsTheRun)
{
    const struct {
        const char* where;
        qsizetype size;
        qsizetype blockSize;
        int64_t resetAfter;
        qsizetype failedBlock;
    } cases[] = {
        {"inside a block", 8 << 20, 8 << 20, 100000, 0},
        {"in the last block", 4 << 20, 1 << 20, (3 << 20) + 1000, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        for (const bool leaveOpen : {true, false}) {
            SCOPED_TRACE(leaveOpen ? "ports left open" : "ports closed after each block");
            LoopbackPrinter printer({LoopbackPrinter::Ending::Reset, c.resetAfter, 0, 0});
            UsePrinter(printer, leaveOpen);
            connection->ResetCancelPrint();
            connection->BytesWritten = 0;
            asked.clear();
            panel.lines.clear();
            answers = {platform::vbRetry};
            const QByteArray data = Pattern(c.size);
            EXPECT_EQ(Run(data, c.blockSize), c.failedBlock);
            EXPECT_TRUE(connection->CancelPrint);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked.at(0).text.startsWith(kWriteFailed));
            EXPECT_EQ(connection->BytesWritten, c.failedBlock * c.blockSize);
            EXPECT_TRUE(printer.Connections().join() == data.left(c.resetAfter)) << "nothing sent twice";
            EXPECT_EQ(TotalReceived(printer.Connections()), c.resetAfter) << "nothing sent again";
            if (leaveOpen) {
                EXPECT_TRUE(panel.lines.contains(QStringLiteral("The connection to the device was restored.")))
                    << qPrintable(panel.lines.join(u'|'));
            }
            connection->ClosePorts(true);
        }
    }
}

TEST_F(ConnectionTcpLossTest, OnABlockBoundaryAResetStopsTheRunAndAnOrderlyCloseIsReconnectedSilently)
{
    const qsizetype blockSize = 64 * 1024;
    const QByteArray data = Pattern(2 * blockSize);
    for (const auto ending : {LoopbackPrinter::Ending::Reset, LoopbackPrinter::Ending::Close}) {
        const bool reset = ending == LoopbackPrinter::Ending::Reset;
        SCOPED_TRACE(reset ? "reset" : "orderly close");
        // The printer takes the first block whole and goes a moment later.
        LoopbackPrinter printer({ending, blockSize, 0, 200});
        UsePrinter(printer, true);
        connection->ResetCancelPrint();
        asked.clear();
        panel.lines.clear();
        answers = {platform::vbCancel};
        ASSERT_EQ(connection->WriteDataByt(data.left(blockSize), int32_t(blockSize), false, false), 0);
        if (!reset) {
            ASSERT_TRUE(WaitFor([&] { return connection->TCPStatus() & platform::PortIOInterface::TCPLost; }));
        }
        const int32_t result = connection->WriteDataByt(data.mid(blockSize), int32_t(blockSize), false, false);
        if (reset) {
            EXPECT_EQ(result, 1);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked.at(0).text.startsWith(kWriteFailed));
            EXPECT_TRUE(connection->CancelPrint);
            EXPECT_EQ(connection->BytesWritten, blockSize);
            EXPECT_TRUE(printer.Connections().join() == data.left(blockSize)) << "the second block was not sent again";
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_TRUE(
                panel.lines.contains(QStringLiteral("The connection to the device was lost. Attempting reconnect...")));
            EXPECT_TRUE(WaitFor([&] { return TotalReceived(printer.Connections()) == data.size(); }));
            EXPECT_TRUE(printer.Connections().join() == data);
        }
        connection->ClosePorts(true);
    }
}

TEST_F(ConnectionTcpLossTest, ClosingAfterTheBlockDeliversEverythingToASlowPrinter)
{
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 64 * 1024, 0});
    UsePrinter(printer, false);
    connection->CommSettings->TCPWriteTimeout = 20000;
    const QByteArray block = Pattern(1 << 20);
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 0);
    EXPECT_EQ(connection->BytesWritten, block.size());
    EXPECT_TRUE(WaitFor([&] { return TotalReceived(printer.Connections()) >= block.size(); }));
    EXPECT_TRUE(printer.Connections().value(0) == block);
}

TEST_F(ConnectionTcpLossTest, CancelEndsAWriteToASlowPrinterAtOnce)
{
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 1024, 0});
    UsePrinter(printer, true);
    connection->CommSettings->TCPWriteTimeout = 60000;
    const QByteArray block = Pattern(16 << 20);
    QTimer::singleShot(100, [&] { connection->CancelPrint = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 1);
    EXPECT_LT(clock.elapsed(), 30000) << "the cancel did not end the wait";
    EXPECT_TRUE(asked.isEmpty()) << "a cancel asks nothing";
    EXPECT_EQ(connection->BytesWritten, 0);
}
