// A command-line run on a desktop: its progress window shows from a copy of
// the program soon after the job starts, its lines moving, and Cancel or the
// window's close cancels the run; a copy killed, or a display that stops
// answering, leaves the job to end well with every byte sent; and a run that
// fails shows what it said on standard error in a box that stays after the
// run has ended.

#include "DesktopFixture.h"

#include "comm/LoopbackPrinter.h"
#include "support/NeedsXServer.h"
#include "support/ProgramProcess.h"
#include "support/StandInDisplays.h"
#include "support/Xdotool.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using qvtest::WholeTitle;

const QString kProgressTitle = WholeTitle(QStringLiteral(" Please wait..."));
const QString kFailureTitle = WholeTitle(QStringLiteral("Quorvel: the run of job.qvc failed"));
constexpr int kJobBytes = 400000;
// The bytes a stalling printer reads before it stops until it is told to go on.
constexpr int kBytesBeforeStall = 100000;
const QByteArray kCancelled = "Quorvel: The user canceled the operation. The device acknowledged ";

QByteArray Settings(const QByteArray& port)
{
    // A write waits for a stalled printer longer than any check here takes.
    return "<commsettings><Setting Name=\"TransmitPort\">" + port +
           "</Setting><Setting Name=\"TCPWriteTimeout\">65535</Setting></commsettings>";
}

QByteArray PrinterPort(const LoopbackPrinter& printer)
{
    return "TCP/IP:127.0.0.1:" + QByteArray::number(printer.Port());
}

class RunProgressTest : public DesktopFixture {
protected:
    // Starts "quorvel -EXE" on a job of that script to that port.
    void StartRun(const QByteArray& port, const QString& script)
    {
        ASSERT_TRUE(desktop->WriteSettings(Settings(port)));
        const QString job = desktop->HomePath(QStringLiteral("job.qvc"));
        ASSERT_TRUE(QuorvelDesktop::WriteCollection(job, script));
        ASSERT_TRUE(desktop->Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job})) << desktop->Failure();
    }

    // The progress window, found once it shows.
    QString ProgressWindow()
    {
        QString window;
        EXPECT_TRUE(desktop->WaitForWindow(kProgressTitle, window)) << desktop->Failure();
        return window;
    }

    // The program's copies show on the display through the relay.
    void UseRelay(const qvtest::StallingXRelay& relay)
    {
        desktop->SetVariable(QStringLiteral("DISPLAY"), QString::fromStdString(relay.Display()));
        // The relay passes bytes, never descriptors: the toolkit's shared
        // memory, which it asks for by descriptor, is not offered through it.
        desktop->SetVariable(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
    }

    bool Says(const QByteArray& text) const { return desktop->StandardError().contains(text); }

    // The process that shows the window.
    qint64 Owner(const QString& window) const
    {
        return qvtest::RunXdotool({QStringLiteral("getwindowpid"), window}, desktop->Display(), nullptr,
                                  QDeadlineTimer(QuorvelDesktop::kStepTimeoutMs))
            .output.trimmed()
            .toLongLong();
    }
};

} // namespace

