// The real program run from the command line with "-EXE": no window, the
// script's bytes to the transmit port, and an exit status a shell can test.

#include "CommandLineRun.h"
#include "comm/LoopbackPrinter.h"
#include "documents/ByteFields.h"
#include "documents/FakeCollectionForm.h"
#include "documents/clsBytCompressor.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "support/LoopbackListener.h"
#include "support/NeedsXServer.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/WindowSteps.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qvtest::RunResult;

class ExecuteRunTest : public qvtest::CommandLineRunTest {};

} // namespace

TEST_F(ExecuteRunTest, TheScriptsBytesReachThePrinterAndTheRunEndsWell)
{
    UseTransmitPort(PrinterPort());
    const QString job = WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("Hello<CR><LF><h 1B40>\r\nEnd"));

    const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});

    ASSERT_TRUE(run.finished) << "the run ends by itself";
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.received, QByteArray("Hello\r\n\x1b\x40"
                                       "End"))
        << "exactly the script's bytes";
    // The platform warns of every window shown, sized or raised: a run without
    // a window does none of that.
    EXPECT_FALSE(run.standardError.contains("This plugin does not support")) << run.standardError.toStdString();
}

// The job is read without an editor window, and its line breaks reach the
// printer as an editor window would have given them to the run.
TEST_F(ExecuteRunTest, LineBreaksOfTheJobAreThoseOfItsEditorText)
{
    UseTransmitPort(PrinterPort());
    const QString job = WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("<RAW>a\nb\rc\r\nd<ENDRAW>e\n"));

    const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.received, QByteArray("a\r\nb\r\nc\r\nde"));
}

// Whatever stops a run, nobody waits at a window: the reason goes to standard
// error, the cautious answer is taken and the status tells the shell.
TEST_F(ExecuteRunTest, AFailedRunEndsWithItsReasonAndAFailingStatus)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString deadPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const QString missing = home.filePath(QStringLiteral("missing.qvc"));
    const struct {
        const char* what;
        QString port;
        QString script;
        bool written;
        QString message;
    } cases[] = {
        {"a script error", PrinterPort(), QStringLiteral("Before<NOSUCHCOMMAND>After"), true,
         QStringLiteral("Unrecognized command")},
        {"a printer that does not answer", deadPort, QStringLiteral("Hello"), true,
         QStringLiteral("The transmitting port failed to open. %1: Connection refused.\n").arg(deadPort)},
        {"an address without a port number", QStringLiteral("TCP/IP:127.0.0.1:"), QStringLiteral("Hello"), true,
         QStringLiteral("The transmitting port failed to open. TCP/IP:127.0.0.1: \"127.0.0.1:\" is no network address "
                        "with a port number")},
        {"a file that cannot be opened", PrinterPort(), QString(), false,
         QStringLiteral("Quorvel could not load the file ") + missing +
             QStringLiteral(" because the following error occurred: File Not Found. The execution has been aborted.")},
    };
    for (const auto& c : cases) {
        UseTransmitPort(c.port);
        const QString job = c.written ? WriteCollection(QStringLiteral("job.qvc"), c.script) : missing;
        const RunResult run = Run({QStringLiteral("-exe"), QStringLiteral("-file"), job});
        ASSERT_TRUE(run.finished) << c.what << ": the run never waits for an answer";
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(QString::fromUtf8(run.standardError).contains(c.message))
            << c.what << ": " << run.standardError.toStdString();
        EXPECT_FALSE(run.standardError.contains("dialog")) << c.what << ": a run without windows points to none";
        EXPECT_FALSE(run.received.contains("After")) << c.what << ": nothing after the failure is sent";
    }
}

