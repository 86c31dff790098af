// A question asked in a program of its own: only a program that answers gives
// an answer, byte for byte; one that cannot start, ends, crashes, has not said
// that its window shows within the bound, goes silent once it shows, or
// writes anything else gives none and says why, and only one that says its
// display failed before its window showed counts as a failed display; a
// cancelled question ends its program.

#include "platform/QuestionProcess.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Every byte but the line end, which ends the request.
QByteArray EveryByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        if (value != '\n')
            bytes.append(char(value));
    return bytes;
}

platform::QuestionProgram StandIn(const char* behaviour, const QString& pidFile = {})
{
    QStringList arguments{QString::fromLatin1(behaviour)};
    if (!pidFile.isEmpty())
        arguments.append(pidFile);
    return {QStringLiteral(QV_QUESTION_STANDIN), arguments};
}

// The number the stand-in wrote to the file, once it has.
pid_t NamedProcess(const QString& pidFile)
{
    QFile named(pidFile);
    return named.open(QIODevice::ReadOnly) ? pid_t(named.readAll().toInt()) : 0;
}

// Long enough for a loaded machine to start the program; short for the one that stays silent.
constexpr int kPatientMs = 30000;

} // namespace

TEST(QuestionProcessTest, OnlyAProgramThatAnswersGivesAnAnswer)
{
    const QByteArray request = EveryByte();
    const struct {
        const char* behaviour;
        platform::QuestionBounds bounds;
        QString failure;
        bool displayFailed;
    } cases[] = {
        {"exit", {kPatientMs}, QStringLiteral("its program ended with status 3 before its window showed"), false},
        {"crash", {kPatientMs}, QStringLiteral("its program ended abnormally before its window showed"), false},
        {"crash-shown", {kPatientMs}, QStringLiteral("its window ended abnormally without an answer"), false},
        {"silent", {500}, QStringLiteral("its window did not show within 0.5 s"), false},
        {"shown", {kPatientMs, 300ms}, QStringLiteral("its window stopped answering for 0.3 s"), false},
        {"garbage", {kPatientMs}, QStringLiteral("its program wrote no answer that can be read"), false},
        {"oversized", {kPatientMs}, QStringLiteral("its program wrote no answer that can be read"), false},
        {"display failed", {kPatientMs}, QStringLiteral("its program could not use the display"), true},
        {"display failed after showing",
         {kPatientMs},
         QStringLiteral("its window closed with status %1 without an answer").arg(platform::kQuestionDisplayFailed),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const platform::QuestionOutcome outcome = platform::AskInProgram(StandIn(c.behaviour), request, {}, c.bounds);
        EXPECT_FALSE(outcome.answer.has_value());
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.displayFailed, c.displayFailed);
    }

    // A start that says its display answers has the bound again after each
    // heartbeat, however long it takes in all.
    for (const auto& [behaviour, bounds] :
         {std::pair{"answer", platform::QuestionBounds{kPatientMs}}, {"slow start", platform::QuestionBounds{1000}}}) {
        SCOPED_TRACE(behaviour);
        const platform::QuestionOutcome answered = platform::AskInProgram(StandIn(behaviour), request, {}, bounds);
        ASSERT_TRUE(answered.answer.has_value()) << answered.failure.toStdString();
        EXPECT_EQ(*answered.answer, "echo:" + request);
        EXPECT_FALSE(answered.displayFailed);
    }
    // A question with nothing to show (a menu whose items are all hidden) is answered at once.
    const platform::QuestionOutcome atOnce =
        platform::AskInProgram(StandIn("answer at once"), request, {}, {kPatientMs});
    ASSERT_TRUE(atOnce.answer.has_value()) << atOnce.failure.toStdString();
    EXPECT_EQ(*atOnce.answer, "at once");
}

// A question that cannot travel, and a program that cannot start, never wait.
TEST(QuestionProcessTest, NothingWaitsForAQuestionThatCannotBeAsked)
{
    const platform::QuestionProgram missing{QStringLiteral("/nonexistent/question-program"), {}};
    const platform::QuestionOutcome notStarted = platform::AskInProgram(missing, "question", {});
    EXPECT_TRUE(notStarted.failure.startsWith(QStringLiteral("its program could not be started")))
        << notStarted.failure.toStdString();
    for (const QByteArray& request : {QByteArray(platform::kMaxRequestBytes + 1, 'q'), QByteArray("two\nlines")}) {
        const platform::QuestionOutcome refused = platform::AskInProgram(missing, request, {});
        EXPECT_TRUE(refused.failure.startsWith(QStringLiteral("the question is too large to show")))
            << refused.failure.toStdString();
    }
}