// The window shows within 2 s of the job's first byte reaching the printer,
// drawn by a process other than the run, and its byte count moves; the
// click on Cancel, or the window manager's close, ends the run as a cancelled
// run ends, and the window goes with it.
TEST_F(RunProgressTest, TheWindowShowsItsLinesMovingAndCancelOrCloseCancelsTheRun)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the window closed" : "Cancel clicked");
        // 8 KB a second: the job would take minutes.
        LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 8, 0});
        ASSERT_NE(printer.Port(), 0);
        StartRun(PrinterPort(printer), QStringLiteral("<STRING 4000000 65>"));
        ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Received() > 0; }, "the job's first byte"))
            << desktop->Failure();
        QElapsedTimer sinceFirstByte;
        sinceFirstByte.start();
        ASSERT_TRUE(desktop->WaitUntil([&] { return desktop->Shows(kProgressTitle); }, "the progress window shows"))
            << desktop->Failure();
        EXPECT_LT(sinceFirstByte.elapsed(), 2000);
        const QString window = ProgressWindow();
        const qint64 copy = Owner(window);
        EXPECT_GT(copy, 0);

        const QImage before = desktop->Picture(window);
        QThread::msleep(800);
        const QImage after = desktop->Picture(window);
        ASSERT_FALSE(before.isNull());
        EXPECT_NE(before, after) << "the count of bytes written moves";

        const QRect area = QRect(QPoint(), before.size());
        if (closeBox) {
            ASSERT_TRUE(desktop->KeysToEnd(window, {QStringLiteral("alt+F4")})) << desktop->Failure();
        } else {
            // Cancel stands in the bottom right corner.
            ASSERT_TRUE(desktop->ClickToEnd(window, area.bottomRight() - QPoint(40, 24))) << desktop->Failure();
        }
        ASSERT_TRUE(desktop->EndsWithin(QuorvelDesktop::kStepTimeoutMs));
        EXPECT_EQ(desktop->ExitCode(), 1) << desktop->StandardError().toStdString();
        EXPECT_TRUE(Says(kCancelled)) << desktop->StandardError().toStdString();
        EXPECT_FALSE(Says("progress window on")) << desktop->StandardError().toStdString();
        EXPECT_TRUE(desktop->WaitUntil([copy] { return qvtest::Ended(copy); }, "the window's copy has ended"))
            << desktop->Failure();
        QThread::msleep(1000);
        EXPECT_FALSE(qvtest::RunXdotool({QStringLiteral("search"), QStringLiteral("--name"), kFailureTitle},
                                        desktop->Display(), nullptr, QDeadlineTimer(QuorvelDesktop::kStepTimeoutMs))
                         .done)
            << "a cancel the person asked for shows no failure";
    }
}

