// The port requests a script makes through the connection's device control
// (DEVICECONTROL, the parallel device IDs of PORTINFO) against a parallel port
// the test scripts, and the profile choice of PRINTER through the host.

#include "script/commands/PrinterCommands.h"

#include "../comm/ScriptedPortIO.h"
#include "../script/FakeCommandServices.h"
#include "platform/ParallelModes.h"
#include "printer/clsPrinter.h"
#include "support/ConnectionFixture.h"

#include <gtest/gtest.h>

using namespace script;
using namespace script::commands;

namespace {

// A handler's status and the element it marked (-1 for none).
using Outcome = std::pair<int32_t, int32_t>;

class PortRequestsTest : public ConnectionFixture {
protected:
    std::unique_ptr<platform::PortIOInterface> MakePortIO() override
    {
        auto io = std::make_unique<ScriptedPortIO>();
        port = io.get();
        return io;
    }
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        connection->CommSettings->PollEnabled = false;
        services.connection = connection.get();
        port->answerRequest = [this](int32_t code, int32_t value, const QByteArray& data) {
            asked.append({code, value, data});
            switch (code) {
            case platform::ParallelRequest::QueryDeviceIdSize:
                return QByteArray::fromHex("0c000000");
            case platform::ParallelRequest::QueryDeviceId:
                return QByteArray("MFG:Acme;CMD:KX;MDL:K80;");
            case platform::ParallelRequest::QueryRawDeviceId:
                return QByteArray("\x00\x1aMFG:Acme;MDL:K80;", 20);
            default:
                return QByteArray("done");
            }
        };
    }

    void OpenParallel()
    {
        UsePort(QStringLiteral("LPT1:"), true);
        ASSERT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenDone);
        port->handle = 7;
    }

    Outcome Run(CommandHandler handler, const QList<QByteArray>& parameters, bool nested = false)
    {
        services.output.clear();
        services.markStart = -1;
        ParsedCommand record = services.Command(parameters);
        record.Value.Mode = nested ? 1 : 0;
        int32_t status = 0;
        const int32_t result = handler(services, record, status);
        return {result, services.markStart < 0 ? -1 : services.markStart / 10};
    }

    struct Asked {
        int32_t code;
        int32_t value;
        QByteArray data;
        bool operator==(const Asked&) const = default;
    };

    ScriptedPortIO* port = nullptr;
    FakeCommandServices services;
    QList<Asked> asked;
};

TEST_F(PortRequestsTest, ParallelDeviceIdsComeFromTheOpenPortAndNothingWithoutOne)
{
    const struct {
        int code;
        QByteArray open;
    } cases[] = {
        {192, QByteArray("MFG:Acme;CMD")},
        {193, QByteArray("\x00\x1aMFG:Acme;MDL:K80;", 20)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(ExecPortInfo, {FakeCommandServices::Number(c.code)}), Outcome(0, -1));
        EXPECT_TRUE(services.output.isEmpty()) << c.code << ": no port is open";
    }
    OpenParallel();
    for (const auto& c : cases) {
        EXPECT_EQ(Run(ExecPortInfo, {FakeCommandServices::Number(c.code)}, true), Outcome(0, -1));
        EXPECT_EQ(services.output, c.open) << c.code;
    }
}

TEST_F(PortRequestsTest, DeviceControlPassesItsWordsAndDataToTheParallelPort)
{
    EXPECT_EQ(Run(ExecDeviceControl, {FakeCommandServices::Number(1), FakeCommandServices::Number(2)}), Outcome(0, -1));
    EXPECT_TRUE(services.output.isEmpty()) << "no port is open: no reply";
    EXPECT_TRUE(asked.isEmpty());

    OpenParallel();
    asked.clear();
    EXPECT_EQ(Run(ExecDeviceControl, {FakeCommandServices::Number(platform::ParallelRequest::SetInformation),
                                      FakeCommandServices::Number(4294967295.0), "\xe9t\xe9"}),
              Outcome(0, -1));
    EXPECT_EQ(services.output, QByteArray("done"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], (Asked{platform::ParallelRequest::SetInformation, -1, "\xe9t\xe9"}))
        << "the top word as its two's complement, the data as code page 1252";

    const struct {
        QList<QByteArray> parameters;
        Outcome outcome;
    } faults[] = {
        {{FakeCommandServices::Number(1)}, {ErrNotEnoughParameters, 0}},
        {{FakeCommandServices::Number(1), FakeCommandServices::Number(2), "x", "y"}, {ErrTooManyParameters, 0}},
    };
    for (const auto& f : faults)
        EXPECT_EQ(Run(ExecDeviceControl, f.parameters), f.outcome);
}

TEST_F(PortRequestsTest, PrinterTakesAnIdentifierOrANameAndThenTheWidth)
{
    // The host knows one profile, "{G}" named "Kiosk", which offers the width 80.
    QList<std::pair<int32_t, QByteArray>> requests;
    services.answerRequest = [&](int32_t code, QByteArray& input, QByteArray& output) {
        requests.append({code, input});
        switch (code) {
        case 0x5000:
            output = input == "Kiosk" ? "{G}" : "";
            return 0;
        case 0x5001:
            return input == "{G}" ? 0 : int32_t(ErrProfileNotFound);
        case 0x5002:
            return input == "Kiosk" ? 0 : int32_t(ErrProfileNotFound);
        default:
            return input.isEmpty() || input == "80" ? 0 : int32_t(ErrWidthNotSupported);
        }
    };
    const struct {
        QList<QByteArray> parameters;
        Outcome outcome;
        QList<int32_t> codes;
    } cases[] = {
        {{"{G}"}, {0, -1}, {0x5001, 0x5003}},
        {{"Kiosk", "80"}, {0, -1}, {0x5001, 0x5002, 0x5003}},
        {{"No Such Printer"}, {ErrProfileNotFound, 1}, {0x5001, 0x5002}},
        {{"{G}", "81"}, {ErrWidthNotSupported, 2}, {0x5001, 0x5003}},
        {{}, {ErrNotEnoughParameters, 0}, {}},
    };
    for (const auto& c : cases) {
        requests.clear();
        EXPECT_EQ(Run(ExecPrinter, c.parameters), c.outcome) << c.parameters.value(0).constData();
        QList<int32_t> codes;
        for (const auto& request : requests)
            codes.append(request.first);
        EXPECT_EQ(codes, c.codes) << c.parameters.value(0).constData();
        EXPECT_TRUE(services.output.isEmpty());
    }

    EXPECT_EQ(Run(ExecPrinter, {"Kiosk"}, true), Outcome(0, -1));
    EXPECT_EQ(services.output, QByteArray("{G}")) << "nested, a name gives its identifier";
    clsPrinter runPrinter;
    runPrinter.setPrinterGUID(QStringLiteral("{RUN}"));
    services.printer = &runPrinter;
    EXPECT_EQ(Run(ExecPrinter, {}, true), Outcome(0, -1));
    EXPECT_EQ(services.output, QByteArray("{RUN}")) << "nested without a name: the run's own profile";
}

} // namespace
