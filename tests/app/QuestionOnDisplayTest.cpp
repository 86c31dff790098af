// A command-line run on a private display whose script asks a question: the
// question shows from a program of its own, whose answer reaches the job,
// however long its text; a question program that is killed, crashes, or is
// stopped, and a display that stalls while the question shows, leave the run
// its cautious answer within the bound, said with the display named; a run
// ended meanwhile takes the question down with it.

#include "CommandLineRun.h"
#include "platform/DisplayHeartbeat.h"
#include "support/ProgramProcess.h"
#include "support/StandInDisplays.h"
#include "support/WindowSteps.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>

namespace {

using qvtest::RunResult;

const QString kBox = QStringLiteral("Hello<SADD \"\" (MSGBOX \"Go on?\" 4 \"Job question\")>World");

class QuestionOnDisplayTest : public qvtest::DisplayRunTest {
protected:
    void SetUp() override
    {
        DisplayRunTest::SetUp();
        UseTransmitPort(PrinterPort());
    }

    // What the run says when its question got no answer on the display it names.
    static QByteArray NoAnswer(const QString& named)
    {
        return "Quorvel: the script's question got no answer on the display named by DISPLAY (" + named.toUtf8() +
               "): its window ";
    }

    // Runs the script; once the question whose title matches shows on the
    // private display, hands the run and its question's program's number to
    // shown(), which does what the case asks (failure says why the run was
    // ended instead).
    RunResult RunAsking(const QString& script, const QString& title,
                        const std::function<void(QProcess&, qint64)>& shown, qint64& question, std::string& failure)
    {
        const QString job = WriteCollection(QStringLiteral("job.qvc"), script);
        const QString whole = qvtest::WholeTitle(title);
        question = 0;
        QElapsedTimer clock;
        clock.start();
        return Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}, [&](QProcess& program) {
            if (clock.hasExpired(qvtest::kStepTimeoutMs))
                program.kill();
            if (question != 0 || program.state() != QProcess::Running)
                return;
            const QDeadlineTimer deadline(qvtest::kStepTimeoutMs);
            const qvtest::XdotoolOutcome window = qvtest::WaitForVisibleWindow(whole, display, program, deadline);
            const qvtest::XdotoolOutcome owner =
                window.done ? qvtest::RunXdotool({QStringLiteral("getwindowpid"), QString::fromLatin1(window.output)},
                                                 display, program, deadline)
                            : window;
            question = owner.done ? owner.output.trimmed().toLongLong() : -1;
            if (question <= 0 || question == program.processId()) {
                failure = question > 0 ? "the question shows from the run's own process" : owner.error;
                program.kill();
            } else {
                shown(program, question);
            }
        });
    }

    // Once its window is visible, the question's program has painted it and
    // said so when its main thread has waited for a second with nothing to do.
    static bool Settled(qint64 question)
    {
        return qvtest::WaitUntilIdle(question, std::chrono::seconds(1),
                                     std::chrono::milliseconds(qvtest::kStepTimeoutMs));
    }
};

} // namespace

