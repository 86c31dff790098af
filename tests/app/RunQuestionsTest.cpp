// A command-line run on a display, driven to each question the program can
// ask in a run: only the script's own questions, the progress window and the
// box of a failed run (which the run does not wait for) may map, whichever
// process maps them, and every run ends by itself with its status and its
// sentence on standard error.

#include "CommandLineRun.h"
#include "platform/PrintSpooler.h"
#include "support/PrivateSpooler.h"
#include "support/ProgramProcess.h"
#include "support/PseudoTerminal.h"
#include "support/WindowMapWatch.h"
#include "support/WindowSteps.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using qvtest::RunResult;

// The progress window of a run.
const QString kProgressTitle = QStringLiteral(" Please wait...");
// The box that a failed run leaves on the display.
const QRegularExpression kFailureTitle(QStringLiteral("^Quorvel: the run of .+ failed$"));
// Ample for a run that waits for nobody; a run still going then waits at a window.
constexpr qint64 kPatienceMs = 30000;

class RunQuestionsTest : public qvtest::DisplayRunTest {
protected:
    void SetUp() override
    {
        DisplayRunTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        watch = std::make_unique<qvtest::WindowMapWatch>(server->Display());
        ASSERT_TRUE(watch->Failure().empty()) << watch->Failure();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), display);
    }

    struct WatchedRun {
        RunResult run;
        // The titles of the windows that mapped during the run.
        QStringList mapped;
        qint64 elapsedMs = 0;
    };

    // Runs the program on the display; a run still going after the patience is ended.
    WatchedRun RunWatched(const QStringList& arguments, const std::function<void(QProcess&)>& whileRunning = {})
    {
        watch->Clear();
        QElapsedTimer clock;
        clock.start();
        WatchedRun watched;
        watched.run = Run(arguments, [&](QProcess& program) {
            if (whileRunning)
                whileRunning(program);
            if (clock.hasExpired(kPatienceMs))
                program.kill();
        });
        watched.elapsedMs = clock.elapsed();
        // A failed run's box maps once the run has ended: it is waited for, so
        // that it maps during no later run.
        const QDeadlineTimer deadline(kPatienceMs);
        while (watched.run.exitCode > 0 && watch->Mapped().indexOf(kFailureTitle) < 0 && !deadline.hasExpired())
            QThread::msleep(20);
        watched.mapped = watch->Mapped();
        return watched;
    }

    // The windows that mapped and are neither the progress window, a failed
    // run's box, nor one of the script's questions.
    static QStringList Unexpected(const QStringList& mapped, const QStringList& scriptQuestions, bool failed)
    {
        QStringList unexpected;
        for (const QString& title : mapped)
            if (title != kProgressTitle && !(failed && kFailureTitle.match(title).hasMatch()) &&
                !scriptQuestions.contains(title))
                unexpected.append(title);
        return unexpected;
    }

    // That the run ended by itself with the status and the sentence, and that
    // no window of the program's own mapped.
    static void ExpectEndedUnasked(const WatchedRun& watched, int exitCode, const QString& sentence,
                                   const QStringList& scriptQuestions = {})
    {
        EXPECT_TRUE(watched.run.finished && watched.elapsedMs < kPatienceMs)
            << "the run ends by itself, without waiting at a window";
        EXPECT_EQ(watched.run.exitCode, exitCode) << watched.run.standardError.toStdString();
        EXPECT_TRUE(QString::fromUtf8(watched.run.standardError).contains(sentence))
            << watched.run.standardError.toStdString();
        EXPECT_EQ(Unexpected(watched.mapped, scriptQuestions, exitCode != 0), QStringList())
            << "only the script's own questions, the progress window and a failed run's box map";
        EXPECT_EQ(watched.mapped.indexOf(kFailureTitle) >= 0, exitCode != 0)
            << "a failed run shows what it said in a box: " << watched.mapped.join(u'|').toStdString();
    }

    QString Job(const QString& script) { return WriteCollection(QStringLiteral("job.qvc"), script); }

    QString ConfigurationFolder() const { return home.filePath(QStringLiteral("config/Norvale/Quorvel")); }

    std::unique_ptr<qvtest::WindowMapWatch> watch;
};

QStringList RunArguments(const QString& job) { return {QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}; }

} // namespace

