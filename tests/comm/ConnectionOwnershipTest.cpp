// One owner of the printer connection at a time: the work that claimed it and
// the code that runs straight down from its claim. What the work's waits
// reach by pumping events (a menu item, another window's button, a timer)
// comes one level deeper and is refused, unless it went to the work's own
// window; nothing of it reaches the printer or touches the job's port.

#include "LoopbackPrinter.h"
#include "support/ConnectionFixture.h"

#include "comm/ConnectionOwnership.h"
#include "comm/clsDetectedPrinter.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>

namespace {

const QString kJob = QStringLiteral("A job is running on TCP/IP:127.0.0.1:9100.");

// Runs the step inside an event delivered to the receiver (a timer's), as a
// wait's event pumping delivers it, and returns once it has run.
void FromEventOf(QObject* receiver, const std::function<void()>& step)
{
    bool ran = false;
    auto* timer = new QTimer(receiver);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [&] {
        step();
        ran = true;
    });
    timer->start(0);
    while (!ran)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    delete timer;
}

void FromAnotherEvent(const std::function<void()>& step)
{
    QObject elsewhere;
    FromEventOf(&elsewhere, step);
}

} // namespace

TEST(ConnectionOwnershipTest, TheOwnerAndItsOwnCodeUseTheConnectionAndNobodyElse)
{
    ConnectionOwnership ownership;
    EXPECT_FALSE(ownership.Owned());
    EXPECT_EQ(ownership.Refusal(), QString()) << "nobody owns it: anyone may use it";
    {
        const ConnectionOwnership::Claim job(ownership, kJob);
        ASSERT_TRUE(job.Held());
        EXPECT_EQ(ownership.Refusal(), QString()) << "the owner's own code";
        QString refused;
        bool intruderHeld = true;
        FromAnotherEvent([&] {
            refused = ownership.Refusal();
            const ConnectionOwnership::Claim intruder(ownership, QStringLiteral("A test slip is being sent."));
            intruderHeld = intruder.Held();
        });
        EXPECT_EQ(refused, kJob) << "reached from inside the job's wait";
        EXPECT_FALSE(intruderHeld) << "a claim is no way in";
        {
            // The job's own upload, straight down from the job.
            const ConnectionOwnership::Claim upload(ownership, QStringLiteral("A file is being uploaded."));
            EXPECT_TRUE(upload.Held());
            FromAnotherEvent([&] { refused = ownership.Refusal(); });
            EXPECT_EQ(refused, QStringLiteral("A file is being uploaded.")) << "the innermost work answers";
        }
        FromAnotherEvent([&] { refused = ownership.Refusal(); });
        EXPECT_EQ(refused, kJob);
    }
    EXPECT_FALSE(ownership.Owned());
    QString refused = kJob;
    FromAnotherEvent([&] { refused = ownership.Refusal(); });
    EXPECT_EQ(refused, QString()) << "the connection is free once the job has ended";
}

// A work that opens a window of its own (an upload window) writes from the
// window's buttons, which come deeper than its claim; a timer elsewhere does not
// speak for it, and neither does code the window's event waits for.
TEST(ConnectionOwnershipTest, TheWorksOwnWindowSpeaksForItAndNothingElseDoes)
{
    ConnectionOwnership ownership;
    QObject window;
    QObject button(&window);
    const ConnectionOwnership::Claim open(ownership, QStringLiteral("An upload window is open."), &window);
    QString fromButton = QStringLiteral("unset");
    QString fromElsewhere;
    QString fromInsideTheButtonsWait;
    FromEventOf(&button, [&] {
        fromButton = ownership.Refusal();
        FromAnotherEvent([&] { fromInsideTheButtonsWait = ownership.Refusal(); });
    });
    FromAnotherEvent([&] { fromElsewhere = ownership.Refusal(); });
    EXPECT_EQ(fromButton, QString());
    EXPECT_EQ(fromElsewhere, QStringLiteral("An upload window is open."));
    EXPECT_EQ(fromInsideTheButtonsWait, QStringLiteral("An upload window is open."));
}

