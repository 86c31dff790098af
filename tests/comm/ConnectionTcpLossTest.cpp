// The TCP/IP write path against a printer that stalls, resets or closes: only
// bytes the printer's side acknowledged count, and nothing is sent twice.

#include "LoopbackPrinter.h"
#include "support/ConnectionFixture.h"
#include "support/RecordingPanel.h"

#include "core/clsGlobalObjects.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

namespace {

QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

const QString kWriteFailed = QStringLiteral("The system failed to write data");

// The write time limit of these checks: a loaded machine can hold the
// printer's thread back for some hundreds of milliseconds, which a shorter
// limit would take for a stall. The slowly reading printers read for several
// times this long in all.
constexpr int kTimeLimitMs = 1000;

} // namespace

class ConnectionTcpLossTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        Globals()->objMainWindow = &panel;
        connection->CommSettings->TCPWriteTimeout = kTimeLimitMs;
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

    RecordingPanel panel;
};

TEST_F(ConnectionTcpLossTest, AStalledPrinterIsAWriteFailureAndNothingCountsAsWritten)
{
    LoopbackPrinter printer({LoopbackPrinter::Ending::Stall, 1024, 0, 0});
    // Nothing moves once the printer stalls, so any time limit ends the write.
    UsePrinter(printer, true);
    const QByteArray block = Pattern(16 << 20);
    answers = {platform::vbCancel};
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.at(0).text.startsWith(kWriteFailed)) << qPrintable(asked.at(0).text);
    EXPECT_TRUE(connection->CancelPrint());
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
        // After a reset even Retry cannot send again; a stall ends on Cancel.
        int answer;
    } cases[] = {
        {"a reset inside a block", LoopbackPrinter::Ending::Reset, 8 << 20, 8 << 20, 100000, 0, platform::vbRetry},
        {"a reset in the last block", LoopbackPrinter::Ending::Reset, 4 << 20, 1 << 20, (3 << 20) + 1000, 3,
         platform::vbRetry},
        {"a stall on a block boundary", LoopbackPrinter::Ending::Stall, 4 << 16, 1 << 16, 2 << 16, 2,
         platform::vbCancel},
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
            answers = {c.answer};
            const QByteArray data = Pattern(c.size);
            const qsizetype stopped = Run(data, c.blockSize);
            if (leaveOpen)
                EXPECT_GE(stopped, c.deliveredBlocks);
            else
                EXPECT_EQ(stopped, c.deliveredBlocks);
            EXPECT_TRUE(connection->CancelPrint());
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked.at(0).text.startsWith(kWriteFailed));
            EXPECT_EQ(connection->BytesWritten, c.deliveredBlocks * c.blockSize);
            EXPECT_TRUE(printer.Connections().join() == data.left(c.endAfter)) << "nothing sent twice";
            EXPECT_EQ(printer.Received(), c.endAfter) << "nothing sent again";
            if (leaveOpen) {
                EXPECT_EQ(printer.Connections().size(), 1) << "no connection is made only to be reset";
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
            EXPECT_TRUE(connection->CancelPrint());
            EXPECT_EQ(connection->BytesWritten, blockSize);
            EXPECT_TRUE(printer.Connections().join() == data.left(blockSize)) << "the second block was not sent again";
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_TRUE(
                panel.lines.contains(QStringLiteral("The connection to the device was lost. Attempting reconnect...")));
            EXPECT_TRUE(WaitFor([&] { return printer.Received() == data.size(); }));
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
    EXPECT_TRUE(WaitFor([&] { return printer.Received() >= block.size(); }));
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
    EXPECT_TRUE(WaitFor([&] { return printer.Received() >= data.size(); }));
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
        QTimer::singleShot(100, [&] { connection->RequestCancelPrint(); });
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

namespace {

// The number in the panel's line that matches; -1 when there is none.
qsizetype CountInPanel(const QStringList& lines, const QString& pattern)
{
    const QRegularExpression line(pattern);
    qsizetype count = -1;
    for (const QString& text : lines)
        if (const QRegularExpressionMatch match = line.match(text); match.hasMatch()) {
            EXPECT_EQ(count, -1) << "told twice: " << qPrintable(text);
            count = match.captured(1).toLongLong();
        }
    return count;
}

// What the panel says the printer acknowledged; -1 when it says nothing.
qsizetype AcknowledgedInPanel(const QStringList& lines)
{
    return CountInPanel(
        lines, QStringLiteral("^Output to the device was stopped\\. The device acknowledged (\\d+) bytes?\\.$"));
}

// What the panel says never reached the printer; 0 when it says nothing.
qsizetype UndeliveredInPanel(const QStringList& lines)
{
    return qMax<qsizetype>(
        0, CountInPanel(lines, QStringLiteral("^(\\d+) bytes? could not be delivered to the device before the "
                                              "connection closed\\.$")));
}

} // namespace

// However the output is stopped, it stops at once: what the system still held
// never reaches the printer, and the panel and the transfer's count say
// exactly what the printer got. A run nested in the transfer (a tool
// converting its query meanwhile) neither restarts that count nor ends it.
TEST_F(ConnectionTcpLossTest, StoppingTheOutputDiscardsWhatWasQueuedAndTellsWhatThePrinterAcknowledged)
{
    enum class Stop { CancelRequest, CancelAnswer, ProgramClose };
    const struct {
        const char* how;
        Stop stop;
        bool nestedRun;
    } cases[] = {
        {"a cancel request", Stop::CancelRequest, false},
        {"Cancel on the write-failure question", Stop::CancelAnswer, false},
        {"closing the program", Stop::ProgramClose, false},
        {"a cancel request after a run nested in the transfer", Stop::CancelRequest, true},
    };
    const QByteArray data = Pattern(8 << 20);
    const qsizetype blockSize = 128 * 1024;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        LoopbackPrinter printer({LoopbackPrinter::Ending::Stall, 300 * 1024, 0, 0});
        UsePrinter(printer, true);
        connection->ResetCancelPrint();
        // As the owner starts each job.
        connection->BytesWritten = 0;
        connection->CommSettings->TCPWriteTimeout = c.stop == Stop::CancelAnswer ? kTimeLimitMs : 60000;
        asked.clear();
        panel.lines.clear();
        answers = {platform::vbCancel};
        // Once the printer has stopped reading.
        QTimer stopper;
        stopper.setInterval(20);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (!printer.Ended())
                return;
            stopper.stop();
            if (c.stop == Stop::CancelRequest)
                connection->RequestCancelPrint();
            else
                connection->ShutDownPorts();
        });
        if (c.stop != Stop::CancelAnswer)
            stopper.start();
        connection->Busy();
        for (qsizetype offset = 0; offset < data.size() && !connection->CancelPrint(); offset += blockSize) {
            const QByteArray block = data.mid(offset, blockSize);
            if (connection->WriteDataByt(block, int32_t(block.size()), false, false) != 0)
                break;
            if (c.nestedRun && offset == 0) {
                connection->Busy();
                connection->Idle();
            }
        }
        connection->Idle();
        printer.Resume();
        ASSERT_TRUE(WaitFor([&] { return printer.Finished() == 1; })) << "the connection stayed open";
        const qsizetype received = printer.Received();
        EXPECT_LT(received, 2 * 300 * 1024) << "queued bytes reached the printer";
        // What had left before the stop arrives, acknowledged or not yet.
        EXPECT_EQ(AcknowledgedInPanel(panel.lines), received) << qPrintable(panel.lines.join(u'|'));
        EXPECT_EQ(connection->AcknowledgedBytes(), received) << "the count a run without windows tells";
        EXPECT_EQ(asked.size(), c.stop == Stop::CancelAnswer ? 1 : 0);
        EXPECT_TRUE(printer.Connections().value(0) == data.left(received));
        connection->ClosePorts(true);
    }
}