// On a display too a command-line run is a job that nobody may be watching:
// the program's own failure messages go to standard error and the status
// tells the shell, while a question the script asks in its own words still
// shows its box and takes the answer given there.
TEST_F(ExecuteRunTest, OnADisplayOnlyTheScriptsOwnQuestionsShowAWindow)
{
    if (const std::string why = qvtest::MissingXPrograms({"xdotool"}); !why.empty())
        return qvtest::WithoutXServer(why);
    const qvtest::PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const QString display = QString::fromStdString(server.Display());
    NameOnly("DISPLAY", display.toLocal8Bit());
    // A run that waits at a box would wait for ever: it is ended well before.
    constexpr qint64 kPatienceMs = 30000;
    QElapsedTimer clock;
    const auto patience = [&clock](QProcess& program) {
        if (clock.hasExpired(kPatienceMs))
            program.kill();
    };

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString deadPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const struct {
        const char* what;
        QString port;
        QString script;
        QString message;
    } failures[] = {
        {"a printer that does not answer", deadPort, QStringLiteral("Hello"),
         QStringLiteral("The transmitting port failed to open. %1: Connection refused.\n").arg(deadPort)},
        {"a script error", PrinterPort(), QStringLiteral("Before<NOSUCHCOMMAND>After"),
         QStringLiteral("Unrecognized command")},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        UseTransmitPort(c.port);
        const QString job = WriteCollection(QStringLiteral("job.qvc"), c.script);
        clock.start();
        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}, patience);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << "the run ends by itself, without waiting at a box; "
                                   << run.standardError.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.standardError).contains(c.message)) << run.standardError.toStdString();
    }

    UseTransmitPort(PrinterPort());
    const QString job =
        WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("Hello<MSGBOX \"Go on?\" 0 \"Job question\">World"));
    const qvtest::Step answer{"the script's question shows",
                              qvtest::WholeTitle(QStringLiteral("Job question")),
                              {QStringLiteral("key"), QStringLiteral("Return")}};
    bool answered = false;
    std::string failure;
    clock.start();
    const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}, [&](QProcess& program) {
        if (!answered && program.state() == QProcess::Running) {
            answered = true;
            if (!qvtest::Perform(answer, display, program, failure))
                program.kill();
        }
        patience(program);
    });
    EXPECT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.received, QByteArray("HelloWorld"));
}

// The emulated printer stores its state while the job goes on; a state that
// cannot be written (a file size limit the settings fit and the state does
// not) fails the run as every failed write of the program's files does.
TEST_F(ExecuteRunTest, AStateTheEmulatedPrinterCannotSaveFailsTheRun)
{
    UseTransmitPort(QStringLiteral("Emulation Mode"));
    const QString job =
        WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("hello<CR><LF><ESC>&<4>more<CR><LF>"));
    const QStringList arguments{QStringLiteral("-EXE"), QStringLiteral("-FILE"), job};
    // A first run completes the settings file, so that the limited run has no need to write it.
    const RunResult free = Run(arguments);
    ASSERT_TRUE(free.finished);
    ASSERT_EQ(free.exitCode, 0) << free.standardError.toStdString();
    const QString state = home.filePath(QStringLiteral("config/Norvale/Quorvel/PrinterState.tes"));
    const qint64 stateSize = QFileInfo(state).size();
    const qint64 settingsSize =
        QFileInfo(home.filePath(QStringLiteral("config/Norvale/Quorvel/QuorvelConfiguration.xml"))).size();
    ASSERT_LT(settingsSize, stateSize) << "a limit between the two sizes exists";
    ASSERT_TRUE(QFile::remove(state));

    childSetup = [limit = rlim_t(stateSize - 1)] {
        const struct rlimit bound {
            limit, limit
        };
        ::setrlimit(RLIMIT_FSIZE, &bound);
        std::signal(SIGXFSZ, SIG_IGN);
    };
    const RunResult limited = Run(arguments);

    ASSERT_TRUE(limited.finished);
    EXPECT_EQ(limited.exitCode, 1) << limited.standardError.toStdString();
    EXPECT_TRUE(limited.standardError.contains(("There was an error writing the emulated printer state to " + state +
                                                " (File too large). The state was not saved.")
                                                   .toUtf8()))
        << limited.standardError.toStdString();
    EXPECT_FALSE(QFile::exists(state));
}

// A command-line run holds its document in no window: a save the script asks
// for cannot be made, and the run says so and fails, whichever way it asked.
TEST_F(ExecuteRunTest, ADocumentSaveTheScriptAsksForFailsTheRunThatCannotMakeIt)
{
    UseTransmitPort(PrinterPort());
    const struct {
        QString script;
        // What reaches the printer; a save asked for at once ends the script there.
        QByteArray sent;
    } cases[] = {
        {QStringLiteral("<SAVEFILE NOW>After"), QByteArray()},
        {QStringLiteral("<SAVEFILE ONSUCCESS>Whole"), "Whole"},
        {QStringLiteral("<SAVEFILE FORCED>Whole"), "Whole"},
    };
    for (const auto& c : cases) {
        const QString job = WriteCollection(QStringLiteral("job.qvc"), c.script);
        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});
        ASSERT_TRUE(run.finished) << c.script.toStdString();
        EXPECT_EQ(run.exitCode, 1) << c.script.toStdString() << ": " << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains("The script asked for its document to be saved (<SAVEFILE>), but the "
                                               "document is in no window, as in a command-line run: it was not "
                                               "saved."))
            << c.script.toStdString() << ": " << run.standardError.toStdString();
        EXPECT_EQ(run.received, c.sent) << c.script.toStdString();
    }
    // The failure names the place, counted from 1, of the command that asked for the save.
    const RunResult placed =
        Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"),
             WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("Before<SAVEFILE NOW>After"))});
    EXPECT_TRUE(placed.standardError.contains("error at 7.")) << placed.standardError.toStdString();
}