// The time limit of a write fires from the connection's own timer, deeper than
// the writer, and acts for it; only while it does.
TEST(ConnectionOwnershipTest, TheConnectionsOwnEventsActForTheOwner)
{
    ConnectionOwnership ownership;
    const ConnectionOwnership::Claim job(ownership, kJob);
    QString inTurn = QStringLiteral("unset");
    QString afterTurn;
    FromAnotherEvent([&] {
        {
            const ConnectionOwnership::OwnersTurn turn(ownership);
            inTurn = ownership.Refusal();
        }
        afterTurn = ownership.Refusal();
    });
    EXPECT_EQ(inTurn, QString());
    EXPECT_EQ(afterTurn, kJob);
}

class ConnectionOwnershipConnectionTest : public ConnectionFixture {};

// Every way into the connection, tried from an event the job's wait delivers:
// each is refused with the job's sentence and changes nothing, and the printer
// gets the job's bytes alone, on the job's one connection.
TEST_F(ConnectionOwnershipConnectionTest, WhatDoesNotOwnTheConnectionReachesNeitherThePrinterNorThePort)
{
    LoopbackPrinter printer({});
    ASSERT_NE(printer.Port(), 0) << "no loopback listener";
    const QString port = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port());
    UsePort(port, true);
    // Switching polling off reopens the port: one more way to reset it.
    connection->CommSettings->PollEnabled = true;
    QStringList refusals;
    QObject::connect(connection.get(), &clsCommuncation::UseRefused,
                     [&](const QString& owner) { refusals.append(owner); });
    const QByteArray first(3000, 'j');
    const QByteArray second(5000, 'k');
    clsCommuncation& io = *connection;
    const struct {
        const char* name;
        std::function<bool()> refused;
    } intrusions[] = {
        {"write", [&] { return io.WriteDataByt("\x1B\x05\x01", 3, false, false) == 1; }},
        {"text write", [&] { return io.WriteData(QStringLiteral("ENQ"), false) == 1; }},
        {"raw write", [&] { return io.WriteString(QStringLiteral("raw")) == 1; }},
        {"byte list",
         [&] {
             return io.WriteByteSeq({0x1B, 0x50, 0x00}) == 1;
         }},
        {"enquiry",
         [&] {
             QByteArray reply("stale");
             int32_t received = -1;
             return io.WriteDataReplyByt("\x1B\x05\x50\x00", reply, 0, received, clsCommuncation::ReplyUntilQuiet) ==
                        1 &&
                    reply.isEmpty() && received == 0;
         }},
        {"close",
         [&] {
             io.ClosePorts(true);
             return io.bolPortIsOpen;
         }},
        {"close in order", [&] { return !io.ClosePortsInOrder() && io.bolPortIsOpen; }},
        {"open", [&] { return io.ExplicitOpenPorts() == clsCommuncation::OpenFailed; }},
        {"reopen", [&] { return io.QueryOpenPorts(true) == clsCommuncation::OpenFailed; }},
        {"port change",
         [&] {
             io.ChangePortName(QStringLiteral("TCP/IP:127.0.0.1:1"));
             return io.bolPortIsOpen;
         }},
        {"port trial", [&] { return !io.bolTryPortName(QStringLiteral("TCP/IP:127.0.0.1:1")); }},
        {"detect",
         [&] {
             QList<clsDetectedPrinter> found;
             return !io.AutoDetectPrinter(0, QStringLiteral("*"), false, found) && io.bolPortIsOpen;
         }},
        {"polling switched",
         [&] {
             io.TempDisablePolling(false);
             return io.bolPortIsOpen;
         }},
    };
    {
        const ConnectionOwnership::Claim job(connection->Ownership(), kJob);
        ASSERT_EQ(connection->WriteDataByt(first, int32_t(first.size()), false, false), 0);
        for (const auto& intrusion : intrusions) {
            bool refused = false;
            FromAnotherEvent([&] { refused = intrusion.refused(); });
            EXPECT_TRUE(refused) << intrusion.name;
        }
        EXPECT_EQ(refusals.size(), qsizetype(std::size(intrusions)));
        EXPECT_EQ(refusals.value(0), kJob);
        EXPECT_EQ(connection->CommSettings->TransmitPort(), port);
        ASSERT_EQ(connection->WriteDataByt(second, int32_t(second.size()), false, false), 0);
        EXPECT_EQ(connection->WaitForDelivery(), 0);
        EXPECT_TRUE(connection->ClosePortsInOrder()) << "the owner's own close";
    }
    ASSERT_TRUE(WaitFor([&] { return printer.Finished() == printer.Connections().size(); }));
    EXPECT_EQ(printer.Connections(), QList<QByteArray>{first + second});
}
