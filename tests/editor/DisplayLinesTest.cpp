#include "editor/DisplayLines.h"

#include "LongLines.h"
#include "editor/CrLfPositions.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

QTextDocument& Shown(QTextDocument& document, const QString& text)
{
    QTextCursor cursor(&document);
    DisplayLines::Insert(cursor, text);
    return document;
}

TEST(DisplayLinesTest, AnOverLongLineShowsSplitAfterCommandsAndReadsWhole)
{
    const QString raster = qvtest::RasterLine(3000);
    const QString text = QStringLiteral("<ESC>@\r\n") + raster + QStringLiteral("\r\n\r\nlast");
    QTextDocument document;
    const CrLfPositions positions(Shown(document, text));

    EXPECT_EQ(positions.Text(), text);
    EXPECT_EQ(positions.TextLength(), text.size());
    int continuations = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.length() - 1, DisplayLines::kLimit);
        if (DisplayLines::IsContinuation(block)) {
            ++continuations;
            EXPECT_TRUE(block.previous().text().endsWith(QLatin1Char('>'))) << block.blockNumber();
        }
    }
    EXPECT_GE(continuations, raster.size() / DisplayLines::kLimit);
    EXPECT_EQ(document.blockCount(), 4 + continuations);

    // Every offset of the text is a position of the view and back; an offset
    // between CR and LF is the break's.
    for (int32_t offset = 0; offset <= text.size(); ++offset) {
        if (offset > 0 && text.at(offset - 1) == QLatin1Char('\r'))
            continue;
        EXPECT_EQ(positions.CrLfOffset(positions.DocumentPosition(offset)), offset) << offset;
    }
    struct Case {
        int32_t offset, line, column;
    };
    const int32_t rasterStart = 8;
    const int32_t lastStart = int32_t(text.size()) - 4;
    const Case cases[] = {{3, 0, 3},
                          {rasterStart, 1, 0},
                          {rasterStart + int32_t(DisplayLines::kLimit) + 5, 1, int32_t(DisplayLines::kLimit) + 5},
                          {rasterStart + int32_t(raster.size()), 1, int32_t(raster.size())},
                          {lastStart - 2, 2, 0},
                          {lastStart + 2, 3, 2}};
    for (const Case& c : cases) {
        const CrLfPositions::LineColumn at = positions.LineAndColumn(positions.DocumentPosition(c.offset));
        EXPECT_EQ(at.line, c.line) << c.offset;
        EXPECT_EQ(at.column, c.column) << c.offset;
    }
}

TEST(DisplayLinesTest, ASplitNeverPartsASurrogatePair)
{
    QString line;
    while (line.size() < 3 * DisplayLines::kLimit)
        line += QStringLiteral("a\U0001F5A8");
    QTextDocument document;
    const CrLfPositions positions(Shown(document, line));
    EXPECT_EQ(positions.Text(), line);
    EXPECT_GT(document.blockCount(), 2);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        EXPECT_FALSE(block.text().front().isLowSurrogate()) << block.blockNumber();
}

TEST(DisplayLinesTest, LinesWithinTheLimitStayAsTheyAre)
{
    const QString text = QString(DisplayLines::kLimit, QLatin1Char('x')) + QStringLiteral("\r\nab\ncd\re");
    QTextDocument document;
    Shown(document, text);
    EXPECT_EQ(document.blockCount(), 4);
    EXPECT_EQ(DisplayLines::Of(document), nullptr);
    EXPECT_EQ(CrLfPositions(document).Text(),
              QString(DisplayLines::kLimit, QLatin1Char('x')) + QStringLiteral("\r\nab\r\ncd\r\ne"));
}

} // namespace
