// The real program run from the command line with "-EXE": no window, the
// script's bytes to the transmit port, and an exit status a shell can test.

#include "comm/LoopbackPrinter.h"
#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

struct RunResult {
    bool finished = false;
    int exitCode = -1;
    QByteArray standardError;
    QByteArray received;
};

class ExecuteRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        environment = qvtest::ProgramEnvironment(home);
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        QObject::connect(&printer, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = printer.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] { received += peer->readAll(); });
        });
    }

    // A collection file holding the script, written as the program saves one.
    QString WriteCollection(const QString& name, const QString& script)
    {
        FakeCollectionForm form;
        form.script = script;
        clsQuorvelCollection collection;
        collection.SetForm(&form);
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(collection.GetSaveReadyData());
        return path;
    }

    void UseTransmitPort(const QString& port)
    {
        ASSERT_TRUE(qvtest::WriteProgramSettings(home, "<commsettings><Setting Name=\"TransmitPort\">" + port.toUtf8() +
                                                           "</Setting></commsettings>"));
    }

    // Runs the program to its end while this process serves the printer;
    // whileRunning is called between the turns of the wait.
    RunResult Run(const QStringList& arguments, const std::function<void(QProcess&)>& whileRunning = {})
    {
        received.clear();
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(QUORVEL_BINARY), arguments);
        RunResult result;
        if (!program.waitForStarted())
            return result;
        QDeadlineTimer deadline(60000);
        while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (whileRunning)
                whileRunning(program);
            program.waitForFinished(20);
        }
        result.finished = program.state() == QProcess::NotRunning;
        if (!result.finished) {
            program.kill();
            program.waitForFinished();
            return result;
        }
        // Bytes still on their way from the ended program.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        result.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        result.standardError = program.readAllStandardError();
        result.received = received;
        return result;
    }

    QString PrinterPort() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()); }

    QTemporaryDir home;
    // The program's environment, with every user folder inside home.
    QProcessEnvironment environment;
    QTcpServer printer;
    QByteArray received;
};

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
         QStringLiteral("The transmitting port failed to open.")},
        {"a file that cannot be opened", PrinterPort(), QString(), false,
         QStringLiteral("Quorvel could not load the file ") + missing +
             QStringLiteral(" because the following error occurred:File Not Found. The execution has been aborted.")},
    };
    for (const auto& c : cases) {
        UseTransmitPort(c.port);
        const QString job = c.written ? WriteCollection(QStringLiteral("job.qvc"), c.script) : missing;
        const RunResult run = Run({QStringLiteral("-exe"), QStringLiteral("-file"), job});
        ASSERT_TRUE(run.finished) << c.what << ": the run never waits for an answer";
        EXPECT_GT(run.exitCode, 0) << c.what;
        EXPECT_TRUE(QString::fromUtf8(run.standardError).contains(c.message))
            << c.what << ": " << run.standardError.toStdString();
        EXPECT_FALSE(run.received.contains("After")) << c.what << ": nothing after the failure is sent";
    }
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
