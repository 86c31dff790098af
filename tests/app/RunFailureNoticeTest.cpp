// What a failed command-line run shows again on its display: what it said,
// in order, and within its bound the newest of it.

#include "app/RunFailureNotice.h"
#include "platform/MessageBox.h"
#include "platform/QuestionFilter.h"

#include <gtest/gtest.h>

TEST(RunFailureNotice, KeepsWhatWasSaidInOrderAndTheNewestWithinItsBound)
{
    RunFailureNotice notice;
    EXPECT_TRUE(notice.IsEmpty());
    notice.Add(QStringLiteral("first"));
    notice.Add(QStringLiteral("second\nwith its detail"));
    EXPECT_EQ(notice.Text(), QStringLiteral("first\n\nsecond\nwith its detail"));

    const QString half(RunFailureNotice::kMaxChars / 2, QLatin1Char('h'));
    notice.Add(half);
    notice.Add(half);
    EXPECT_EQ(notice.Text(), half) << "the oldest gives way first";

    RunFailureNotice alone;
    alone.Add(QString(RunFailureNotice::kMaxChars - 1, QLatin1Char('a')) + QStringLiteral("\U0001F600 and more"));
    EXPECT_EQ(alone.Text(), QString(RunFailureNotice::kMaxChars - 1, QLatin1Char('a')))
        << "one alone over the bound keeps its beginning, no character cut in half";
}

// A message put to nobody is watched as one whole, as standard error has it.
TEST(RunFailureNotice, TheWatchSeesEachUnaskedMessageWhole)
{
    QStringList said;
    platform::WatchUnasked([&said](const QString& text) { said.append(text); });
    platform::ShowOnlyScriptQuestions(true);
    platform::MessageRequest request;
    request.title = QStringLiteral("Quorvel");
    request.text = QStringLiteral("The port failed to open.");
    request.detail = QStringLiteral("Connection refused");
    request.items = {QStringLiteral("one"), QStringLiteral("two")};
    (void)platform::MsgBox(request);
    platform::SayUnasked(QStringLiteral("a record\nof two lines"));
    platform::ShowOnlyScriptQuestions(false);
    platform::WatchUnasked({});
    platform::SayUnasked(QStringLiteral("not watched"));
    EXPECT_EQ(said, (QStringList{QStringLiteral("Quorvel: The port failed to open.\nConnection refused\n  one\n  two"),
                                 QStringLiteral("a record\nof two lines")}));
}
