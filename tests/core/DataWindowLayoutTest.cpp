#include "core/DataWindowLayout.h"

#include <gtest/gtest.h>

namespace {
// Every character one unit wide, "W" three.
double Width(const QString& text)
{
    double width = 0;
    for (const QChar character : text)
        width += character == QLatin1Char('W') ? 3 : 1;
    return width;
}
} // namespace

TEST(DataWindowLayoutTest, LongLinesBreakIntoPiecesThatFillTheWidth)
{
    const struct {
        const char* line;
        QStringList pieces;
    } cases[] = {
        {"abcd", {"abcd"}},
        {"abcde", {"abcde"}},
        {"abcdefghijkl", {"abcde", "fghij", "kl"}},
        {"abcdefghij", {"abcde", "fghij"}},
        {"abcWWdef", {"abc", "W", "Wde", "f"}},
        {"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataWindowLayout::BreakLine(QString::fromLatin1(c.line), 5, Width), c.pieces) << c.line;
    EXPECT_EQ(DataWindowLayout::BreakLine(QStringLiteral("aWb"), 2, Width), (QStringList{"a", "W", "b"}))
        << "a character wider than the page still advances";
}

TEST(DataWindowLayoutTest, PiecesFillAPageAndTheOverflowStartsTheNext)
{
    // Three lines fit a body 3.5 high; the fourth starts page 2 at the top.
    const QList<DataWindowLayout::PlacedLine> placed = DataWindowLayout::LayOut(
        {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("threefour"), QString(), QStringLiteral("x")}, 5,
        1, 3.5, Width);
    ASSERT_EQ(placed.size(), 6);
    const struct {
        const char* text;
        int32_t page;
        double top;
    } expected[] = {{"one", 1, 0}, {"two", 1, 1}, {"three", 1, 2}, {"four", 2, 0}, {"", 2, 1}, {"x", 2, 2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(placed[i].text, QString::fromLatin1(expected[i].text)) << i;
        EXPECT_EQ(placed[i].page, expected[i].page) << i;
        EXPECT_DOUBLE_EQ(placed[i].top, expected[i].top) << i;
    }
}