// A stop that comes once the printer has read all it was given (the user
// answered a question about the stop meanwhile) is a stop all the same: the
// connection ends and the panel says what the printer took.
TEST_F(ConnectionTcpLossTest, AStopAfterThePrinterCaughtUpStillTellsWhatItAcknowledged)
{
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 0, 0});
    UsePrinter(printer, true);
    connection->ResetCancelPrint();
    connection->BytesWritten = 0;
    panel.lines.clear();
    const QByteArray block = Pattern(64 * 1024);
    connection->Busy();
    ASSERT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 0);
    ASSERT_TRUE(WaitFor([&] { return printer.Received() == block.size(); }));
    connection->RequestCancelPrint();
    connection->Idle();
    EXPECT_EQ(AcknowledgedInPanel(panel.lines), block.size()) << qPrintable(panel.lines.join(u'|'));
    EXPECT_TRUE(WaitFor([&] { return printer.Finished() == 1; })) << "the stopped output ended its connection";
    EXPECT_EQ(connection->AcknowledgedBytes(), block.size());
}

TEST_F(ConnectionTcpLossTest, APrinterThatKeepsReadingSlowlyNeverRunsOutOfTime)
{
    // Far longer in all than the time limit, but never that long without progress.
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 256, 0});
    UsePrinter(printer, true);
    connection->CommSettings->TCPWriteTimeout = kTimeLimitMs;
    const QByteArray block = Pattern(1 << 20);
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 0);
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.value(0).text);
    EXPECT_EQ(connection->BytesWritten, block.size());
    EXPECT_TRUE(WaitFor([&] { return printer.Received() >= block.size(); }));
    EXPECT_TRUE(printer.Connections() == QList<QByteArray>{block});
}

