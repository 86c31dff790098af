// DETECT over a fake kiosk printer on a pseudo-terminal, and PING's checks,
// through the command handlers with a real connection.

#include "script/commands/PrinterCommands.h"

#include "../script/FakeCommandServices.h"
#include "support/ConnectionFixture.h"
#include "support/FakeKioskPrinter.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace script;
using namespace script::commands;

namespace {

const QString kKioskGuid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

// A handler's status and the element it marked (-1 for none).
using Outcome = std::pair<int32_t, int32_t>;

class DetectionCommandTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        connection->DetectableDescriptions = [] {
            return QList<DetectableDescription>{{kKioskGuid, 1, QStringLiteral("K80")}};
        };
        connection->SelectPrinterProfile = [](const QString&) { return true; };
        services.connection = connection.get();
        services.answerRequest = [this](int32_t code, QByteArray& input, QByteArray&) {
            requests.append({code, input});
            return widthAnswer;
        };
    }

    // The handler run as a nested command or standing alone: status and marked element.
    Outcome Run(CommandHandler handler, const QList<QByteArray>& parameters, bool nested)
    {
        services.output.clear();
        services.markStart = -1;
        ParsedCommand record = services.Command(parameters);
        record.Value.Mode = nested ? 1 : 0;
        int32_t status = 0;
        const int32_t result = handler(services, record, status);
        return {result, services.markStart < 0 ? -1 : services.markStart / 10};
    }

    FakeCommandServices services;
    QList<std::pair<int32_t, QByteArray>> requests;
    int32_t widthAnswer = 0;
};

TEST_F(DetectionCommandTest, DetectFindsThePrinterMovesTheTransmitPortAndAsksForTheWidth)
{
    qvtest::FakeKioskPrinter printer(B9600, "KIOSK K80");
    connection->SetDetectSerialPorts({printer.SlavePath()});
    const QByteArray serial = FakeCommandServices::Number(1);

    EXPECT_EQ(Run(ExecDetect, {serial, "9999"}, true).first, 0);
    EXPECT_EQ(services.output, QByteArray(1, '\0')) << "no profile GUID holds 9999";
    EXPECT_EQ(Run(ExecDetect, {serial, "9"}, false).first, 0);
    EXPECT_TRUE(services.output.isEmpty()) << "a one-byte filter takes every printer; alone, no value";
    EXPECT_TRUE(requests.isEmpty()) << "without the switch nothing is selected";

    EXPECT_EQ(Run(ExecDetect, {serial, "", "80", FakeCommandServices::Number(1)}, true).first, 0);
    EXPECT_EQ(services.output, QByteArray(1, '\xff'));
    EXPECT_EQ(connection->CommSettings->TransmitPort(), printer.SlavePath());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0], std::pair(0x5003, QByteArray("80")));

    widthAnswer = ErrWidthNotSupported;
    EXPECT_EQ(Run(ExecDetect, {serial, "", "81", FakeCommandServices::Number(1)}, false),
              Outcome(ErrWidthNotSupported, 3));
}

// A search stopped inside a run ends the command as cancelled: it neither
// delivers "not found" nor goes on to the width.
TEST_F(DetectionCommandTest, AStopDuringTheSearchEndsTheCommandAsCancelled)
{
    qvtest::FakeKioskPrinter printer(B9600, "KIOSK K80");
    connection->SetDetectSerialPorts({printer.SlavePath()});
    QObject::connect(connection.get(), &clsCommuncation::StatusMessage, [this] { connection->RequestCancelPrint(); });
    const clsCommuncation::RunsCancel run(*connection);

    EXPECT_EQ(Run(ExecDetect, {FakeCommandServices::Number(1), "", "80", FakeCommandServices::Number(1)}, true).first,
              ErrCanceled);
    EXPECT_TRUE(services.output.isEmpty());
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(printer.Enquiries(), 0);
    EXPECT_TRUE(connection->CancelPrint()) << "the run's stop stays for the run";
}

TEST_F(DetectionCommandTest, PingWantsATcpIpPortAndDataItCanCarry)
{
    EXPECT_EQ(Run(ExecPing, {}, false), Outcome(ErrInvalidForPortType, 0));
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()), true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(Run(ExecPing, {FakeCommandServices::Number(100), QByteArray(1025, 'x')}, false),
              Outcome(ErrInvalidConfigurationOption, 2));
    EXPECT_EQ(Run(ExecPing, {FakeCommandServices::Number(100), "@nope", "x"}, false).first, ErrTooManyParameters);
}

} // namespace
