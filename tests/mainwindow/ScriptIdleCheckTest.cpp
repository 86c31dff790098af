#include "mainwindow/ScriptIdleCheck.h"

#include "comm/LoopbackPrinter.h"
#include "comm/clsCommuncationSettings.h"

#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"
#include "support/ConnectionFixture.h"
#include "support/RecordingDisplay.h"

#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

class ScriptIdleCheckTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        idle = std::make_unique<ScriptIdleCheck>(processor, *connection, display);
        QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [this](bool& cancel) { idle->IdleCheck(cancel); });
    }

    int32_t Run(const char* script, int32_t loops)
    {
        int32_t status = 0;
        int32_t length = 0;
        (void)processor.SimpleIn(QString::fromLatin1(script), nullptr, status, length, loops, 0);
        return status;
    }

    clsScriptProcessor processor;
    RecordingDisplay display;
    std::unique_ptr<ScriptIdleCheck> idle;
};

TEST_F(ScriptIdleCheckTest, ProgressLinesFollowTheRun)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    connection->BytesWritten = 1234567;
    EXPECT_EQ(Run("<65><66>", 3), 0);
    EXPECT_EQ(display.caption, "1,234,567 bytes written.") << "grouped as the user reads numbers";
    EXPECT_EQ(display.counters,
              (QStringList{"0 of 3 loops complete.", "1 of 3 loops complete.", "2 of 3 loops complete."}))
        << "once per pass";
    display.counters.clear();
    EXPECT_EQ(Run("<65>", 1), 0);
    EXPECT_TRUE(display.counters.isEmpty()) << "a single pass shows no count";
    QLocale::setDefault(saved);
}

TEST_F(ScriptIdleCheckTest, PauseAsksAndCancelEndsTheRun)
{
    answers = {platform::vbOK, platform::vbCancel};
    idle->bolPauseScript = true;
    EXPECT_EQ(Run("<65><66>", 1), 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "Script execution is paused. To continue script execution, click OK. To cancel "
                             "execution, click Cancel.");
    EXPECT_FALSE(idle->bolPauseScript);
    idle->bolPauseScript = true;
    EXPECT_EQ(Run("<65><66>", 1), script::ErrCanceled);

    connection->RequestCancelPrint();
    EXPECT_EQ(Run("<65><66>", 1), script::ErrCanceled) << "the progress window's Cancel";
}

TEST_F(ScriptIdleCheckTest, TheCountFollowsWhatASlowPrinterTakesDuringOneLongCommand)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // About two seconds for the one command that writes it all.
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 512, 0});
    ASSERT_NE(printer.Port(), 0) << "no loopback listener";
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port()), true);
    connection->CommSettings->PollEnabled = false;
    processor.setCommuncationsObject(connection.get());

    EXPECT_EQ(processor.ElementsIn(QStringLiteral("<STRING 1000000 65>"), nullptr, clsScriptProcessor::RunOrdinary, 1,
                                   1 << 20),
              0);
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.value(0).text);
    QList<qint64> counts;
    for (const QString& caption : std::as_const(display.shown)) {
        const QRegularExpressionMatch count =
            QRegularExpression(QStringLiteral(R"(^(\d+) bytes written\.$)")).match(caption);
        ASSERT_TRUE(count.hasMatch()) << qPrintable(caption);
        counts.append(count.captured(1).toLongLong());
    }
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_TRUE(std::any_of(counts.begin(), counts.end(), [](qint64 n) { return n > 0 && n < 1000000; }))
        << "shown while the command was still writing";
    EXPECT_EQ(counts.last(), 1000000) << "the run's last count stays";
    // The last bytes the system acknowledged may still wait in the printer's buffer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return printer.Received() == 1000000; }));
    QLocale::setDefault(saved);
}

// A repeated job runs at the printer's pace and its Cancel ends it as the
// user's cancel, whether the run stands between passes or waits for the
// printer at its end; a port that fails to open is the port's failure. The
// printer stops reading where the Cancel is to come and reads on only once the
// run has ended, so that no pace of the machine lets the run pass that point.
TEST_F(ScriptIdleCheckTest, ACancelIsReportedAsACancelAndAFailedOpenAsTheDevicesFailure)
{
    const QByteArray line = QByteArray(95, 'L') + "\r\n";
    connection->CommSettings->PollEnabled = false;
    // The printer waits for the Cancel: only a hang may count as its stall.
    connection->CommSettings->TCPWriteTimeout = 60000;
    processor.setCommuncationsObject(connection.get());
    const struct {
        const char* what;
        int32_t loops;
        int64_t cancelAt;
    } cases[] = {
        {"a cancel between the passes", 40000, 20000},
        // More of the job left unread than the printer's system takes for it:
        // the run has handed every pass and waits for the printer.
        {"a cancel while the printer reads the last pass", 200, 97 * 200 - 3 * LoopbackPrinter::kReceiveBuffer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackPrinter printer({LoopbackPrinter::Ending::Stall, c.cancelAt, 64, 0});
        ASSERT_NE(printer.Port(), 0) << "no loopback listener";
        UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port()), true);
        connection->ResetCancelPrint();
        QTimer stopper;
        stopper.setInterval(5);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (printer.Ended())
                connection->RequestCancelPrint();
        });
        stopper.start();
        EXPECT_EQ(processor.ElementsIn(QString::fromLatin1(line.left(95)) + QStringLiteral("<CR><LF>"), nullptr,
                                       clsScriptProcessor::RunOrdinary, c.loops, -1),
                  script::ErrCanceled);
        stopper.stop();
        EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.value(0).text);
        EXPECT_EQ(printer.Received(), c.cancelAt) << "the printer read on before the run ended";
        printer.Resume();
        connection->ClosePorts(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return printer.Finished() == 1; }));
        const QByteArray received = printer.Connections().value(0);
        EXPECT_TRUE(received == line.repeated(received.size() / line.size() + 1).left(received.size()))
            << "lines in order, none twice";
    }

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString deadPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    UsePort(deadPort, true);
    connection->ResetCancelPrint();
    EXPECT_EQ(processor.ElementsIn(QStringLiteral("Hello"), nullptr, clsScriptProcessor::RunOrdinary, 1, -1),
              script::ErrDeviceIO);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text,
              QStringLiteral("The transmitting port failed to open. %1: Connection refused. You may need "
                             "to select a different port in the Options dialog window.")
                  .arg(deadPort));
}
