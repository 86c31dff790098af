// Detection over pseudo-terminals with fake kiosk printers at their far ends,
// parallel ports that are files, absent or scripted, and the printer drivers
// of a spooler of the test's own: the answers are held against the
// descriptions, and the printer found can become the transmit port.

#include "ScriptedPortIO.h"
#include "support/ConnectionFixture.h"
#include "support/EmulatorBehindConnection.h"
#include "support/FakeKioskPrinter.h"
#include "support/PrivateSpooler.h"

#include "emulator/clsEmulator.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kKioskGuid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString kOtherGuid = QStringLiteral("{66666666-2222-3333-4444-555555555555}");

class PrinterDetectionTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        connection->DetectableDescriptions = [] {
            return QList<DetectableDescription>{{kKioskGuid, 1, QStringLiteral("K80")},
                                                {kOtherGuid, 0, QStringLiteral("K80")}};
        };
        connection->SelectPrinterProfile = [this](const QString& guid) {
            selected << guid;
            return true;
        };
    }
    QStringList selected;
};

TEST_F(PrinterDetectionTest, TheScanReachesThePrintersSpeedAndItBecomesTheTransmitPort)
{
    qvtest::FakeKioskPrinter printer(B19200, QByteArray("\x00\x0bKIOSK K80 1", 13));
    ASSERT_FALSE(printer.SlavePath().isEmpty());
    connection->SetDetectSerialPorts({printer.SlavePath()});
    QList<clsDetectedPrinter> found;

    ASSERT_TRUE(connection->AutoDetectPrinter(clsCommuncation::InterfaceSerial, QString(), true, found));

    ASSERT_EQ(found.size(), 1) << "the mode-0 description wants the answer whole";
    EXPECT_EQ(found[0].strPrinterName, printer.SlavePath());
    EXPECT_EQ(found[0].strGUID, kKioskGuid);
    EXPECT_EQ(found[0].strBaud, QStringLiteral("19200"));
    EXPECT_EQ(found[0].strDataBits, QStringLiteral("8"));
    EXPECT_EQ(found[0].strParity, QStringLiteral("None"));
    EXPECT_EQ(found[0].enuInterface, clsCommuncation::InterfaceSerial);
    EXPECT_EQ(printer.Enquiries(), 4) << "9600, 115200 and 57600 went unanswered first";
    EXPECT_EQ(selected, QStringList{kKioskGuid});
    EXPECT_EQ(connection->CommSettings->TransmitPort(), printer.SlavePath());
    EXPECT_EQ(connection->CommSettings->BaudRate(), 19200);
}

