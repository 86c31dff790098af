#include "platform/SessionEndSequence.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

struct Recorded {
    QStringList steps;
    // Why the keep fails; empty while it keeps the work.
    QString keepFailure;
    platform::SessionEndSequence::Steps Steps()
    {
        return {[this] {
                    steps << QStringLiteral("keep");
                    return keepFailure;
                },
                [this] { steps << QStringLiteral("close"); }, [this] { steps << QStringLiteral("without questions"); },
                [this] { steps << QStringLiteral("end process"); }};
    }
};

bool SpinUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

// The work is kept before anything else happens, every time: the user may
// have gone on working while the question waited.
TEST(SessionEndSequenceTest, TheWorkIsKeptFirstAndASecondRequestEndsWithoutQuestions)
{
    Recorded recorded;
    platform::SessionEndSequence sequence(recorded.Steps(), nullptr, 1h, 1h);
    EXPECT_EQ(sequence.QuestionNote(), QString()) << "nothing asked, nothing to add";
    sequence.Request();
    EXPECT_EQ(recorded.steps, QStringList({"keep", "close"}));
    EXPECT_FALSE(sequence.EndsWithoutQuestions());
    EXPECT_TRUE(sequence.QuestionNote().contains(QStringLiteral("within 3600 seconds")))
        << "the question says that the end comes even so: " << sequence.QuestionNote().toStdString();

    sequence.Request();
    sequence.Request();
    EXPECT_EQ(recorded.steps, QStringList({"keep", "close", "keep", "without questions"}));
    EXPECT_TRUE(sequence.EndsWithoutQuestions());
}

TEST(SessionEndSequenceTest, AQuestionLeftUnansweredEndsWithoutQuestionsAndAStuckEndEndsTheProcess)
{
    Recorded recorded;
    platform::SessionEndSequence sequence(recorded.Steps(), nullptr, 20ms, 20ms);
    sequence.Request();
    ASSERT_TRUE(SpinUntil([&] { return recorded.steps.contains(QStringLiteral("end process")); }))
        << recorded.steps.join(u',').toStdString();
    EXPECT_EQ(recorded.steps, QStringList({"keep", "close", "keep", "without questions", "end process"}));
}

// Without a copy an end would lose the work: neither a second request nor the
// bound ends the program while the keep fails; the question says why, and the
// end goes on once a later keep succeeds.
TEST(SessionEndSequenceTest, WorkThatCouldNotBeKeptHoldsTheEndAtTheQuestion)
{
    Recorded recorded;
    recorded.keepFailure = QStringLiteral("/home/user/Recovery: Permission denied");
    platform::SessionEndSequence sequence(recorded.Steps(), nullptr, 20ms, 20ms);
    sequence.Request();
    EXPECT_TRUE(sequence.QuestionNote().contains(recorded.keepFailure)) << sequence.QuestionNote().toStdString();
    EXPECT_TRUE(sequence.QuestionNote().contains(QStringLiteral("is lost"))) << sequence.QuestionNote().toStdString();
    sequence.Request();
    EXPECT_EQ(recorded.steps, QStringList({"keep", "close", "keep"}));
    EXPECT_FALSE(sequence.EndsWithoutQuestions());

    recorded.steps.clear();
    platform::SessionEndSequence bounded(recorded.Steps(), nullptr, 20ms, 20ms);
    bounded.Request();
    ASSERT_TRUE(SpinUntil([&] { return recorded.steps.size() == 3; })) << recorded.steps.join(u',').toStdString();
    EXPECT_EQ(recorded.steps, QStringList({"keep", "close", "keep"})) << "the bound tried once more";
    EXPECT_FALSE(bounded.EndsWithoutQuestions());

    recorded.keepFailure.clear();
    recorded.steps.clear();
    bounded.Request();
    ASSERT_TRUE(SpinUntil([&] { return recorded.steps.contains(QStringLiteral("end process")); }))
        << recorded.steps.join(u',').toStdString();
    EXPECT_EQ(recorded.steps, QStringList({"keep", "without questions", "end process"}));
}

TEST(SessionEndSequenceTest, TheSessionManagersRequestKeepsTheWorkAndAsksOnlyWhenAllowed)
{
    struct Case {
        const char* what;
        bool interaction;
        bool answer;
        bool asked;
        bool goesOn;
    };
    const Case cases[] = {
        {"no interaction allowed", false, false, false, true},
        {"the user agrees", true, true, true, true},
        {"the user cancels", true, false, true, false},
    };
    for (const Case& c : cases) {
        Recorded recorded;
        platform::SessionEndSequence sequence(recorded.Steps(), nullptr, 1h, 1h);
        bool asked = false;
        EXPECT_EQ(sequence.CommitData(c.interaction,
                                      [&] {
                                          asked = true;
                                          return c.answer;
                                      }),
                  c.goesOn)
            << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(recorded.steps, QStringList({"keep"})) << c.what;
    }
}

// A mark held by a living program keeps others off; the mark of a program
// that has ended is taken over, however young it is.
TEST(SessionEndSequenceTest, AClaimIsRefusedWhileItsRunLivesAndTakenOverOnceItEnded)
{
    QTemporaryDir folder;
    const QString mark = folder.filePath(QStringLiteral("run.lock"));
    {
        const std::unique_ptr<QLockFile> held = platform::ClaimForThisRun(mark);
        ASSERT_TRUE(held);
        EXPECT_FALSE(platform::ClaimForThisRun(mark));
    }

    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedId = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QFile file(mark);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(endedId) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
               QSysInfo::machineHostName().toUtf8() + '\n');
    file.close();
    EXPECT_TRUE(platform::ClaimForThisRun(mark));
}