TEST_F(ConnectionTcpLossTest, WhatWaitsForASlowPrinterStaysFarBelowWhatTheSystemWouldTake)
{
    // Some kilobytes a second: left to itself the system takes megabytes at
    // once, which a stopped run could no longer take back.
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 32, 0});
    platform::DevicePortIO io;
    io.SetConnectTimeout(5000);
    ASSERT_NE(io.OpenPortWithSettings(QStringLiteral("127.0.0.1:%1").arg(printer.Port()), QString()), 0);
    const QByteArray piece = Pattern(4096);
    qint64 mostWaiting = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        ASSERT_EQ(io.QueueBytes(piece), piece.size());
        mostWaiting = qMax(mostWaiting, io.UnsentCount());
    }
    io.AbortPort();
    EXPECT_LT(mostWaiting, 256 * 1024);
}

TEST_F(ConnectionTcpLossTest, RetryWaitsAgainOnTheSameConnection)
{
    for (const bool inRun : {false, true}) {
        SCOPED_TRACE(inRun ? "in a run" : "a single block");
        LoopbackPrinter printer({LoopbackPrinter::Ending::Stall, 256 * 1024, 0, 0});
        UsePrinter(printer, true);
        connection->ResetCancelPrint();
        connection->BytesWritten = 0;
        asked.clear();
        // The printer reads again while the question is open.
        const platform::MessageBoxHandler scripted =
            platform::SetMessageBoxHandler([&](const platform::MessageRequest& request) {
                asked.append(request);
                printer.Resume();
                return int(platform::vbRetry);
            });
        const QByteArray data = Pattern(4 << 20);
        if (inRun)
            EXPECT_EQ(Run(data, 128 * 1024), -1);
        else
            EXPECT_EQ(connection->WriteDataByt(data, int32_t(data.size()), false, false), 0);
        platform::SetMessageBoxHandler(scripted);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.at(0).text.startsWith(kWriteFailed));
        EXPECT_FALSE(connection->CancelPrint());
        EXPECT_EQ(connection->BytesWritten, data.size());
        EXPECT_TRUE(WaitFor([&] { return printer.Received() >= data.size(); }));
        EXPECT_TRUE(printer.Connections() == QList<QByteArray>{data}) << "one connection, nothing sent twice";
        connection->ClosePorts(true);
    }
}

