// The connection object on printer drivers: a spooler of the test's own with a
// raw queue that prints to a listener on loopback.

#include "support/ConnectionFixture.h"

#include "platform/PrintSpooler.h"
#include "platform/SystemErrors.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"
#include "support/PrivateSpooler.h"
#include "support/PseudoTerminal.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

class ConnectionDriverTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        QObject::connect(&printer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = printer.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { received += socket->readAll(); });
        });
        const QString why = spooler.Start();
        if (!why.isEmpty())
            GTEST_SKIP() << "no private print spooler: " << why.toStdString();
        ASSERT_TRUE(spooler.AddRawQueue("qvtest", QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort())));
    }

    // The titles of the queue's jobs, finished ones included.
    static QStringList JobTitles()
    {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "qvtest", 0, CUPS_WHICHJOBS_ALL);
        QStringList titles;
        for (int i = 0; i < count; ++i)
            titles.append(QString::fromUtf8(jobs[i].title));
        cupsFreeJobs(count, jobs);
        return titles;
    }

    QTcpServer printer;
    QByteArray received;
    PrivateSpooler spooler;
};

TEST_F(ConnectionDriverTest, TransmitsTheBytesAsOneRawJobToTheQueue)
{
    EXPECT_TRUE(connection->strCreatePortsList(false, false, false, false, true, true, false)
                    .startsWith(QStringLiteral("DRIVER: qvtest")));

    UsePort(QStringLiteral("DRIVER: qvtest"), true);
    QByteArray job("\x1b@\x1d\x56\x00 every byte \r\n", 20);
    for (int value = 0; value < 256; ++value)
        job.append(char(value));
    ASSERT_EQ(connection->WriteDataByt(job, int32_t(job.size()), false, false), 0);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceDriver);
    EXPECT_EQ(connection->BytesWritten, job.size());
    EXPECT_TRUE(WaitFor([&] { return received.size() >= job.size(); }, 20000));
    EXPECT_EQ(received, job);
    EXPECT_EQ(JobTitles(), QStringList{"Quorvel Driver Printout"});
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ConnectionDriverTest, AStoppedQueueAsksAndAMissingOneIsReported)
{
    ASSERT_TRUE(spooler.StopQueue("qvtest"));
    UsePort(QStringLiteral("DRIVER: qvtest"), true);
    answers = {platform::vbAbort};
    EXPECT_EQ(connection->WriteDataByt("held", 4, false, false), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Quorvel - Printer Driver Offline");
    EXPECT_EQ(asked[0].buttons, platform::MsgButtons::AbortRetryIgnore);
    EXPECT_TRUE(connection->CancelPrint());

    // Retry looks again eleven times without asking, then asks again; Ignore
    // opens the port, and the block is checked once more before it goes.
    connection->ResetCancelPrint();
    asked.clear();
    answers = {platform::vbRetry, platform::vbIgnore, platform::vbIgnore};
    EXPECT_EQ(connection->WriteDataByt("held", 4, false, false), 0);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(JobTitles().size(), 1) << "the job waits in the stopped queue";

    asked.clear();
    UsePort(QStringLiteral("DRIVER: gone"), false);
    EXPECT_EQ(connection->WriteDataByt("lost", 4, false, false), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Quorvel - Cannot Locate Specified Driver");
}

TEST_F(ConnectionDriverTest, DriverValuesAreReadByNameAndAMissingQueueIsShown)
{
    int32_t status = -1;
    EXPECT_EQ(connection->EasyGetPrinterData(QStringLiteral("qvtest"), QStringLiteral("printer-name"), status),
              QStringLiteral("qvtest"));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(
        connection->EasyGetPrinterData(QStringLiteral("qvtest"), QStringLiteral("no-such-value"), status).isEmpty());
    EXPECT_EQ(status, platform::ERROR_FILE_NOT_FOUND);
    status = -1;
    EXPECT_TRUE(
        connection->EasyGetPrinterData(QStringLiteral("gone"), QStringLiteral("printer-name"), status).isEmpty());
    EXPECT_EQ(status, -1) << "left as it was";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Error Opening Printer gone"));
}

TEST_F(ConnectionDriverTest, TheScriptReadsADriverValueOnlyOnADriverPort)
{
    clsScriptProcessor processor;
    processor.setCommuncationsObject(connection.get());
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QByteArray output;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& data, bool&) { output += data; });
    QStringList lines;
    QObject::connect(&processor, &clsScriptProcessor::WindowData, [&](const QString& text, int32_t colour) {
        lines << QStringLiteral("%1:%2").arg(colour).arg(text);
    });
    const QString script =
        QStringLiteral("<DECLARE @v><SET @v (GETPRINTERDATA 'printer-name')><@v>|<GETPRINTERDATA NoSuchValue>");

    porttest::PseudoTerminal serial;
    UsePort(serial.SlavePath(), true);
    ASSERT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenDone);
    EXPECT_EQ(processor.ElementsIn(script, nullptr, clsScriptProcessor::RunOrdinary, 1, 64),
              script::ErrInvalidForPortType);

    connection->ClosePorts(false);
    UsePort(QStringLiteral("DRIVER: qvtest"), true);
    ASSERT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenDone);
    ASSERT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceDriver);
    ASSERT_EQ(processor.ElementsIn(script, nullptr, clsScriptProcessor::RunOrdinary, 1, 64), 0);
    EXPECT_EQ(output, QByteArray("qvtest|"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("255:GetPrinterData NoSuchValue returned an error: ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\r\n")));
}

