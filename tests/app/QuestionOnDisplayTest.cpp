// A command-line run on a private display whose script asks a question: the
// question shows from a program of its own, whose answer reaches the job; a
// question program that is killed or crashes leaves the run its cautious
// answer, said with the display named; a run ended meanwhile takes the
// question down with it.

#include "CommandLineRun.h"
#include "support/NeedsXServer.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/WindowSteps.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using qvtest::RunResult;

class QuestionOnDisplayTest : public qvtest::CommandLineRunTest {};

} // namespace

TEST_F(QuestionOnDisplayTest, TheScriptsQuestionIsAskedByAProgramOfItsOwn)
{
    if (const std::string why = qvtest::MissingXPrograms({"xdotool"}); !why.empty())
        return qvtest::WithoutXServer(why);
    const qvtest::PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const QString display = QString::fromStdString(server.Display());
    NameOnly("DISPLAY", display.toLocal8Bit());
    UseTransmitPort(PrinterPort());
    const QString box = QStringLiteral("Hello<SADD \"\" (MSGBOX \"Go on?\" 4 \"Job question\")>World");
    // A crash is the sanitizers' report and status 1 in their build.
    const QByteArray noAnswer = "Quorvel: the script's question got no answer on the display named by DISPLAY (" +
                                display.toUtf8() + "): its window ";
    const QList<QStringList> pressReturn = {{QStringLiteral("key"), QStringLiteral("Return")}};

    // What happens to the question once it shows: keys answer it, the
    // question's program is ended by a signal, or the run is.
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
        {"Return pressed in the box", box, QStringLiteral("Job question"), pressReturn, 0, 0, 0, "Hello\x06World", ""},
        {"text typed into the input box", QStringLiteral("Hello <INPUTBOX \"Name?\" \"\" \"Job input\">"),
         QStringLiteral("Job input"),
         QList<QStringList>{{QStringLiteral("type"), QStringLiteral("typed text")}} + pressReturn, 0, 0, 0,
         "Hello typed text", ""},
        {"the question's program killed",
         box,
         QStringLiteral("Job question"),
         {},
         SIGKILL,
         0,
         0,
         "Hello\x07World",
         noAnswer},
        {"the question's program crashed",
         box,
         QStringLiteral("Job question"),
         {},
         SIGSEGV,
         0,
         0,
         "Hello\x07World",
         noAnswer},
        {"the run ended by a signal",
         box,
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
        const QString job = WriteCollection(QStringLiteral("job.qvc"), c.script);
        const QString title = qvtest::WholeTitle(c.title);
        qint64 question = 0;
        qint64 run = 0;
        std::string failure;
        QElapsedTimer clock;
        clock.start();
        const RunResult result = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE"), job}, [&](QProcess& program) {
            if (clock.hasExpired(qvtest::kStepTimeoutMs))
                program.kill();
            if (question != 0 || program.state() != QProcess::Running)
                return;
            run = program.processId();
            const QDeadlineTimer deadline(qvtest::kStepTimeoutMs);
            const qvtest::XdotoolOutcome window = qvtest::WaitForVisibleWindow(title, display, program, deadline);
            const qvtest::XdotoolOutcome owner =
                window.done ? qvtest::RunXdotool({QStringLiteral("getwindowpid"), QString::fromLatin1(window.output)},
                                                 display, program, deadline)
                            : window;
            question = owner.done ? owner.output.trimmed().toLongLong() : -1;
            if (question <= 0 || question == run) {
                failure = question == run ? "the question shows from the run's own process" : owner.error;
                program.kill();
            } else if (c.signalToQuestion != 0) {
                ::kill(pid_t(question), c.signalToQuestion);
            } else if (c.signalToRun != 0) {
                ::kill(pid_t(run), c.signalToRun);
            } else {
                for (const QStringList& keys : c.keys)
                    if (!qvtest::Perform({"the question shows", title, keys}, display, program, failure))
                        return program.kill();
            }
        });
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