// An internal error, here the system refusing the memory for a large job,
// ends the run with a failing status as every other failure does: no way out
// of a command-line run leaves the process waiting.
TEST_F(ExecuteRunTest, AnInternalErrorEndsTheRunWithAFailingStatus)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer's allocator takes the place of the one whose large allocations are made "
                    "to fail";
#endif
    UseTransmitPort(PrinterPort());
    const QString job = WriteCollection(QStringLiteral("job.qvc"),
                                        QStringLiteral("Start") + QString(9 << 20, u'x') + QStringLiteral("After"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_ALLOCATIONS));

    const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});

    ASSERT_TRUE(run.finished) << "the run ends by itself";
    EXPECT_GT(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("Out of memory")) << run.standardError.toStdString();
    EXPECT_FALSE(run.received.contains("After")) << "nothing after the failure is sent";
}

// The error log is written only where it is a regular file: a link in its
// place leads nowhere, and a FIFO, read or not, neither holds the run nor
// receives the record. The run still ends by itself, with the record and the
// reason the log could not take it on standard error.
TEST_F(ExecuteRunTest, AnInternalErrorIsNeverWrittenThroughALinkOrIntoAFifo)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer's allocator takes the place of the one whose large allocations are made "
                    "to fail";
#endif
    UseTransmitPort(PrinterPort());
    const QString job = WriteCollection(QStringLiteral("job.qvc"),
                                        QStringLiteral("Start") + QString(9 << 20, u'x') + QStringLiteral("After"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_ALLOCATIONS));
    const QString log = home.filePath(QStringLiteral("config/Norvale/Quorvel/errlog.txt"));
    const QString target = home.filePath(QStringLiteral("elsewhere.txt"));
    const QByteArray targetText = "another file\n";
    const struct {
        const char* what;
        std::function<bool()> make;
        bool readFifo;
    } cases[] = {
        {"a link to another file", [&] { return QFile::link(target, log); }, false},
        {"a FIFO nobody reads", [&] { return ::mkfifo(QFile::encodeName(log).constData(), 0600) == 0; }, false},
        {"a FIFO someone reads", [&] { return ::mkfifo(QFile::encodeName(log).constData(), 0600) == 0; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(log);
        QFile other(target);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write(targetText);
        other.close();
        ASSERT_TRUE(c.make());
        const int reader = c.readFifo ? ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK) : -1;

        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});

        char leaked[64];
        const ssize_t read = reader >= 0 ? ::read(reader, leaked, sizeof leaked) : 0;
        if (reader >= 0)
            ::close(reader);
        ASSERT_TRUE(run.finished) << "the run ends by itself";
        EXPECT_GT(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains("Error Description: Out of memory")) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains("Quorvel: the error could not be added to " + QFile::encodeName(log) +
                                               ": it is not a regular file."))
            << run.standardError.toStdString();
        EXPECT_LE(read, 0) << "nothing reached the FIFO's reader";
        EXPECT_EQ(QFileInfo(target).size(), targetText.size()) << "the link's target is untouched";
    }
}

TEST_F(ExecuteRunTest, ADamagedCollectionFailsTheRunAndSendsNothing)
{
    UseTransmitPort(PrinterPort());
    const QString job =
        WriteCollection(QStringLiteral("whole.qvc"), QStringLiteral("Hello<CR><LF>") + QString(3000, u'x'));
    QFile whole(job);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    for (const qsizetype length : {qsizetype(20), qsizetype(40), bytes.size() / 2}) {
        SCOPED_TRACE(length);
        const QString cut = home.filePath(QStringLiteral("cut.qvc"));
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.left(length));
        file.close();
        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), cut});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains("Quorvel could not load the file")) << run.standardError.toStdString();
        // Nothing opens on a run without windows, and the file is the user's own.
        EXPECT_FALSE(run.standardError.contains("unsaved copy")) << run.standardError.toStdString();
        EXPECT_FALSE(run.standardError.contains("contact Norvale")) << run.standardError.toStdString();
        EXPECT_TRUE(run.received.isEmpty());
    }
}