// The printer acknowledges the last bytes and resets the connection before it
// has read them: only its orderly close after ours says that it read them,
// whether the reset comes at our close or while the block is still on its way.
TEST_F(ConnectionTcpLossTest, ClosingFailsTheWriteWhenThePrinterResetsInPlaceOfItsClose)
{
    const QByteArray block = Pattern(1000000);
    const struct {
        const char* what;
        LoopbackPrinter::Ending ending;
        int delayMs;
    } cases[] = {
        {"a reset at the close", LoopbackPrinter::Ending::Reset, 50},
        {"a reset at once", LoopbackPrinter::Ending::Reset, 0},
        {"an orderly close", LoopbackPrinter::Ending::Close, 50},
    };
    for (const auto& c : cases) {
        const bool reset = c.ending == LoopbackPrinter::Ending::Reset;
        SCOPED_TRACE(c.what);
        LoopbackPrinter printer({c.ending, reset ? block.size() - 576 : block.size(), 0, c.delayMs});
        UsePrinter(printer, false);
        connection->ResetCancelPrint();
        connection->BytesWritten = 0;
        connection->CommSettings->TCPWriteTimeout = 5000;
        asked.clear();
        answers = {platform::vbCancel};
        EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), reset ? 1 : 0);
        EXPECT_EQ(connection->BytesWritten, reset ? 0 : block.size());
        ASSERT_EQ(asked.size(), reset ? 1 : 0);
        if (reset) {
            EXPECT_TRUE(asked.at(0).text.startsWith(kWriteFailed));
        }
        EXPECT_EQ(connection->CancelPrint(), reset);
    }
}

TEST_F(ConnectionTcpLossTest, ADirectWriteRunsAsLongAsThePrinterKeepsTakingBytes)
{
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 512, 0});
    ASSERT_NE(printer.Port(), 0);
    platform::DevicePortIO io;
    // Far shorter than the whole write takes.
    io.SetConnectTimeout(kTimeLimitMs);
    ASSERT_NE(io.OpenPortWithSettings(QStringLiteral("127.0.0.1:%1").arg(printer.Port()), QString()), 0);
    const QByteArray block = Pattern(2 << 20);
    EXPECT_EQ(io.SendBytes(block), block.size());
    io.ClosePort();
    EXPECT_EQ(io.LastCloseUnsent(), 0);
    EXPECT_TRUE(WaitFor([&] { return printer.Finished() == 1; }));
    EXPECT_TRUE(printer.Connections() == QList<QByteArray>{block});
}

// In a run the blocks go without waiting for the printer, so a block may wait
// while the printer works through what the system holds: its reading is the
// progress that keeps the time limit from running out.
TEST_F(ConnectionTcpLossTest, ARunToAPrinterThatKeepsReadingSlowlyNeverRunsOutOfTime)
{
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 1024, 0});
    UsePrinter(printer, true);
    connection->CommSettings->TCPWriteTimeout = kTimeLimitMs;
    const QByteArray data = Pattern(4 << 20);
    EXPECT_EQ(Run(data, 256 * 1024), -1);
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.value(0).text);
    EXPECT_EQ(connection->BytesWritten, data.size());
    EXPECT_TRUE(WaitFor([&] { return printer.Received() >= data.size(); }));
    EXPECT_TRUE(printer.Connections() == QList<QByteArray>{data});
}

