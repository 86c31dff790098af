#include "editor/CrLfPositions.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Offsets in "ab\r\ncd\r\n\r\nef" against positions in "ab\ncd\n\nef".
TEST(CrLfPositionsTest, OffsetsAndPositionsMatchAroundLineBreaks)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab\r\ncd\r\n\r\nef"));
    const CrLfPositions positions(document);
    ASSERT_EQ(positions.Text(), QStringLiteral("ab\r\ncd\r\n\r\nef"));
    ASSERT_EQ(positions.TextLength(), 12);

    struct Case {
        int position;
        int32_t offset;
    };
    const Case cases[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 10}, {9, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(positions.CrLfOffset(c.position), c.offset) << c.position;
        EXPECT_EQ(positions.DocumentPosition(c.offset), c.position) << c.offset;
    }
}

TEST(CrLfPositionsTest, SpansTouchingALineBreakTakeItWhole)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab\r\ncd"));
    const CrLfPositions positions(document);
    struct Case {
        int32_t start, length;
        int from, to;
    };
    const Case cases[] = {
        {2, 1, 2, 3},   // the CR alone selects the break
        {3, 1, 2, 3},   // the LF alone too
        {1, 3, 1, 3},   // "b" and the break
        {0, 6, 0, 5},   // everything
        {-5, 2, 0, 0},  // before the start
        {4, 100, 3, 5}, // past the end
        {100, 5, 5, 5}, {1, -3, 1, 1},
    };
    for (const Case& c : cases) {
        const CrLfPositions::Range range = positions.DocumentRange(c.start, c.length);
        EXPECT_EQ(range.start, c.from) << c.start << "+" << c.length;
        EXPECT_EQ(range.end, c.to) << c.start << "+" << c.length;
    }
    EXPECT_EQ(positions.CrLfOffset(-1), 0);
    EXPECT_EQ(positions.CrLfOffset(1000), 6);
}

TEST(CrLfPositionsTest, EveryLineBreakLeavesAsCrLf)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("a\nb\rc\r\nd\n"));
    EXPECT_EQ(CrLfPositions(document).Text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
}

TEST(CrLfPositionsTest, SelectionOfACursorCountsBreaksTwice)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("one\ntwo\nthree"));
    QTextCursor cursor(&document);
    cursor.setPosition(2);
    cursor.setPosition(9, QTextCursor::KeepAnchor); // "e\ntwo\nt"
    const CrLfPositions positions(document);
    EXPECT_EQ(positions.SelStart(cursor), 2);
    EXPECT_EQ(positions.SelLength(cursor), 9);
}

TEST(CrLfPositionsTest, LargeScriptAgreesWithCountingEveryLine)
{
    QString text;
    for (int line = 0; line < 10000; ++line)
        text += QString(line % 7, QLatin1Char('x')) + QStringLiteral("\r\n");
    QTextDocument document;
    document.setPlainText(text);
    const CrLfPositions positions(document);
    ASSERT_EQ(positions.Text(), text);
    for (int32_t offset = 0; offset < text.size(); offset += 997) {
        const int expected = offset - int(text.left(offset).count(QLatin1Char('\n')));
        if (text.at(offset) == QLatin1Char('\n'))
            continue; // inside a pair: covered by the span test
        EXPECT_EQ(positions.DocumentPosition(offset), expected) << offset;
        EXPECT_EQ(positions.CrLfOffset(expected), offset) << offset;
    }
}

} // namespace