// A signal cancels the run as the user's Cancel does, whatever the script is
// doing: the status tells which signal, standard error what the printer took.
TEST_F(ExecuteRunTest, ASignalCancelsTheRunAndTellsWhatThePrinterTook)
{
    UseTransmitPort(PrinterPort());
    const struct {
        const char* what;
        const char* script;
    } scripts[] = {
        {"an endless loop", "Start<SLEEP 1><LOOP><ENDLOOP>"},
        {"a sleep in a loop", "Start<SLEEP 1><LOOP><SLEEP 10000><ENDLOOP>"},
    };
    for (const auto& script : scripts) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(script.what) + ", signal " + std::to_string(signal));
            const QString job = WriteCollection(QStringLiteral("job.qvc"), QString::fromLatin1(script.script));
            bool signalled = false;
            const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}, [&](QProcess& program) {
                // Once the run has sent what comes before its loop.
                if (!signalled && received == "Start") {
                    signalled = true;
                    ::kill(pid_t(program.processId()), signal);
                }
            });
            ASSERT_TRUE(run.finished) << "the signal ended the run";
            EXPECT_TRUE(signalled);
            EXPECT_EQ(run.exitCode, 128 + signal) << run.standardError.toStdString();
            EXPECT_TRUE(run.standardError.contains("The device acknowledged 5 bytes."))
                << run.standardError.toStdString();
            EXPECT_EQ(run.received, "Start");
        }
    }
}

// A printer that reads nothing has still taken what its system acknowledged:
// the count told after a signal is what it reads once it drains.
TEST_F(ExecuteRunTest, ASignalWhileThePrinterReadsNothingTellsWhatItReceives)
{
    const QString job = WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("<STRING 10000000 65>"));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        LoopbackPrinter printer({LoopbackPrinter::Ending::Stall, 0, 0, 0});
        ASSERT_NE(printer.Port(), 0) << "no loopback listener";
        UseTransmitPort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port()));
        QElapsedTimer connected;
        bool signalled = false;
        const RunResult ended = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}, [&](QProcess& program) {
            if (!connected.isValid() && !printer.Connections().isEmpty())
                connected.start();
            // Once the program has filled what the printer's system takes.
            if (!signalled && connected.isValid() && connected.elapsed() > 500) {
                signalled = true;
                ::kill(pid_t(program.processId()), SIGTERM);
            }
        });
        ASSERT_TRUE(ended.finished);
        EXPECT_EQ(ended.exitCode, 128 + SIGTERM) << ended.standardError.toStdString();
        printer.Resume();
        QDeadlineTimer drained(10000);
        while (printer.Finished() < 1 && !drained.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QRegularExpressionMatch told =
            QRegularExpression(QStringLiteral("The device acknowledged (\\d+) bytes?\\."))
                .match(QString::fromUtf8(ended.standardError));
        ASSERT_TRUE(told.hasMatch()) << ended.standardError.toStdString();
        EXPECT_EQ(told.captured(1).toLongLong(), printer.Received());
        EXPECT_GT(printer.Received(), 0);
    }
}

namespace {

// A network printer that keeps its side of the first connection open once the
// program has ended its own, until the program connects again: only a stop
// ends the program's wait for that close before its limit. Every later
// connection is read to its end.
class HoldingPrinter {
public:
    uint16_t Port() const { return m_listener.Port(); }
    // The program has ended the first connection, and the printer holds it.
    bool Holding() const { return m_holding; }
    QByteArray Received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    void Serve(int fd, const std::atomic<bool>& stop)
    {
        char buffer[4096];
        while (!stop) {
            if (!LoopbackListener::Ready(fd))
                continue;
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            std::lock_guard lock(m_mutex);
            m_received.append(buffer, got);
        }
        if (m_served++ > 0)
            return;
        m_holding = true;
        while (!stop && !m_listener.ConnectionWaiting())
            ;
    }

    std::atomic<int> m_served{0};
    std::atomic<bool> m_holding{false};
    mutable std::mutex m_mutex;
    QByteArray m_received;
    LoopbackListener m_listener{[this](int fd, const std::atomic<bool>& stop) { Serve(fd, stop); }};
};

} // namespace