TEST_F(QuestionOnDisplayTest, TheScriptsQuestionIsAskedByAProgramOfItsOwn)
{
    NameOnly("DISPLAY", display.toLocal8Bit());
    const QByteArray noAnswer = NoAnswer(display);
    const QList<QStringList> pressReturn = {{QStringLiteral("key"), QStringLiteral("Return")}};

    // What happens to the question once it shows: keys answer it, the
    // question's program is ended or stopped by a signal, or the run is.
    const struct {
        const char* what;
        QString script;
        QString title;
        // xdotool commands given to the window one after another.
        QList<QStringList> keys;
        int signalToQuestion;
        int signalToRun;
        int exitCode;
        QByteArray received;
        QByteArray said;
    } cases[] = {
        {"Return pressed in the box", kBox, QStringLiteral("Job question"), pressReturn, 0, 0, 0, "Hello\x06World", ""},
        {"text typed into the input box", QStringLiteral("Hello <INPUTBOX \"Name?\" \"\" \"Job input\">"),
         QStringLiteral("Job input"),
         QList<QStringList>{{QStringLiteral("type"), QStringLiteral("typed text")}} + pressReturn, 0, 0, 0,
         "Hello typed text", ""},
        {"the question's program killed",
         kBox,
         QStringLiteral("Job question"),
         {},
         SIGKILL,
         0,
         0,
         "Hello\x07World",
         noAnswer},
        // A crash is the sanitizers' report and status 1 in their build.
        {"the question's program crashed",
         kBox,
         QStringLiteral("Job question"),
         {},
         SIGSEGV,
         0,
         0,
         "Hello\x07World",
         noAnswer},
        // As a program held by its display's connection.
        {"the question's program stopped",
         kBox,
         QStringLiteral("Job question"),
         {},
         SIGSTOP,
         0,
         0,
         "Hello\x07World",
         noAnswer + "stopped answering for 10 s"},
        {"the run ended by a signal",
         kBox,
         QStringLiteral("Job question"),
         {},
         0,
         SIGTERM,
         128 + SIGTERM,
         "",
         "cancelled by signal 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 question = 0;
        std::string failure;
        const RunResult result = RunAsking(
            c.script, c.title,
            [&](QProcess& run, qint64 shown) {
                if (c.signalToQuestion == SIGSTOP && !Settled(shown))
                    failure = "the question's program did not settle";
                if (c.signalToQuestion != 0)
                    ::kill(pid_t(shown), c.signalToQuestion);
                else if (c.signalToRun != 0)
                    ::kill(pid_t(run.processId()), c.signalToRun);
                else
                    for (const QStringList& keys : c.keys)
                        if (!qvtest::Perform({"the question shows", qvtest::WholeTitle(c.title), keys}, display, run,
                                             failure))
                            return run.kill();
            },
            question, failure);
        ASSERT_TRUE(failure.empty()) << failure;
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.standardError.toStdString();
        if (c.signalToRun == 0) {
            EXPECT_EQ(result.received, c.received);
        }
        EXPECT_TRUE(result.standardError.contains(c.said)) << result.standardError.toStdString();
        EXPECT_TRUE(qvtest::Ended(question)) << "the question's program ends with its question";
    }
}

// A display that stalls while the question shows holds neither the run nor
// its question: the run hears nothing from the question's window and takes
// the cautious answer within the bound.
TEST_F(QuestionOnDisplayTest, ADisplayThatStallsWhileTheQuestionShowsHoldsNoRun)
{
    qvtest::StallingXRelay stalling(std::stoi(server->Display().substr(1)));
    ASSERT_FALSE(stalling.Display().empty()) << "no X display number between 50 and 99 is free on loopback";
    const QString named = QString::fromStdString(stalling.Display());
    NameOnly("DISPLAY", named.toLocal8Bit());
    environment.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
    QElapsedTimer sinceStall;
    qint64 question = 0;
    std::string failure;
    const RunResult result = RunAsking(
        kBox, QStringLiteral("Job question"),
        [&](QProcess&, qint64 shown) {
            if (!Settled(shown))
                failure = "the question's program did not settle";
            stalling.Stall();
            sinceStall.start();
        },
        question, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(result.finished);
    // The bound, and time for a loaded machine to end the question.
    EXPECT_LT(std::chrono::milliseconds(sinceStall.elapsed()), platform::kHeartbeatSilence + std::chrono::seconds(10));
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(result.received, QByteArray("Hello\x07World")) << "the cautious answer: No";
    EXPECT_TRUE(result.standardError.contains(NoAnswer(named) + "stopped answering for 10 s"))
        << result.standardError.toStdString();
    EXPECT_TRUE(qvtest::Ended(question)) << "the question's program ends with its question";
}

// A question of a million characters shows its start in the window and the
// whole on standard error, and takes the answer given there (how soon it shows
// is measured by the question's own bound, not here).
TEST_F(QuestionOnDisplayTest, AQuestionOfAMillionCharactersShows)
{
    NameOnly("DISPLAY", display.toLocal8Bit());
    const QString text = QStringLiteral("Go on? ").repeated(1000000 / 7);
    qint64 question = 0;
    std::string failure;
    const RunResult result = RunAsking(
        QStringLiteral("Hello<SADD \"\" (MSGBOX \"%1\" 4 \"Long question\")>World").arg(text),
        QStringLiteral("Long question"),
        [&](QProcess& run, qint64) {
            if (!qvtest::Perform({"the long question shows",
                                  qvtest::WholeTitle(QStringLiteral("Long question")),
                                  {QStringLiteral("key"), QStringLiteral("Return")}},
                                 display, run, failure))
                run.kill();
        },
        question, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(result.received, QByteArray("Hello\x06World")) << "Yes, as Return gave it";
    EXPECT_TRUE(result.standardError.contains(text.toUtf8())) << "the whole text is said";
}
