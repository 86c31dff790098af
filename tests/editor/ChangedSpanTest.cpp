#include "editor/ChangedSpan.h"

#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Random changes of a text: after each, the copy and the text agree outside
// the span, and the span covers every change.
TEST(ChangedSpanTest, TheSpanHoldsEveryChangeAndNothingOutsideItDiffers)
{
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QRandomGenerator random(seed);
        const QString copy = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
        QString text = copy;
        ChangedSpan span;
        span.Reset(int32_t(copy.size()));
        for (int step = 0; step < 12; ++step) {
            const int32_t start = int32_t(random.bounded(int(text.size()) + 1));
            const int32_t removed = int32_t(random.bounded(int(text.size()) - start + 1) % 5);
            const QString added(int(random.bounded(4)), QLatin1Char('#'));
            text.replace(start, removed, added);
            span.Add(start, removed, int32_t(added.size()));
            ASSERT_TRUE(span.Known());
            ASSERT_FALSE(span.Empty());
            ASSERT_EQ(span.Length(), text.size());
            ASSERT_EQ(text.left(span.From()), copy.left(span.From())) << "seed " << seed << ", step " << step;
            ASSERT_EQ(text.mid(span.NewEnd()), copy.mid(span.OldEnd())) << "seed " << seed << ", step " << step;
        }
    }
}

TEST(ChangedSpanTest, AReportThatDoesNotFitTheTextLeavesTheSpanUnknown)
{
    struct Case {
        int32_t start, removed, added;
    };
    for (const Case& c : {Case{-1, 0, 1}, Case{5, 6, 0}, Case{11, 0, 1}, Case{0, -1, 0}, Case{0, 0, -2}}) {
        ChangedSpan span;
        span.Reset(10);
        span.Add(c.start, c.removed, c.added);
        EXPECT_FALSE(span.Known()) << c.start << " " << c.removed << " " << c.added;
        span.Add(0, 0, 1);
        EXPECT_FALSE(span.Known()) << "it stays unknown until the next copy";
        span.Reset(10);
        EXPECT_TRUE(span.Known());
        EXPECT_TRUE(span.Empty());
    }
}

} // namespace