// A signal while DETECT searches stops the run there: the search's own end
// never clears the run's stop, and nothing after it reaches the printer. The
// search begins by closing the printer's connection; the printer holds its
// side, so the signal comes while the search waits for it.
TEST_F(ExecuteRunTest, ASignalDuringDetectionEndsTheRunWithNothingMoreSent)
{
    HoldingPrinter holding;
    ASSERT_NE(holding.Port(), 0) << "no loopback listener";
    // Long enough that only the stop ends the wait for the held close.
    ASSERT_TRUE(qvtest::WriteProgramSettings(
        home, "<commsettings><Setting Name=\"TransmitPort\">TCP/IP:127.0.0.1:" + QByteArray::number(holding.Port()) +
                  "</Setting><Setting Name=\"TCPWriteTimeout\">65535</Setting></commsettings>"));
    const QString job = WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("AAAA<DETECT 1 '*'>BBBB<CR><LF>"));
    bool signalled = false;

    const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}, [&](QProcess& program) {
        if (!signalled && holding.Holding()) {
            signalled = true;
            ::kill(pid_t(program.processId()), SIGTERM);
        }
    });

    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(signalled) << "the search closed the printer's connection";
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("the run was cancelled by signal 15")) << run.standardError.toStdString();
    EXPECT_FALSE(holding.Received().contains("BBBB")) << holding.Received().toStdString();
}

// The run closes its port in order at its end: only the printer's own close
// after ours says that it read every byte. A reset in its place, with the
// last bytes acknowledged but never read, fails the run.
TEST_F(ExecuteRunTest, APrinterThatResetsInPlaceOfItsCloseFailsTheRun)
{
    constexpr int64_t kJob = 1000000;
    const QString job = WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("<STRING 1000000 65>"));
    for (const auto ending : {LoopbackPrinter::Ending::Close, LoopbackPrinter::Ending::Reset}) {
        const bool reset = ending == LoopbackPrinter::Ending::Reset;
        SCOPED_TRACE(reset ? "reset" : "orderly close");
        LoopbackPrinter printer({ending, reset ? kJob - 576 : kJob, 0, 50});
        ASSERT_NE(printer.Port(), 0) << "no loopback listener";
        UseTransmitPort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port()));
        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, reset ? 1 : 0) << run.standardError.toStdString();
        EXPECT_EQ(run.standardError.contains("The system failed to write data"), reset)
            << run.standardError.toStdString();
        const QList<QByteArray> connections = printer.Connections();
        ASSERT_FALSE(connections.isEmpty());
        EXPECT_EQ(connections.first(), QByteArray(reset ? kJob - 576 : kJob, 'A'));
    }
}

// A run from the command line is a job whose caller reads its status: a
// running copy of the program never takes it over, whatever became of it.
TEST_F(ExecuteRunTest, ARunningCopyNeverTakesOverACommandLineRun)
{
    ASSERT_TRUE(qvtest::WriteProgramSettings(
        home, "<generalsettings><Setting Name=\"CreateNewInstance\">False</Setting></generalsettings>"
              "<commsettings><Setting Name=\"TransmitPort\">" +
                  PrinterPort().toUtf8() + "</Setting></commsettings>"));
    QProcess running;
    running.setProcessEnvironment(environment);
    running.setWorkingDirectory(home.path());
    running.start(QStringLiteral(QUORVEL_BINARY), {});
    ASSERT_TRUE(running.waitForStarted());
    const QString socket = home.filePath(QStringLiteral("runtime/Quorvel/%1").arg(running.processId()));
    QDeadlineTimer listening(30000);
    while (!QFile::exists(socket) && !listening.hasExpired())
        running.waitForFinished(20);
    ASSERT_TRUE(QFile::exists(socket)) << "the window copy listens for files handed to it";

    const struct {
        const char* what;
        QString file;
        int exitCode;
        QByteArray received;
    } cases[] = {
        {"a job", WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("Hello")), 0, "Hello"},
        {"a missing file", home.filePath(QStringLiteral("missing.qvc")), 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), c.file});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError.toStdString();
        EXPECT_EQ(run.received, c.received);
    }
    EXPECT_EQ(running.state(), QProcess::Running);
    ::kill(pid_t(running.processId()), SIGTERM);
    EXPECT_TRUE(running.waitForFinished(30000));
}

