// A question asked in a program of its own: only a program that answers gives
// an answer, byte for byte; one that cannot start, ends, crashes, has not said
// that its window shows within the bound, or writes anything else gives none
// and says why; a cancelled question ends its program.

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

} // namespace

TEST(QuestionProcessTest, OnlyAProgramThatAnswersGivesAnAnswer)
{
    const QByteArray request = EveryByte();
    // Long enough for a loaded machine to start the program; short for the one that stays silent.
    constexpr int kPatientMs = 30000;
    const struct {
        const char* behaviour;
        int showingMs;
        QString failure;
    } cases[] = {
        {"exit", kPatientMs, QStringLiteral("its program ended with status 3 before its window showed")},
        {"crash", kPatientMs, QStringLiteral("its program ended abnormally before its window showed")},
        {"crash-shown", kPatientMs, QStringLiteral("its window ended abnormally without an answer")},
        {"silent", 500, QStringLiteral("its window did not show within 0.5 s")},
        {"garbage", kPatientMs, QStringLiteral("its program wrote no answer that can be read")},
        {"oversized", kPatientMs, QStringLiteral("its program wrote no answer that can be read")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const platform::QuestionOutcome outcome =
            platform::AskInProgram(StandIn(c.behaviour), request, {}, c.showingMs);
        EXPECT_FALSE(outcome.answer.has_value());
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.failure, c.failure);
    }

    const platform::QuestionOutcome answered = platform::AskInProgram(StandIn("answer"), request, {}, kPatientMs);
    ASSERT_TRUE(answered.answer.has_value()) << answered.failure.toStdString();
    EXPECT_EQ(*answered.answer, "echo:" + request);
    // A question with nothing to show (a menu whose items are all hidden) is answered at once.
    const platform::QuestionOutcome atOnce = platform::AskInProgram(StandIn("answer at once"), request, {}, kPatientMs);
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

// The wait for the person's answer has no bound of its own: only a cancel
// ends it, and then the program is ended with it.
TEST(QuestionProcessTest, ACancelledQuestionEndsItsProgram)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    // The program says its window shows well within the bound; the person
    // then takes longer than the bound, until the cancel.
    constexpr int kShowingMs = 3000;
    constexpr int kCancelMs = kShowingMs + 1000;
    QElapsedTimer clock;
    clock.start();
    const platform::QuestionOutcome outcome = platform::AskInProgram(
        StandIn("shown", pidFile), "question", [&clock] { return clock.hasExpired(kCancelMs); }, kShowingMs);
    EXPECT_TRUE(outcome.cancelled) << outcome.failure.toStdString();
    EXPECT_FALSE(outcome.answer.has_value());
    EXPECT_GE(clock.elapsed(), kCancelMs);
    QFile named(pidFile);
    ASSERT_TRUE(named.open(QIODevice::ReadOnly));
    const pid_t program = pid_t(named.readAll().toInt());
    ASSERT_GT(program, 0);
    EXPECT_EQ(::kill(program, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "the program has ended and was reaped";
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
        if (QFile named(pidFile); named.open(QIODevice::ReadOnly))
            program = pid_t(named.readAll().toInt());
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
