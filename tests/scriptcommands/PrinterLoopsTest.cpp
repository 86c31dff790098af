// LOOPPRINTERS over three fake kiosk printers on pseudo-terminals: each pass
// writes to its own printer under its own profile, and the user's port, serial
// settings, profile and width come back however the loop is left.

#include "../script/SimpleRun.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "support/ConnectionFixture.h"
#include "support/FakeKioskPrinter.h"
#include "support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

using namespace script;

namespace {

const QString kHomeGuid = QStringLiteral("{00000000-0000-0000-0000-0000000000AA}");

struct Request {
    int32_t code;
    QByteArray input;
    bool operator==(const Request&) const = default;
};

class PrinterLoopsTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_FALSE(home.SlavePath().isEmpty());
        UsePort(home.SlavePath(), false);
        connection->CommSettings->BaudRate = 4800;
        connection->CommSettings->DataBits = 7;
        connection->CommSettings->Parity = QStringLiteral("Even");
        Globals()->objSettings = std::make_shared<clsSettings>();
        Globals()->objSettings->PrinterType = kHomeGuid;
        Globals()->objSettings->PrinterWidth = QStringLiteral("80");
        QStringList ports;
        QList<DetectableDescription> descriptions;
        for (int n = 0; n < 3; ++n) {
            printers[n] =
                std::make_unique<qvtest::FakeKioskPrinter>(B9600, "KIOSK MODEL-" + QByteArray(1, char('A' + n)));
            ports << printers[n]->SlavePath();
            descriptions.append({Guid(n), 1, QStringLiteral("MODEL-") + QChar('A' + n)});
        }
        connection->SetDetectSerialPorts(ports);
        connection->DetectableDescriptions = [descriptions] { return descriptions; };
        processor.setCommuncationsObject(connection.get());
        QObject::connect(&processor, &clsScriptProcessor::ExternalRequest,
                         [this](int32_t& code, QByteArray& input, QByteArray&, int32_t& result) {
                             if (code == clsScriptProcessor::RequestMainWindowHandle)
                                 return;
                             requests.append({code, input});
                             result = refuse == code ? ErrProfileNotFound : 0;
                         });
    }

    static QString Guid(int n) { return QStringLiteral("{0000000%1-0000-0000-0000-000000000000}").arg(n + 1); }

    int32_t Run(const char* script)
    {
        return processor.ElementsIn(QString::fromLatin1(script), nullptr, clsScriptProcessor::RunOrdinary, 1, -1);
    }

    // The port, serial settings, profile and width the user had.
    void ExpectHome() const
    {
        EXPECT_EQ(connection->CommSettings->TransmitPort(), home.SlavePath());
        EXPECT_EQ(connection->CommSettings->BaudRate(), 4800);
        EXPECT_EQ(connection->CommSettings->DataBits(), 7);
        EXPECT_EQ(connection->CommSettings->Parity(), QStringLiteral("Even"));
        ASSERT_GE(requests.size(), 2);
        EXPECT_EQ(requests[requests.size() - 2], (Request{0x5001, kHomeGuid.toLatin1()}));
        EXPECT_EQ(requests.last(), (Request{0x5003, "80"}));
    }

    porttest::PseudoTerminal home;
    std::array<std::unique_ptr<qvtest::FakeKioskPrinter>, 3> printers;
    clsScriptProcessor processor;
    QList<Request> requests;
    int32_t refuse = 0;
};

TEST_F(PrinterLoopsTest, EachPassWritesToItsOwnPrinterAndTheLoopEndsOnTheUsersPrinter)
{
    ASSERT_EQ(Run("<LOOPPRINTERS 1 '*' '58'>pass <LOOPVALUE> of <LOOPMAX>|<ENDLOOPPRINTERS>after"), 0)
        << ErrorString(processor.LastError()).toStdString();
    for (int n = 0; n < 3; ++n) {
        const QByteArray own = "pass " + QByteArray::number(n + 1) + " of \x03|";
        EXPECT_TRUE(WaitFor([&] { return printers[n]->Received().contains(own); })) << "printer " << n + 1;
        EXPECT_EQ(printers[n]->Received().count("pass"), 1) << "printer " << n + 1 << " got only its own pass";
    }
    EXPECT_EQ(home.Read(5), QByteArray("after"));
    const QList<Request> passes{{0x5001, Guid(0).toLatin1()}, {0x5011, "58"},
                                {0x5001, Guid(1).toLatin1()}, {0x5011, "58"},
                                {0x5001, Guid(2).toLatin1()}, {0x5011, "58"}};
    EXPECT_EQ(requests.mid(0, 6), passes);
    EXPECT_EQ(requests.size(), 8);
    ExpectHome();
}

TEST_F(PrinterLoopsTest, LeavingTheLoopEarlyStillReturnsToTheUsersPrinter)
{
    const struct {
        const char* script;
        int32_t status;
    } cases[] = {
        {"<LOOPPRINTERS 1 '*'>pass<LOOPVALUE><EXITLOOP><ENDLOOPPRINTERS>", 0},
        {"<LOOPPRINTERS 1 '*'>pass<LOOPVALUE><NOSUCHCOMMAND><ENDLOOPPRINTERS>", ErrUnrecognizedCommand},
        {"<LOOPPRINTERS 1 '*'>pass<LOOPVALUE><STOP><ENDLOOPPRINTERS>", ErrCanceled},
    };
    for (const auto& c : cases) {
        requests.clear();
        EXPECT_EQ(Run(c.script), c.status) << c.script;
        EXPECT_EQ(requests.size(), 4) << c.script << ": one pass, then the return";
        ExpectHome();
    }
    EXPECT_TRUE(WaitFor([&] { return printers[0]->Received().contains("pass1"); }))
        << "EXITLOOP sends the pass's output to the pass's printer";
    EXPECT_FALSE(printers[1]->Received().contains("pass"));
}