namespace {

// A loopback listener whose queue of connections is full: the system answers
// no further connect to it, which then hangs until its time limit.
class FullListener {
public:
    FullListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        // A connect the system answers is in the queue at once; the first that
        // stays unanswered shows that the queue is full.
        for (int i = 0; i < 8 && m_pending == 0; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            m_clients.push_back(client);
            (void)::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
            pollfd answered{client, POLLOUT, 0};
            if (::poll(&answered, 1, 500) == 0)
                ++m_pending;
        }
        if (m_pending > 0)
            m_port = ntohs(address.sin_port);
    }
    ~FullListener()
    {
        for (const int client : m_clients)
            ::close(client);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    // 0 when the queue could not be filled.
    quint16 Port() const { return m_port; }

    // Whether a connect other than those that fill the queue waits for an answer.
    bool AnotherConnectWaits() const
    {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QByteArray remote = QByteArray::number(m_port, 16).toUpper().rightJustified(4, '0').prepend(':');
        int waiting = 0;
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // The state 02 is a connect sent and not yet answered.
            if (fields.size() > 3 && fields[2].endsWith(remote) && fields[3] == "02")
                ++waiting;
        }
        return waiting > m_pending;
    }

private:
    int m_listener = -1;
    std::vector<int> m_clients;
    int m_pending = 0;
    quint16 m_port = 0;
};

} // namespace

// Every wait a script can be in, and the connect to its printer, ends at once
// on a signal, as the user's Cancel ends it; the status tells which signal.
TEST_F(ExecuteRunTest, ASignalEndsEveryWaitAtOnce)
{
    FullListener hanging;
    ASSERT_NE(hanging.Port(), 0) << "the listener's queue could not be filled";
    const int endSignals[] = {SIGTERM, SIGINT, SIGHUP};
    const struct {
        const char* what;
        const char* script;
        bool hangingPrinter;
    } cases[] = {
        {"SLEEP", "Start<SLEEP 60000>After", false},
        {"WAIT", "Start<WAIT 60000>After", false},
        {"WAITFORDATA", "Start<WAITFORDATA 60000>After", false},
        {"WAITFORCHAR", "Start<PURGE><WAITFORCHAR 6 60000>After", false},
        {"POLL", "Start<POLL 60000>After", false},
        {"POLL in an expression", "Start<DECLARE @r><SET @r (POLL 60000)>After", false},
        {"a connect that hangs", "Start", true},
    };
    int row = 0;
    for (const auto& c : cases) {
        const int signal = endSignals[row++ % 3];
        SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(signal));
        // The connect's own time limit is far beyond the bound of this test.
        ASSERT_TRUE(qvtest::WriteProgramSettings(
            home, "<commsettings><Setting Name=\"TransmitPort\">" +
                      (c.hangingPrinter ? QStringLiteral("TCP/IP:127.0.0.1:%1").arg(hanging.Port()) : PrinterPort())
                          .toUtf8() +
                      "</Setting><Setting Name=\"TCPWriteTimeout\">60000</Setting></commsettings>"));
        const QString job = WriteCollection(QStringLiteral("job.qvc"), QString::fromLatin1(c.script));
        QElapsedTimer sinceSignal;
        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}, [&](QProcess& program) {
            const bool waiting = c.hangingPrinter ? hanging.AnotherConnectWaits() : received == "Start";
            if (!sinceSignal.isValid() && waiting) {
                sinceSignal.start();
                ::kill(pid_t(program.processId()), signal);
            }
        });
        ASSERT_TRUE(run.finished) << "the signal ended the run";
        ASSERT_TRUE(sinceSignal.isValid()) << "the run reached its wait";
        EXPECT_LT(sinceSignal.elapsed(), 5000) << "the run ended soon after the signal";
        EXPECT_EQ(run.exitCode, 128 + signal) << run.standardError.toStdString();
        EXPECT_FALSE(run.received.contains("After"));
    }
}

// A FIFO nobody writes to would block the open for ever, and a device has no
// end to read to: neither is opened, and the run says why.
TEST_F(ExecuteRunTest, WhatIsNotARegularFileIsRefusedAndTheRunEndsByItself)
{
    UseTransmitPort(PrinterPort());
    const QString fifo = home.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto refusedRun = [](const QString& file) {
        return QStringLiteral("Quorvel could not load the file ") + file +
               QStringLiteral(" because the following error occurred: it is not a regular file.");
    };
    const struct {
        const char* what;
        QString file;
        QString message;
    } cases[] = {
        {"-FILE of a FIFO", fifo, refusedRun(fifo)},
        {"-FILE of a device", QStringLiteral("/dev/zero"), refusedRun(QStringLiteral("/dev/zero"))},
        {"<FILE> of a FIFO",
         WriteCollection(QStringLiteral("fifo.qvc"),
                         QStringLiteral("Before<FILE '") + fifo + QStringLiteral("'>After")),
         QStringLiteral("Not a regular file error at 13.")},
        {"<FILE> of /dev/zero",
         WriteCollection(QStringLiteral("zero.qvc"), QStringLiteral("Before<FILE '/dev/zero'>After")),
         QStringLiteral("Not a regular file error at 13.")},
        {"<FILE> of /dev/urandom",
         WriteCollection(QStringLiteral("urandom.qvc"), QStringLiteral("Before<FILE \"/dev/urandom\">After")),
         QStringLiteral("Not a regular file error at 13.")},
        {"<FILE> of /dev/null",
         WriteCollection(QStringLiteral("null.qvc"), QStringLiteral("Before<FILE /dev/null>After")),
         QStringLiteral("Not a regular file error at 12.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), c.file});
        ASSERT_TRUE(run.finished) << "the run ends by itself";
        EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.standardError).contains(c.message)) << run.standardError.toStdString();
        EXPECT_FALSE(run.received.contains("After"));
    }
}