// The wait for the person's answer has no bound of its own while the window
// says that its display answers: only a cancel ends it, and then the program
// is ended with it. A window that stops saying so, its program stopped as a
// stalled display would hold it, is given up and ended.
TEST(QuestionProcessTest, AWindowIsWaitedForAsLongAsItsDisplayAnswers)
{
    constexpr auto kSilence = 1000ms;
    const struct {
        const char* behaviour;
        bool stopped;
        int cancelMs;
    } cases[] = {{"beating", false, 3000}, {"stopped once shown", true, kPatientMs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString pidFile = folder.filePath(QStringLiteral("pid"));
        QElapsedTimer clock;
        clock.start();
        const platform::QuestionOutcome outcome =
            platform::AskInProgram(StandIn(c.behaviour, pidFile), "question",
                                   [&] { return clock.hasExpired(c.cancelMs); }, {kPatientMs, kSilence});
        EXPECT_FALSE(outcome.answer.has_value());
        EXPECT_EQ(outcome.cancelled, !c.stopped) << outcome.failure.toStdString();
        if (c.stopped) {
            EXPECT_EQ(outcome.failure, QStringLiteral("its window stopped answering for 1 s"));
            EXPECT_FALSE(outcome.displayFailed) << "nothing says that the display failed before its window showed";
        } else {
            EXPECT_GE(clock.elapsed(), c.cancelMs);
        }
        const pid_t program = NamedProcess(pidFile);
        ASSERT_GT(program, 0);
        EXPECT_EQ(::kill(program, 0), -1);
        EXPECT_EQ(errno, ESRCH) << "the program has ended and was reaped";
    }
}

// The asker ends without a word (killed, or crashed) while its question's
// program is stuck past reading anything: the program ends with it, and no
// window is left on the display with nobody to take its answer.
TEST(QuestionProcessTest, AQuestionNeverOutlivesItsAsker)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    QProcess asker;
    asker.start(QStringLiteral(QV_QUESTION_STANDIN), {QStringLiteral("asker"), pidFile});
    ASSERT_TRUE(asker.waitForStarted());
    QDeadlineTimer patience(30000);
    pid_t program = 0;
    while (program <= 0 && !patience.hasExpired()) {
        QThread::msleep(20);
        program = NamedProcess(pidFile);
    }
    ASSERT_GT(program, 0) << "the question's program did not start";
    ::kill(pid_t(asker.processId()), SIGKILL);
    asker.waitForFinished();

    // Gone, or a zombie waiting for whoever took it over to reap it.
    const auto ended = [program] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(program));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };
    QDeadlineTimer bound(10000);
    while (!ended() && !bound.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(ended()) << "the question's program outlived its asker";
    if (!ended())
        ::kill(program, SIGKILL);
}

// The program's side reads one line within the limit and nothing after it,
// and writes only answers that can travel.
TEST(QuestionProcessTest, TheProgramsSideKeepsToOneLineWithinItsLimit)
{
    const struct {
        const char* what;
        QByteArray written;
        bool read;
    } requests[] = {
        {"one line", "question\n", true},
        {"an empty line", "\n", true},
        {"no line end", "question", false},
        {"more after the line", "question\nmore", false},
        {"over the limit", QByteArray(platform::kMaxRequestBytes + 1, 'q') + '\n', false},
    };
    for (const auto& c : requests) {
        SCOPED_TRACE(c.what);
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        // Written from a child: the request may be larger than the pipe holds.
        const pid_t writer = ::fork();
        if (writer == 0) {
            ::close(ends[0]);
            const bool whole = ::write(ends[1], c.written.constData(), size_t(c.written.size())) == c.written.size();
            ::_exit(whole ? 0 : 1);
        }
        ::close(ends[1]);
        const std::optional<QByteArray> read = platform::ReadQuestion(ends[0]);
        ::close(ends[0]);
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        EXPECT_EQ(read.has_value(), c.read);
        if (read && c.read) {
            EXPECT_EQ(*read, c.written.chopped(1));
        }
    }

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    EXPECT_FALSE(platform::TellAnswer(ends[1], "two\nlines"));
    EXPECT_FALSE(platform::TellAnswer(ends[1], QByteArray(platform::kMaxAnswerBytes + 1, 'a')));
    EXPECT_TRUE(platform::TellAnswer(ends[1], "yes"));
    char written[16] = {};
    EXPECT_EQ(::read(ends[0], written, sizeof written), 11);
    EXPECT_STREQ(written, "answer yes\n");
    ::close(ends[0]);
    ::close(ends[1]);
}