TEST_F(ConnectionDriverTest, ASpoolerThatIsDownFailsAtOnceWithoutCountingTheBlock)
{
    UsePort(QStringLiteral("DRIVER: qvtest"), true);
    spooler.Stop();
    cupsSetServer(QFile::encodeName(QDir::tempPath() + "/no-such-spooler/cups.sock").constData());
    EXPECT_TRUE(connection->strCreatePortsList(false, false, false, false, false, true, false).isEmpty());
    EXPECT_EQ(connection->WriteDataByt("down", 4, false, false), 1);
    EXPECT_EQ(connection->BytesWritten, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Quorvel - Cannot Locate Specified Driver");
    cupsSetServer(nullptr);
}

namespace {
QString DeviceOf(const QString& queue)
{
    for (const platform::SpoolerPrinter& printer : platform::SpoolerPrinters()) {
        if (printer.name == queue)
            return printer.deviceUri;
    }
    return {};
}

QStringList Described(const QList<platform::SpoolerPrinter>& queues)
{
    QStringList described;
    for (const platform::SpoolerPrinter& queue : queues)
        described << queue.name + QLatin1Char(' ') + queue.deviceUri + (queue.offline ? " offline" : " online");
    return described;
}
} // namespace

TEST_F(ConnectionDriverTest, TheQueuesAskedForAheadAreTheQueuesAskedForAtOnce)
{
    ASSERT_TRUE(spooler.AddRawQueue("qvstopped", QStringLiteral("socket://127.0.0.1:9")));
    ASSERT_TRUE(spooler.StopQueue("qvstopped"));
    std::future<QList<platform::SpoolerPrinter>> ahead = platform::SpoolerPrintersAhead();
    const QStringList atOnce = Described(platform::SpoolerPrinters());
    EXPECT_EQ(atOnce.size(), 2);
    EXPECT_TRUE(atOnce.contains("qvstopped socket://127.0.0.1:9 offline")) << atOnce.join('\n').toStdString();
    EXPECT_EQ(Described(ahead.get()), atOnce);

    // A spooler that is down has no queues, whichever thread asks.
    spooler.Stop();
    qputenv("CUPS_SERVER", QFile::encodeName(QDir::tempPath() + "/no-such-spooler/cups.sock"));
    ahead = platform::SpoolerPrintersAhead();
    EXPECT_TRUE(platform::SpoolerPrinters().isEmpty());
    EXPECT_TRUE(ahead.get().isEmpty());
    qunsetenv("CUPS_SERVER");
}

TEST_F(ConnectionDriverTest, AQueueOnTheSerialPortAsksWhetherToUseTheDriverOrLeaveThePort)
{
    porttest::PseudoTerminal terminal;
    ASSERT_FALSE(terminal.SlavePath().isEmpty()) << "no pseudo-terminal";
    ASSERT_TRUE(spooler.AddRawQueue("qvserial", "serial:" + terminal.SlavePath()));
    EXPECT_EQ(connection->FindPrinterNameByPort(terminal.SlavePath()), "qvserial");
    QStringList occupied;
    auto choice = clsCommuncation::PortOccupiedChoice::UseDriver;
    QObject::connect(connection.get(), &clsCommuncation::PortOccupied,
                     [&](const QString& port, const QString& printerName) {
                         occupied << port << printerName;
                         connection->ApplyPortOccupiedChoice(choice, port, printerName);
                     });

    UsePort(terminal.SlavePath(), true);
    EXPECT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(occupied, (QStringList{terminal.SlavePath(), "qvserial"}));
    EXPECT_EQ(connection->CommSettings->TransmitPort(), "DRIVER: qvserial");
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceDriver);

    connection->ClosePorts(false);
    occupied.clear();
    choice = clsCommuncation::PortOccupiedChoice::CancelPort;
    UsePort(terminal.SlavePath(), true);
    EXPECT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenFailed);
    EXPECT_EQ(occupied.size(), 2);
    EXPECT_TRUE(connection->CancelPrint());

    // A quiet open never asks; with the check switched off the port opens as it is.
    occupied.clear();
    connection->ResetCancelPrint();
    EXPECT_EQ(connection->QueryOpenPorts(true), clsCommuncation::OpenFailed);
    connection->CommSettings->DisablePrinterChecking = true;
    EXPECT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceSerial);
    EXPECT_TRUE(occupied.isEmpty());
    connection->ClosePorts(false);

    // Two queues on one port: the port is refused.
    connection->CommSettings->DisablePrinterChecking = false;
    ASSERT_TRUE(spooler.AddRawQueue("qvserial2", "serial:" + terminal.SlavePath()));
    EXPECT_EQ(connection->FindPrinterNameByPort(terminal.SlavePath()), "qvserial2");
    asked.clear();
    EXPECT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenFailed);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "The port " + terminal.SlavePath() +
                                 " is not available to the Quorvel. Please select a different port to work with.");
    EXPECT_TRUE(connection->bolExamineStartupConditions(platform::SpoolerPrinters()))
        << "only COM and LPT ports shared by drivers are reported";
}