namespace {

// A resource whose compressed data declare far more than their stream can
// hold: 2,000,000,000 bytes from about 1,000.
std::shared_ptr<clsSingleStoredFileByt> ResourceDeclaringTooMuch(const QString& name)
{
    // Bytes that do not compress, so that the stream runs past 1,000 bytes.
    QByteArray noise(4000, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    clsSingleStoredFileByt packed;
    packed.SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    packed.SetUncompressedData(noise);
    const QByteArray form = packed.GetData();
    auto resource = std::make_shared<clsSingleStoredFileByt>();
    resource->SetName(name);
    resource->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    resource->SetData("2000000000" + form.sliced(form.indexOf('\0')).first(1001));
    return resource;
}

void AddResource(FakeCollectionForm& form, const std::shared_ptr<clsSingleStoredFileByt>& resource)
{
    QString collectionKey = QStringLiteral("job");
    QString personalKey;
    form.files->CreateStoredFile(collectionKey, personalKey);
    form.files->SetWorkingObject(resource);
    form.files->FileComplete();
}

// Collection data given a new file checksum, so that only what lies inside is damaged.
QByteArray Resealed(const QByteArray& savedFile, const std::function<void(QByteArray&)>& damage)
{
    QByteArray data = savedFile.first(savedFile.size() - 5);
    damage(data);
    data.append('\0');
    ByteFields::AppendInt32(data, int32_t(ByteFields::Crc32(data)));
    return data;
}

} // namespace

// What stops a run is named in the one message a run without windows gives.
TEST_F(ExecuteRunTest, AFailureInTheScriptNamesItsCause)
{
    UseTransmitPort(PrinterPort());
    const QByteArray deep = QByteArray(300, '(') + "65" + QByteArray(300, ')');
    const struct {
        const char* what;
        QString script;
        QString message;
    } cases[] = {
        {"an expression nested too deep",
         QStringLiteral("Before<[") + QString::fromLatin1(deep) + QStringLiteral("]>After"),
         QStringLiteral("Expression nesting too deep error at ")},
        {"a resource sent whose data cannot be unpacked", QStringLiteral("Before<RESOURCE 'packed'>After"),
         QStringLiteral("Resource damaged error at ")},
        {"a resource read whose data cannot be unpacked",
         QStringLiteral("Before<DECLARE @x><SET @x (RESOURCE 'packed')>After"),
         QStringLiteral("Resource damaged error at ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCollectionForm form;
        form.script = c.script;
        AddResource(form, ResourceDeclaringTooMuch(QStringLiteral("packed")));
        const QString job = WriteFile(QStringLiteral("job.qvc"), SavedCollection(form));
        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.standardError).contains(c.message)) << run.standardError.toStdString();
        EXPECT_FALSE(run.standardError.contains("There was an internal")) << run.standardError.toStdString();
        EXPECT_FALSE(run.received.contains("After"));
    }
}

// Collection data that pass the file's checksum and still do not load: the
// run fails with what is wrong with them.
TEST_F(ExecuteRunTest, ADamagedCollectionThatPassesItsChecksumFailsWithItsReason)
{
    UseTransmitPort(PrinterPort());
    FakeCollectionForm withResource;
    withResource.script = QStringLiteral("Hello");
    auto logo = std::make_shared<clsSingleStoredFileByt>();
    logo->SetName(QStringLiteral("logo"));
    logo->SetData(QByteArray(100, 'L'));
    AddResource(withResource, logo);
    const QByteArray damagedResource = Resealed(
        SavedCollection(withResource), [](QByteArray& data) { data[data.indexOf(QByteArray(100, 'L'))] = 'X'; });

    FakeCollectionForm plain;
    plain.script = QStringLiteral("Hello");
    // The empty container is the last field but the reserved number; its count
    // is made to promise files, its own checksum kept true.
    const QByteArray countWithoutFiles = Resealed(SavedCollection(plain), [](QByteArray& data) {
        QByteArray image = data.sliced(data.size() - 16, 8);
        image.replace(4, 4, QByteArray(4, char(0xFF)));
        ByteFields::AppendInt32(image, int32_t(ByteFields::Crc32(image)));
        data.replace(data.size() - 16, 12, image);
    });
    int32_t code = 0;
    const QByteArray compressedScript = clsBytCompressor().bytEasyCompress("Hello", code);
    ASSERT_EQ(code, 0);
    const QByteArray damagedScript = Resealed(SavedCollection(plain), [&](QByteArray& data) {
        data.replace(data.indexOf(compressedScript) + compressedScript.size() - 4, 4, "xxxx");
    });

    const struct {
        const char* what;
        QByteArray file;
        QString reason;
    } cases[] = {
        {"a resource damaged inside", damagedResource, QStringLiteral("Stored File Container Failed CRC32 Check")},
        {"a container that counts files it does not hold", countWithoutFiles,
         QStringLiteral("Stored File Container Holds Fewer Files Than It Counts")},
        {"a damaged script", damagedScript, QStringLiteral("The compressed script is damaged")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString job = WriteFile(QStringLiteral("job.qvc"), c.file);
        const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.standardError)
                        .contains(QStringLiteral("Quorvel could not load the file ") + job +
                                  QStringLiteral(" because the following error occurred: ") + c.reason +
                                  QStringLiteral(". The execution has been aborted.")))
            << run.standardError.toStdString();
        EXPECT_TRUE(run.received.isEmpty());
    }
}

