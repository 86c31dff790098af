#include "editor/TextSearch.h"

#include <gtest/gtest.h>

namespace {

using TextSearch::Span;

TEST(TextSearchTest, FindNextHonoursDirectionCaseAndWholeWords)
{
    const QString text = QStringLiteral("Print print PRINTER print");
    struct Case {
        int32_t selStart;
        int32_t selLength;
        int32_t flags;
        std::optional<Span> expected;
        const char* why;
    };
    const int32_t down = TextSearch::Down;
    const Case cases[] = {
        {0, 0, down, Span{0, 5}, "from the caret downwards, any case"},
        {0, 5, down, Span{6, 5}, "after the selection"},
        {0, 5, down | TextSearch::MatchCase, Span{6, 5}, "matching case skips Print"},
        {7, 0, down, Span{12, 5}, "a part of a word counts"},
        {7, 0, down | TextSearch::WholeWord, Span{20, 5}, "a whole word skips PRINTER"},
        {20, 5, down, std::nullopt, "nothing after the last"},
        {20, 5, 0, Span{12, 5}, "upwards: the last one before the selection"},
        {20, 5, TextSearch::WholeWord, Span{6, 5}, "upwards, whole words"},
        {6, 0, TextSearch::MatchCase, std::nullopt, "upwards with case: Print does not match"},
        {0, 0, 0, std::nullopt, "nothing before the start"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextSearch::FindNext(text, QStringLiteral("print"), c.selStart, c.selLength, c.flags), c.expected)
            << c.why;
    EXPECT_EQ(TextSearch::FindNext(text, QString(), 0, 0, down), std::nullopt);
    EXPECT_EQ(TextSearch::FindNext(text, QStringLiteral("print"), 500, 3, 0), (Span{20, 5}))
        << "a selection past the end searches from the end";
}

TEST(TextSearchTest, ReplaceReplacesOnlyAMatchingSelection)
{
    const QString text = QStringLiteral("cut cutter");
    EXPECT_TRUE(TextSearch::SelectionMatches(text, QStringLiteral("CUT"), 0, 3, 0));
    EXPECT_FALSE(TextSearch::SelectionMatches(text, QStringLiteral("CUT"), 0, 3, TextSearch::MatchCase));
    EXPECT_FALSE(TextSearch::SelectionMatches(text, QStringLiteral("cut"), 4, 3, TextSearch::WholeWord));
    EXPECT_FALSE(TextSearch::SelectionMatches(text, QStringLiteral("cut"), 8, 3, 0)) << "past the end";
}

TEST(TextSearchTest, ReplaceAllCountsAndSkipsWhatItInserted)
{
    QString text = QStringLiteral("a A aa a");
    EXPECT_EQ(TextSearch::ReplaceAll(text, QStringLiteral("a"), QStringLiteral("aa"), TextSearch::WholeWord), 3);
    EXPECT_EQ(text, QStringLiteral("aa aa aa aa"));
    EXPECT_EQ(TextSearch::ReplaceAll(text, QStringLiteral("aa"), QStringLiteral("b"), TextSearch::MatchCase), 4);
    EXPECT_EQ(text, QStringLiteral("b b b b"));
    EXPECT_EQ(TextSearch::ReplaceAll(text, QStringLiteral("x"), QStringLiteral("y"), 0), 0);
    EXPECT_EQ(text, QStringLiteral("b b b b"));
}

} // namespace