TEST_F(PrinterLoopsTest, ReturningFromAFunctionInsideThePassSendsThePassToItsOwnPrinter)
{
    // The function returns in the second pass.
    ASSERT_EQ(Run("<FUNCTION f><DECLARE @second 0><LOOPPRINTERS 1 '*'>pass<LOOPVALUE>|<IF @second><RETURN><ENDIF>"
                  "<SET @second 1><ENDLOOPPRINTERS><ENDFUNCTION><CALL @f>after"),
              0)
        << ErrorString(processor.LastError()).toStdString();
    EXPECT_TRUE(WaitFor([&] { return printers[1]->Received().contains("pass2|"); }))
        << "the second pass's output reached the second printer";
    EXPECT_EQ(home.Read(5), QByteArray("after")) << "and nothing of it reached the user's printer";
    EXPECT_FALSE(printers[2]->Received().contains("pass"));
    EXPECT_EQ(requests.size(), 6) << "two passes, then the return";
    ExpectHome();
}

TEST_F(PrinterLoopsTest, ACancelWhileThePassIsSentStillReturnsToTheUsersPrinter)
{
    // The user cancels once the first pass has its printer.
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck,
                     [this](bool& cancel) { cancel = cancel || requests.size() >= 2; });
    EXPECT_EQ(Run("<LOOPPRINTERS 1 '*'>pass<ENDLOOPPRINTERS>"), ErrCanceled);
    ExpectHome();
}

// A stop during the search ends the run as cancelled, whether or not a host
// checks the stop as the window does: no block runs and nothing after the
// search is sent.
TEST_F(PrinterLoopsTest, AStopDuringTheSearchEndsTheRunWithNothingMoreSent)
{
    QObject::connect(connection.get(), &clsCommuncation::StatusMessage, [this] { connection->RequestCancelPrint(); });
    bool hostChecks = false;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck,
                     [&](bool& cancel) { cancel = cancel || (hostChecks && connection->CancelPrint()); });
    for (const bool checks : {true, false}) {
        hostChecks = checks;
        for (const char* script : {"a<LOOPPRINTERS 1 '*'>b<ENDLOOPPRINTERS>c", "a<DETECT 1 '*'>c"}) {
            SCOPED_TRACE(std::string(script) + (checks ? " with" : " without") + " the host's check");
            {
                const clsCommuncation::RunsCancel run(*connection);
                EXPECT_EQ(Run(script), ErrCanceled);
            }
            connection->ResetCancelPrint();
            EXPECT_FALSE(home.ReadAvailable().contains('c'));
            EXPECT_TRUE(requests.isEmpty()) << "no printer was switched to";
        }
    }
    for (const auto& printer : printers)
        EXPECT_EQ(printer->Enquiries(), 0) << "no port was asked after the stop";
}

TEST_F(PrinterLoopsTest, ARefusedProfileEndsTheRunMarkingTheFilterAndStillReturns)
{
    refuse = 0x5001;
    EXPECT_EQ(Run("<LOOPPRINTERS 1 '*'>x<ENDLOOPPRINTERS>"), ErrProfileNotFound);
    EXPECT_EQ(processor.LastErrorLocation(), 17) << "the filter, inside its quotes";
    EXPECT_EQ(connection->CommSettings->TransmitPort(), home.SlavePath());
}

TEST_F(PrinterLoopsTest, NoPrinterFoundSkipsTheBlockAndLeavesTheConnectionAlone)
{
    EXPECT_EQ(Run("a<LOOPPRINTERS 1 'NOSUCHGUID'>b<ENDLOOPPRINTERS>c"), 0);
    EXPECT_EQ(home.Read(2), QByteArray("ac"));
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(connection->CommSettings->TransmitPort(), home.SlavePath());
}

TEST_F(PrinterLoopsTest, BlocksThatDoNotMatchAndSimpleRunsAreRefused)
{
    const FaultCase cases[] = {
        {"<ENDLOOPPRINTERS>", ErrEndLoopWithoutLoop, 1, 15},
        {"<LOOP 2><ENDLOOPPRINTERS><ENDLOOP>", ErrOperationStackOutOfSync, 9, 15},
        {"<LOOPPRINTERS 1 '*'>", ErrInvalidInSimpleMode, 0, 20},
    };
    ExpectFault(processor, cases[2]);
    for (const auto& c : {cases[0], cases[1]}) {
        EXPECT_EQ(Run(c.script), c.status) << c.script;
        EXPECT_EQ(processor.LastErrorLocation(), c.location) << c.script;
        EXPECT_EQ(processor.LastErrorLength(), c.length) << c.script;
    }
    EXPECT_EQ(Run("<LOOPPRINTERS 1 '*'>x"), ErrLoopWithoutEndLoop);
    EXPECT_TRUE(requests.isEmpty()) << "nothing was switched";
}

} // namespace