// A run needs no display; the window does, and says so instead of starting
// where nobody can see it.
TEST_F(ExecuteRunTest, WithoutADisplayARunGoesOnAndTheWindowSaysItNeedsOne)
{
    UseTransmitPort(PrinterPort());
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    const QString job = WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("Hello"));
    const struct {
        QStringList arguments;
        int exitCode;
        QByteArray received;
        const char* message;
    } cases[] = {
        {{QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}, 0, "Hello", ""},
        {{QStringLiteral("--EXE"), QStringLiteral("-FILE"), job}, 1, "", "needs a display"},
        {{}, 1, "", "needs a display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const RunResult run = Run(c.arguments);
        ASSERT_TRUE(run.finished) << "the program ends by itself";
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError.toStdString();
        EXPECT_EQ(run.received, c.received);
        EXPECT_TRUE(run.standardError.contains(c.message)) << run.standardError.toStdString();
    }
}

// The printer emulator keeps nothing of a run's output: the run says so and
// names the setting to change, whatever its script does, and its status is
// the script's. A run to a printer says nothing of it.
TEST_F(ExecuteRunTest, ARunToThePrinterEmulatorSaysItsOutputIsNotKept)
{
    const QByteArray note = "Quorvel: The transmit port is Emulation Mode: the script's output goes to the printer "
                            "emulator and is not kept. To print it, choose the printer's port as the transmit port "
                            "(Options > Port Setup, the setting TransmitPort).\n";
    const struct {
        QString port;
        QString script;
        int exitCode;
        bool said;
    } cases[] = {
        {QStringLiteral("Emulation Mode"), QStringLiteral("Hello<CR><LF>"), 0, true},
        {QStringLiteral("Emulation Mode"), QStringLiteral("Hello<NOSUCHCOMMAND>"), 1, true},
        {PrinterPort(), QStringLiteral("Hello<CR><LF>"), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.port + QLatin1Char(' ') + c.script).toStdString());
        UseTransmitPort(c.port);
        const RunResult run = Run(
            {QStringLiteral("-EXE"), QStringLiteral("-FILE"), WriteCollection(QStringLiteral("job.qvc"), c.script)});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError.toStdString();
        EXPECT_EQ(run.standardError.count(note), c.said ? 1 : 0) << run.standardError.toStdString();
    }
}

// A run that its script's question cancels (here by the cautious answer to
// <DEFAULTMSG>, nobody being there) ends as a cancelled run of the window
// program does, with the count of what the printer took.
TEST_F(ExecuteRunTest, ACancelledRunSaysSoWithWhatThePrinterTook)
{
    UseTransmitPort(PrinterPort());
    const RunResult run = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"),
                               WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("Hello<DEFAULTMSG>World"))});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
    EXPECT_EQ(run.received, "Hello");
    EXPECT_TRUE(
        run.standardError.endsWith("Quorvel: The user canceled the operation. The device acknowledged 5 bytes.\n"))
        << run.standardError.toStdString();
}