TEST_F(PrinterDetectionTest, GarbageSilenceAndAFilterThatPassesNothingFindNoPrinter)
{
    qvtest::FakeKioskPrinter garbage(B9600, QByteArray("\xff\xfe\x00garbage\x1b", 11));
    qvtest::FakeKioskPrinter silent(B9600, QByteArray());
    qvtest::FakeKioskPrinter kiosk(B9600, QByteArray("K80"));
    connection->CommSettings->TransmitPort = QStringLiteral("EMU: Emulation Mode");
    QList<clsDetectedPrinter> found;

    connection->SetDetectSerialPorts({garbage.SlavePath(), silent.SlavePath()});
    EXPECT_FALSE(connection->AutoDetectPrinter(clsCommuncation::InterfaceSerial, QStringLiteral("*"), true, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(garbage.Enquiries(), 42) << "every line setting was tried";

    connection->SetDetectSerialPorts({kiosk.SlavePath()});
    EXPECT_FALSE(connection->AutoDetectPrinter(clsCommuncation::InterfaceSerial, QStringLiteral("9999"), true, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(connection->CommSettings->TransmitPort(), QStringLiteral("EMU: Emulation Mode"));

    EXPECT_TRUE(connection->AutoDetectPrinter(clsCommuncation::InterfaceSerial, QStringLiteral("1111"), false, found));
    EXPECT_EQ(found.size(), 1);
    EXPECT_EQ(connection->CommSettings->TransmitPort(), QStringLiteral("EMU: Emulation Mode")) << "not connected";
}

TEST_F(PrinterDetectionTest, TheEmulatorAnswersAsAPrinterWhileItIsTheTransmitPort)
{
    clsEmulator emulator;
    qvtest::PutEmulatorBehind(*connection, emulator);
    connection->DetectableDescriptions = [] {
        return QList<DetectableDescription>{{kKioskGuid, 1, QStringLiteral("MODEL:MRX 4730;")}};
    };
    QList<clsDetectedPrinter> found;

    connection->CommSettings->TransmitPort = QStringLiteral("COM1:");
    EXPECT_FALSE(connection->AutoDetectPrinter(clsCommuncation::InterfaceEmulation, QStringLiteral("*"), true, found));

    connection->CommSettings->TransmitPort = clsCommuncation::kEmulationMode;
    ASSERT_TRUE(connection->AutoDetectPrinter(clsCommuncation::InterfaceEmulation, QStringLiteral("*"), true, found));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].strPrinterName, clsCommuncation::kEmulationMode);
    EXPECT_EQ(selected, QStringList{kKioskGuid});
    EXPECT_EQ(connection->CommSettings->TransmitPort(), clsCommuncation::kEmulationMode);
    EXPECT_EQ(emulator.DataLengthInQueue(), 0) << "the answer was taken, not left for the panel";
}

TEST_F(PrinterDetectionTest, ProgressNamesThePortAndACancelEndsTheSearchBeforeItIsAsked)
{
    qvtest::FakeKioskPrinter first(B9600, QByteArray("K80"));
    qvtest::FakeKioskPrinter second(B9600, QByteArray("K80"));
    connection->SetDetectSerialPorts({first.SlavePath(), second.SlavePath()});
    QStringList asked;
    QObject::connect(connection.get(), &clsCommuncation::StatusMessage, [&](const QString& text) {
        asked << text;
        connection->RequestCancelPrint();
    });
    // A search of its own leaves no Cancel behind; a run's search leaves the
    // run's stop to the run, which must end without sending another byte.
    for (const bool insideRun : {false, true}) {
        SCOPED_TRACE(insideRun ? "inside a run" : "on its own");
        asked.clear();
        QList<clsDetectedPrinter> found;
        {
            std::optional<clsCommuncation::RunsCancel> run;
            if (insideRun)
                run.emplace(*connection);
            EXPECT_FALSE(
                connection->AutoDetectPrinter(clsCommuncation::InterfaceSerial, QStringLiteral("*"), true, found));
            EXPECT_EQ(connection->CancelPrint(), insideRun);
        }
        EXPECT_EQ(asked, QStringList{QStringLiteral("Asking %1 for a printer (1 of 2)...").arg(first.SlavePath())});
        EXPECT_EQ(first.Enquiries() + second.Enquiries(), 0) << "no port was asked after the cancel";
        EXPECT_TRUE(found.isEmpty());
        connection->ResetCancelPrint();
        EXPECT_FALSE(connection->CancelPrint()) << "the next run starts afresh";
    }
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Guids(const QList<clsDetectedPrinter>& printers)
{
    QStringList guids;
    for (const clsDetectedPrinter& printer : printers)
        guids << printer.strGUID;
    return guids;
}

TEST_F(PrinterDetectionTest, AbsentParallelPortsAreSkippedQuietlyAndASilentOneFindsNothing)
{
    QTemporaryDir dir;
    const QString absent = dir.filePath(QStringLiteral("gone/lp0"));
    const QString silent = dir.filePath(QStringLiteral("lp-silent"));
    ASSERT_TRUE(QFile(silent).open(QIODevice::WriteOnly));
    connection->SetDetectParallelPorts({absent, QStringLiteral("LPT64:"), silent});
    QList<clsDetectedPrinter> found;

    EXPECT_FALSE(connection->AutoDetectPrinter(clsCommuncation::InterfaceParallel, QStringLiteral("*"), true, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(asked.isEmpty()) << "nothing was said of the absent ports";
    EXPECT_FALSE(QFile::exists(absent));
    EXPECT_EQ(FileBytes(silent), detection::kParallelProbe) << "the port that is there was asked once";
}

// Parallel printers whose answers the test scripts.
class ParallelAnswerTest : public PrinterDetectionTest {
protected:
    std::unique_ptr<platform::PortIOInterface> MakePortIO() override
    {
        auto io = std::make_unique<ScriptedPortIO>();
        port = io.get();
        return io;
    }
    void SetUp() override
    {
        PrinterDetectionTest::SetUp();
        connection->DetectableDescriptions = [] {
            return QList<DetectableDescription>{{kKioskGuid, 1, QStringLiteral("K80")},
                                                {kOtherGuid, 0, QString::fromLatin1("\x00\x0dKIOSK K80 1", 13)}};
        };
        connection->SetDetectParallelPorts({QStringLiteral("LPT1:")});
        connection->CommSettings->TransmitPort = QStringLiteral("EMU: Emulation Mode");
    }
    ScriptedPortIO* port = nullptr;
};

TEST_F(ParallelAnswerTest, TheLengthPrefixedAnswerIsHeldAgainstEveryDescription)
{
    const struct {
        int32_t lineState;
        QByteArray answer;
        QStringList guids;
    } cases[] = {
        // The whole answer, its length bytes included, equals the mode-0 reply.
        {0, QByteArray("\x00\x0dKIOSK K80 1", 13), {kKioskGuid, kOtherGuid}},
        {0, QByteArray("\x00\x0fKIOSK K80 1 and more", 22), {kKioskGuid}},
        {0, QByteArray("\x00\x00K80", 5), {}},
        {0, QByteArray("\xff\xfe\x00garbage\x1b", 11), {}},
        {0, QByteArray(), {}},
        {platform::PortIOInterface::ParallelBusy, QByteArray("\x00\x0dKIOSK K80 1", 13), {}},
    };
    for (const auto& c : cases) {
        port->sent.clear();
        port->input.clear();
        port->parallelLineState = c.lineState;
        port->replyToNextWrite = c.answer;
        QList<clsDetectedPrinter> found;
        const bool chosen = connection->AutoDetectPrinter(clsCommuncation::InterfaceParallel, QString(), true, found);
        const std::string which = c.answer.toHex().toStdString();

        EXPECT_EQ(chosen, !c.guids.isEmpty()) << which;
        EXPECT_EQ(Guids(found), c.guids) << which;
        for (const clsDetectedPrinter& printer : found) {
            EXPECT_EQ(printer.strPrinterName, QStringLiteral("LPT1:"));
            EXPECT_EQ(printer.enuInterface, clsCommuncation::InterfaceParallel);
            EXPECT_TRUE(printer.strBaud.isEmpty());
        }
        EXPECT_EQ(port->sent.startsWith(detection::kParallelProbe), c.lineState == 0)
            << which << ": a busy printer is not asked";
        EXPECT_EQ(connection->CommSettings->TransmitPort(),
                  chosen ? QStringLiteral("LPT1:") : QStringLiteral("EMU: Emulation Mode"))
            << which;
        connection->CommSettings->TransmitPort = QStringLiteral("EMU: Emulation Mode");
    }
}

// Printer drivers of a spooler of the test's own, whose queues name their
// printers by device ID or not at all.
class DriverDetectionTest : public PrinterDetectionTest {
protected:
    void SetUp() override
    {
        PrinterDetectionTest::SetUp();
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        const QString why = spooler.Start();
        if (!why.isEmpty())
            GTEST_SKIP() << "no private print spooler: " << why.toStdString();
        printerUri = QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort());
        connection->DetectableDescriptions = [] {
            return QList<DetectableDescription>{{kKioskGuid, 1, QStringLiteral("MDL:K80;")},
                                                // A driver's ID compares as the printer sends it, behind its length.
                                                {kOtherGuid, 0, QString::fromLatin1("\x00\x13MFG:TEST;MDL:K80;", 19)}};
        };
    }

    QTcpServer printer;
    QString printerUri;
    PrivateSpooler spooler;
};

TEST_F(DriverDetectionTest, ADriverIsFoundByItsDeviceIdAndOneWithoutAnIdOrStoppedIsNot)
{
    ASSERT_TRUE(spooler.AddRawQueue(QStringLiteral("silent"), printerUri));
    ASSERT_TRUE(
        spooler.AddQueueWithDeviceId(QStringLiteral("resting"), printerUri, QStringLiteral("MFG:TEST;MDL:K80;")));
    ASSERT_TRUE(spooler.StopQueue(QStringLiteral("resting")));
    ASSERT_TRUE(spooler.AddQueueWithDeviceId(QStringLiteral("k80"), printerUri, QStringLiteral("MFG:TEST;MDL:K80;")));
    ASSERT_TRUE(spooler.AddQueueWithDeviceId(QStringLiteral("other"), printerUri, QStringLiteral("MFG:TEST;MDL:K81;")));
    QList<clsDetectedPrinter> found;

    ASSERT_TRUE(connection->AutoDetectPrinter(clsCommuncation::InterfaceDriver, QString(), true, found));

    EXPECT_EQ(Guids(found), (QStringList{kKioskGuid, kOtherGuid})) << "both descriptions know the printer";
    for (const clsDetectedPrinter& driver : found) {
        EXPECT_EQ(driver.strPrinterName, QStringLiteral("DRIVER: k80"));
        EXPECT_EQ(driver.enuInterface, clsCommuncation::InterfaceDriver);
    }
    EXPECT_EQ(selected, QStringList{kKioskGuid});
    EXPECT_EQ(connection->CommSettings->TransmitPort(), QStringLiteral("DRIVER: k80"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(printer.hasPendingConnections()) << "nothing was printed to find it";
}

TEST_F(DriverDetectionTest, AParallelPortThatADriverPrintsToIsLeftToTheDriver)
{
    QTemporaryDir dir;
    const QString used = dir.filePath(QStringLiteral("lp-used"));
    const QString free = dir.filePath(QStringLiteral("lp-free"));
    for (const QString& path : {used, free})
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    ASSERT_TRUE(spooler.AddRawQueue(QStringLiteral("onport"), QStringLiteral("parallel:") + used));
    connection->SetDetectParallelPorts({used, free});
    QList<clsDetectedPrinter> found;

    EXPECT_FALSE(connection->AutoDetectPrinter(clsCommuncation::InterfaceParallel, QString(), false, found));

    EXPECT_TRUE(FileBytes(used).isEmpty());
    EXPECT_EQ(FileBytes(free), detection::kParallelProbe);
}

TEST(PrinterChoiceText, NamesTheProfileThePortAndTheSerialSettingsItAnsweredAt)
{
    const struct {
        clsDetectedPrinter printer;
        const char* text;
    } cases[] = {
        {{"/dev/ttyS0", "/dev/ttyS0", "{G}", "19200", "8", "None", 1, {}}, "Kiosk on /dev/ttyS0 (19200, 8, No Parity)"},
        {{"/dev/ttyS1", "/dev/ttyS1", "{G}", "9600", "7", "Even", 1, {}}, "Kiosk on /dev/ttyS1 (9600, 7, Even)"},
        {{"USB001", "/dev/usb/lp0", "{G}", {}, {}, {}, 4, {}}, "Kiosk on USB001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detection::ChoiceText(QStringLiteral("Kiosk"), c.printer), QString::fromLatin1(c.text));
}

TEST(DeviceIdAnswer, PutsTheLengthThatCountsItselfBeforeTheId)
{
    EXPECT_EQ(detection::DeviceIdAnswer(QStringLiteral("MDL:K80;")), QByteArray("\x00\x0aMDL:K80;", 10));
    EXPECT_EQ(detection::DeviceIdAnswer(QString(300, u'x')).left(2), QByteArray("\x01\x2e", 2));
    EXPECT_EQ(detection::DeviceIdAnswer(QString(70000, u'x')).size(), 70000) << "a length that two bytes cannot hold";
}

} // namespace