TEST_F(ConnectionDriverTest, AMovedQueueIsRememberedAndPutBack)
{
    const QString device = DeviceOf("qvtest");
    ASSERT_TRUE(connection->MoveDriverFromPort("qvtest", "LPT1:"));
    EXPECT_EQ(DeviceOf("qvtest"), "file:/dev/null");
    EXPECT_TRUE(connection->CommSettings->PortShifted());
    EXPECT_EQ(connection->CommSettings->SaveDriverName(), "qvtest");
    EXPECT_TRUE(SettingsFileText().contains(device)) << "the move survives a crash";

    EXPECT_TRUE(connection->ShutDownPorts());
    EXPECT_EQ(DeviceOf("qvtest"), device);
    EXPECT_FALSE(connection->CommSettings->PortShifted());
    EXPECT_TRUE(connection->bolRestorePorts()) << "nothing left to put back";
    EXPECT_TRUE(asked.isEmpty());
}

// A queue moved off its port while a run lives leaves the run's stop to the
// run; a move of its own clears the Cancel that was left.
TEST_F(ConnectionDriverTest, AMoveInsideARunLeavesTheRunsStop)
{
    for (const bool insideRun : {false, true}) {
        SCOPED_TRACE(insideRun ? "inside a run" : "on its own");
        connection->RequestCancelPrint();
        {
            std::optional<clsCommuncation::RunsCancel> run;
            if (insideRun)
                run.emplace(*connection);
            ASSERT_TRUE(connection->MoveDriverFromPort("qvtest", "LPT1:"));
            EXPECT_EQ(connection->CancelPrint(), insideRun);
        }
        EXPECT_TRUE(connection->bolRestorePorts());
        connection->ResetCancelPrint();
    }
}

TEST_F(ConnectionDriverTest, ARestoreThatFailsIsTriedAgainAndAGoneQueueIsForgotten)
{
    connection->CommSettings->SaveDriverName = QStringLiteral("qvtest");
    connection->CommSettings->SavePortName = QStringLiteral("no-such-backend://x");
    connection->CommSettings->PortShifted = true;
    EXPECT_FALSE(connection->bolRestorePorts());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(connection->CommSettings->PortShifted()) << "a failed restore is tried again";

    asked.clear();
    connection->CommSettings->SaveDriverName = QStringLiteral("gone");
    connection->CommSettings->SavePortName = QStringLiteral("LPT1:");
    EXPECT_FALSE(connection->bolRestorePorts());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Quorvel - Can't find printer");
    EXPECT_TRUE(asked[0].text.startsWith("The printer driver named gone that used to be on LPT1: no longer exists."));
    EXPECT_FALSE(connection->CommSettings->PortShifted());
}