// However slowly the printer reads, a cancel states what it read: bytes on
// their way count as taken, and only what never left counts as undelivered.
TEST_F(ConnectionTcpLossTest, ACancelStatesWhatASlowPrinterReadAndNothingThatArrivedAsUndelivered)
{
    const struct {
        const char* what;
        qsizetype blockSize;
        LoopbackPrinter::Behaviour behaviour;
    } cases[] = {
        {"the lines of a repeated job, to a printer reading small pieces",
         97,
         {LoopbackPrinter::Ending::None, 0, 64, 0}},
        {"large blocks, to a printer reading small pieces", 64 * 1024, {LoopbackPrinter::Ending::None, 0, 64, 0}},
        {"the lines of a repeated job, to a printer that stopped reading",
         97,
         {LoopbackPrinter::Ending::Stall, 20000, 0, 0}},
    };
    const QByteArray data = Pattern(8 << 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackPrinter printer(c.behaviour);
        UsePrinter(printer, true);
        connection->ResetCancelPrint();
        connection->CommSettings->TCPWriteTimeout = 60000;
        asked.clear();
        panel.lines.clear();
        QTimer stopper;
        stopper.setInterval(5);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (printer.Received() >= 20000 && (c.behaviour.ending == LoopbackPrinter::Ending::None || printer.Ended()))
                connection->RequestCancelPrint();
        });
        stopper.start();
        connection->Busy();
        qsizetype offered = 0;
        for (qsizetype offset = 0; offset < data.size() && !connection->CancelPrint(); offset += c.blockSize) {
            const QByteArray block = data.mid(offset, c.blockSize);
            offered += block.size();
            if (connection->WriteDataByt(block, int32_t(block.size()), false, false) != 0)
                break;
        }
        connection->Idle();
        stopper.stop();
        printer.Resume();
        ASSERT_TRUE(WaitFor([&] { return printer.Finished() == 1; })) << "the connection stayed open";
        const qsizetype received = printer.Received();
        EXPECT_EQ(AcknowledgedInPanel(panel.lines), received) << qPrintable(panel.lines.join(u'|'));
        EXPECT_LE(received + UndeliveredInPanel(panel.lines), offered) << qPrintable(panel.lines.join(u'|'));
        EXPECT_TRUE(asked.isEmpty()) << "a cancel asks nothing";
        EXPECT_TRUE(printer.Connections() == QList<QByteArray>{data.left(received)}) << "one connection, in order";
        connection->ClosePorts(true);
    }
}

// Where nothing has to be discarded the printer sees an orderly end, and no
// connection is made only to be ended.
TEST_F(ConnectionTcpLossTest, NothingToDiscardEndsTheConnectionInOrderAndNoneIsMadeOnlyToBeReset)
{
    using End = LoopbackPrinter::SenderEnd;
    enum class Then { ProgramClose, PortSwitch };
    const struct {
        const char* what;
        bool cancelled;
        Then then;
    } cases[] = {
        {"closing the program after a job", false, Then::ProgramClose},
        {"a switch to another port after a job", false, Then::PortSwitch},
        {"a cancel once the printer had the job, then closing", true, Then::ProgramClose},
    };
    const QByteArray data = Pattern(1 << 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackPrinter printer({LoopbackPrinter::Ending::None, 64 * 1024, 0, 0});
        UsePrinter(printer, true);
        connection->ResetCancelPrint();
        connection->CommSettings->TCPWriteTimeout = 60000;
        panel.lines.clear();
        QTimer stopper;
        stopper.setInterval(5);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (printer.Received() == data.size())
                connection->RequestCancelPrint();
        });
        if (c.cancelled)
            stopper.start();
        connection->Busy();
        for (qsizetype offset = 0; offset < data.size() && !connection->CancelPrint(); offset += 64 * 1024)
            (void)connection->WriteDataByt(data.mid(offset, 64 * 1024), 64 * 1024, false, false);
        ASSERT_TRUE(WaitFor([&] { return !c.cancelled || connection->CancelPrint(); }));
        connection->Idle();
        stopper.stop();
        if (c.then == Then::ProgramClose) {
            connection->ShutDownPorts();
        } else {
            connection->CommSettings->TransmitPort = clsCommuncation::kEmulationMode;
            connection->ChangePortName(clsCommuncation::kEmulationMode);
        }
        printer.Resume();
        ASSERT_TRUE(WaitFor([&] { return printer.Finished() == 1; })) << "the connection stayed open";
        EXPECT_TRUE(printer.SenderEnds() == QList<End>{End::Closed}) << "one connection, ended in order";
        EXPECT_EQ(QStringList(panel.lines).removeDuplicates(), 0) << "no line twice";
        connection->ClosePorts(true);
    }
}