TEST_F(RunQuestionsTest, TheProgramsOwnQuestionsNeitherShowNorWait)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString deadPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const QByteArray collection = [this] {
        QFile whole(Job(QStringLiteral("Hello<CR><LF>") + QString(3000, u'x')));
        return whole.open(QIODevice::ReadOnly) ? whole.readAll() : QByteArray();
    }();
    const QString settingsFile = ConfigurationFolder() + QStringLiteral("/QuorvelConfiguration.xml");
    const QProcessEnvironment before = environment;
    const struct {
        const char* what;
        QString port;
        // Makes the job and returns it.
        std::function<QString()> job;
        QString sentence;
        bool fullDisk = false;
    } cases[] = {
        {"a printer that refuses the connection", deadPort, [this] { return Job(QStringLiteral("Hello")); },
         QStringLiteral("The transmitting port failed to open. %1: Connection refused.").arg(deadPort)},
        {"a script error", PrinterPort(), [this] { return Job(QStringLiteral("Before<NOSUCHCOMMAND>After")); },
         QStringLiteral("Unrecognized command")},
        {"a damaged document", PrinterPort(), [&] { return WriteFile(QStringLiteral("cut.qvc"), collection.left(40)); },
         QStringLiteral("Quorvel could not load the file ")},
        {"a full disk", PrinterPort(), [this] { return Job(QStringLiteral("Hello")); },
         QStringLiteral("Quorvel could not write the file %1: No space left on device").arg(settingsFile), true},
        {"the console the script asks for", PrinterPort(),
         [this] { return Job(QStringLiteral("<EXTERN 20485 \"\">")); },
         QStringLiteral("The script asked for the console, a window that waits for a person")},
        {"the transfer window the script asks for", PrinterPort(),
         [this] { return Job(QStringLiteral("<EXTERN 20489 \"\">")); },
         QStringLiteral("The script asked for the Transfer File window, a window that waits for a person")},
        {"the node browser the script asks for", PrinterPort(),
         [this] { return Job(QStringLiteral("<EXTERN 20496 \"\">")); },
         QStringLiteral("The script asked for the Node Browser, a window that waits for a person")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
#ifdef QV_SANITIZED_BUILD
        // The sanitizers' runtime takes the place of the calls the preload answers.
        if (c.fullDisk)
            continue;
#endif
        // Settings that lack branches: the start writes them.
        UseTransmitPort(c.port);
        environment = before;
        if (c.fullDisk) {
            environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(REFUSING_FILES));
            environment.insert(QStringLiteral("QV_FULL_FOLDER"), ConfigurationFolder());
        }
        const WatchedRun watched = RunWatched(RunArguments(c.job()));
        ExpectEndedUnasked(watched, 1, c.sentence);
        EXPECT_FALSE(watched.run.received.contains("After"));
    }

    // The script's own question shows and waits for its answer, whoever shows it.
    environment = before;
    UseTransmitPort(PrinterPort());
    const QString asking = Job(QStringLiteral("Hello<MSGBOX \"Go on?\" 0 \"Job question\">World"));
    const qvtest::Step answer{"the script's question shows",
                              qvtest::WholeTitle(QStringLiteral("Job question")),
                              {QStringLiteral("key"), QStringLiteral("Return")}};
    bool answered = false;
    std::string failure;
    const WatchedRun watched = RunWatched(RunArguments(asking), [&](QProcess& program) {
        if (!answered && program.state() == QProcess::Running) {
            answered = true;
            if (!qvtest::Perform(answer, display, program, failure))
                program.kill();
        }
    });
    EXPECT_TRUE(failure.empty()) << failure;
    ExpectEndedUnasked(watched, 0, QString(), {QStringLiteral("Job question")});
    EXPECT_TRUE(watched.mapped.contains(QStringLiteral("Job question"))) << watched.mapped.join(u'|').toStdString();
    EXPECT_EQ(watched.run.received, QByteArray("HelloWorld"));
}

// A spooler printer installed on the serial port the run is to use: what to
// do with it is the program's own question, answered by leaving the port to
// the printer.
TEST_F(RunQuestionsTest, APortOccupiedBySpoolerPrinterIsLeftToItUnasked)
{
    PrivateSpooler spooler;
    if (const QString why = spooler.Start(); !why.isEmpty())
        GTEST_SKIP() << "no private print spooler: " << why.toStdString();
    environment.insert(QStringLiteral("CUPS_SERVER"), qEnvironmentVariable("CUPS_SERVER"));
    porttest::PseudoTerminal terminal;
    ASSERT_FALSE(terminal.SlavePath().isEmpty()) << "no pseudo-terminal";
    ASSERT_TRUE(spooler.AddRawQueue(QStringLiteral("qvserial"), QStringLiteral("serial:") + terminal.SlavePath()));
    UseTransmitPort(terminal.SlavePath());

    const WatchedRun watched = RunWatched(RunArguments(Job(QStringLiteral("Hello"))));

    ExpectEndedUnasked(watched, 1,
                       QStringLiteral("Port Settings Require Attention: The printer qvserial of the print spooler is "
                                      "installed on the port %1.")
                           .arg(terminal.SlavePath()));
    const QList<platform::SpoolerPrinter> queues = platform::SpoolerPrinters();
    ASSERT_EQ(queues.size(), 1);
    EXPECT_EQ(queues[0].deviceUri, QStringLiteral("serial:") + terminal.SlavePath()) << "the printer stays on its port";
}
