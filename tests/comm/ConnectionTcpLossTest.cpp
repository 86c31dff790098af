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
    // Writes the data in blocks as a script run does, until one fails, and
    // waits for the printer to take the rest: answers the failed block's
    // index, the number of blocks when the wait at the end failed, -1 when
    // everything was delivered.
    qsizetype Run(const QByteArray& data, qsizetype blockSize)
    {
        connection->Busy();
        qsizetype failed = -1;
        for (qsizetype offset = 0; offset < data.size() && failed < 0; offset += blockSize) {
            const QByteArray block = data.mid(offset, blockSize);
            if (connection->WriteDataByt(block, int32_t(block.size()), false, false) != 0)
                failed = offset / blockSize;
        }
        if (failed < 0 && connection->WaitForDelivery() != 0)
            failed = (data.size() + blockSize - 1) / blockSize;
        connection->Idle();
        return failed;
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

// TCP cannot tell what a reset printer received, so the run stops instead of
// sending again; a printer that stops taking bytes stops it too. Where the
// port stays open a block goes without waiting for the printer, so the run
// may stop at a later block or at its end, but only the blocks the printer
// took whole count.
TEST_F(ConnectionTcpLossTest, AResetOrAStallStopsTheRunAndOnlyTheBlocksThePrinterTookCount)
{
    const struct {
        const char* where;
        LoopbackPrinter::Ending ending;
        qsizetype size;
        qsizetype blockSize;
        int64_t endAfter;
        qsizetype deliveredBlocks;
    } cases[] = {
        {"a reset inside a block", LoopbackPrinter::Ending::Reset, 8 << 20, 8 << 20, 100000, 0},
        {"a reset in the last block", LoopbackPrinter::Ending::Reset, 4 << 20, 1 << 20, (3 << 20) + 1000, 3},
        {"a stall on a block boundary", LoopbackPrinter::Ending::Stall, 4 << 16, 1 << 16, 2 << 16, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        for (const bool leaveOpen : {true, false}) {
            SCOPED_TRACE(leaveOpen ? "ports left open" : "ports closed after each block");
            LoopbackPrinter printer({c.ending, c.endAfter, 0, 0});
            UsePrinter(printer, leaveOpen);
            connection->ResetCancelPrint();
            connection->BytesWritten = 0;
            asked.clear();
            panel.lines.clear();
            answers = {platform::vbRetry};
            const QByteArray data = Pattern(c.size);
            const qsizetype stopped = Run(data, c.blockSize);
            if (leaveOpen)
                EXPECT_GE(stopped, c.deliveredBlocks);
            else
                EXPECT_EQ(stopped, c.deliveredBlocks);
            EXPECT_TRUE(connection->CancelPrint);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked.at(0).text.startsWith(kWriteFailed));
            EXPECT_EQ(connection->BytesWritten, c.deliveredBlocks * c.blockSize);
            EXPECT_TRUE(printer.Connections().join() == data.left(c.endAfter)) << "nothing sent twice";
            EXPECT_EQ(TotalReceived(printer.Connections()), c.endAfter) << "nothing sent again";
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

TEST_F(ConnectionTcpLossTest, ARunToASlowPrinterSucceedsOnceItHasEveryBlock)
{
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 4096, 0});
    UsePrinter(printer, true);
    connection->CommSettings->TCPWriteTimeout = 20000;
    const qsizetype blockSize = 16 * 1024;
    const QByteArray data = Pattern(64 * blockSize);
    EXPECT_EQ(Run(data, blockSize), -1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(connection->BytesWritten, data.size());
    EXPECT_TRUE(WaitFor([&] { return TotalReceived(printer.Connections()) >= data.size(); }));
    EXPECT_TRUE(printer.Connections().value(0) == data);
}

TEST_F(ConnectionTcpLossTest, CancelEndsAWriteToASlowPrinterAtOnce)
{
    for (const bool inRun : {false, true}) {
        SCOPED_TRACE(inRun ? "in a run" : "a single block");
        LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 1024, 0});
        UsePrinter(printer, true);
        connection->ResetCancelPrint();
        connection->BytesWritten = 0;
        connection->CommSettings->TCPWriteTimeout = 60000;
        const QByteArray block = Pattern(16 << 20);
        QTimer::singleShot(100, [&] { connection->CancelPrint = true; });
        QElapsedTimer clock;
        clock.start();
        if (inRun)
            EXPECT_GE(Run(block, 1 << 20), 0);
        else
            EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 1);
        EXPECT_LT(clock.elapsed(), 30000) << "the cancel did not end the wait";
        EXPECT_TRUE(asked.isEmpty()) << "a cancel asks nothing";
        EXPECT_EQ(connection->BytesWritten, 0);
        connection->ClosePorts(true);
    }
}