// A copy killed, or a display that stops passing anything once the window
// shows: the run says so in one line and the job ends well, every byte sent.
TEST_F(RunProgressTest, AKilledCopyOrAStalledDisplayLeavesTheJobToEndWell)
{
    const int server = desktop->Display().mid(1).toInt();
    qvtest::StallingXRelay relay(server);
    ASSERT_FALSE(relay.Display().empty()) << "no X display number between 50 and 99 is free on loopback";
    const struct {
        const char* what;
        bool stall;
        const char* said;
    } cases[] = {
        {"the copy killed", false, "ended abnormally; the job goes on without it."},
        {"the display stalled", true, "has not answered for 10 s; the job goes on without it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stall)
            UseRelay(relay);
        LoopbackPrinter printer({LoopbackPrinter::Ending::Stall, kBytesBeforeStall, 0, 0});
        ASSERT_NE(printer.Port(), 0);
        StartRun(PrinterPort(printer), QStringLiteral("<STRING %1 65>").arg(kJobBytes));
        const QString window = ProgressWindow();
        const qint64 copy = Owner(window);
        ASSERT_GT(copy, 0);
        if (c.stall) {
            // Once the copy has had time to prove its display (every 2 s).
            QThread::msleep(2500);
            relay.Stall();
        } else {
            ::kill(pid_t(copy), SIGKILL);
        }
        ASSERT_TRUE(desktop->WaitUntil([&] { return Says(c.said); }, "the run says what became of its window"))
            << desktop->Failure() << "\n"
            << desktop->StandardError().toStdString();
        EXPECT_TRUE(desktop->Running()) << "the job goes on";
        EXPECT_TRUE(desktop->WaitUntil([copy] { return qvtest::Ended(copy); }, "the window's copy has ended"))
            << desktop->Failure();
        printer.Resume();
        ASSERT_TRUE(desktop->EndsWithin(QuorvelDesktop::kStepTimeoutMs));
        EXPECT_EQ(desktop->ExitCode(), 0) << desktop->StandardError().toStdString();
        EXPECT_TRUE(desktop->WaitUntil([&] { return printer.Finished() == 1; }, "the printer has read to the end"))
            << desktop->Failure();
        EXPECT_EQ(printer.Received(), kJobBytes);
        EXPECT_EQ(desktop->StandardError().count("progress window on"), 1) << desktop->StandardError().toStdString();
    }
}

// The window's copy never outlives its run, however the run ends: not even
// stuck on a display that has stopped answering, where it reads nothing.
TEST_F(RunProgressTest, TheWindowEndsWithItsRunKilledWhateverItsDisplayDoes)
{
    qvtest::StallingXRelay relay(desktop->Display().mid(1).toInt());
    ASSERT_FALSE(relay.Display().empty()) << "no X display number between 50 and 99 is free on loopback";
    UseRelay(relay);
    LoopbackPrinter printer({LoopbackPrinter::Ending::Stall, kBytesBeforeStall, 0, 0});
    ASSERT_NE(printer.Port(), 0);
    StartRun(PrinterPort(printer), QStringLiteral("<STRING %1 65>").arg(kJobBytes));
    const qint64 copy = Owner(ProgressWindow());
    ASSERT_GT(copy, 0);
    relay.Stall();
    desktop->Kill();
    EXPECT_TRUE(desktop->WaitUntil([copy] { return qvtest::Ended(copy); }, "the window's copy has ended"))
        << desktop->Failure();
}

// A refused port: the run has ended with status 1 while the box with its
// reason shows, from a program of its own, until the person closes it.
TEST_F(RunProgressTest, AFailedRunShowsItsReasonInABoxThatOutlivesTheRun)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QByteArray deadPort = "TCP/IP:127.0.0.1:" + QByteArray::number(closed.serverPort());
    closed.close();
    StartRun(deadPort, QStringLiteral("Hello"));
    ASSERT_TRUE(desktop->EndsWithin(QuorvelDesktop::kStepTimeoutMs));
    EXPECT_EQ(desktop->ExitCode(), 1) << desktop->StandardError().toStdString();
    EXPECT_TRUE(Says("Quorvel: The transmitting port failed to open. " + deadPort + ": Connection refused."))
        << desktop->StandardError().toStdString();

    const QString display = desktop->Display();
    const qvtest::XdotoolOutcome box =
        qvtest::WaitForVisibleWindow(kFailureTitle, display, nullptr, QDeadlineTimer(QuorvelDesktop::kStepTimeoutMs));
    ASSERT_TRUE(box.done) << box.error;
    const QString boxWindow = QString::fromLatin1(box.output);
    const qint64 boxProgram = Owner(boxWindow);
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(boxProgram));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    const QList<QByteArray> arguments = commandLine.readAll().split('\0');
    ASSERT_GE(arguments.size(), 4);
    EXPECT_TRUE(desktop->StandardError().contains(arguments[3] + '\n'))
        << "the box says what the run said: " << arguments[3].toStdString();
    EXPECT_NE(::getsid(pid_t(boxProgram)), ::getsid(0)) << "the box has a session of its own";
    QThread::msleep(1000);
    const auto shows = [&] {
        return qvtest::RunXdotool(
                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), kFailureTitle},
                   display, nullptr, QDeadlineTimer(QuorvelDesktop::kStepTimeoutMs))
            .done;
    };
    EXPECT_TRUE(shows()) << "the box stays until the person closes it";
    const qvtest::XdotoolOutcome answered =
        qvtest::RunXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), boxWindow,
                            QStringLiteral("key"), QStringLiteral("Return")},
                           display, nullptr, QDeadlineTimer(QuorvelDesktop::kStepTimeoutMs));
    ASSERT_TRUE(answered.done) << answered.error;
    EXPECT_TRUE(desktop->WaitUntil([&] { return !shows(); }, "the box has gone")) << desktop->Failure();
}
