#include "editor/DisplayLines.h"

#include "LongLines.h"
#include "editor/CrLfPositions.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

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

// What a view shows of a text, checked against the text it should show: no
// display line over the limit, none but the last of its text line under half
// of it, no empty one that is not in the text, no split inside a surrogate pair.
void ExpectShows(const QTextDocument& document, const QString& text, const char* what)
{
    EXPECT_EQ(CrLfPositions(document).Text(), text) << what;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        EXPECT_LE(length, DisplayLines::kLimit) << what << ", block " << block.blockNumber();
        if (DisplayLines::IsContinuation(block.next())) {
            EXPECT_GE(length, DisplayLines::kLimit / 2)
                << what << ": a short display line before the last of its line, block " << block.blockNumber();
        }
        if (DisplayLines::IsContinuation(block)) {
            EXPECT_GT(length, 0) << what << ": an empty display line, block " << block.blockNumber();
            EXPECT_FALSE(length > 0 && block.text().front().isLowSurrogate())
                << what << ": a split inside a surrogate pair, block " << block.blockNumber();
        }
    }
}

// Where the display lines of a document start.
QList<int> SplitPositions(const QTextDocument& document)
{
    QList<int> positions;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (DisplayLines::IsContinuation(block))
            positions.append(block.position());
    return positions;
}

// The text as the document's reports of its changes rebuild it.
class ReportedText {
public:
    ReportedText(const DisplayLines& lines, const QTextDocument& document)
        : m_document(document),
          m_text(CrLfPositions(document).Text())
    {
        QObject::connect(&lines, &DisplayLines::TextChanged, [this](int32_t offset, int32_t removed, int32_t added) {
            m_text.replace(offset, removed, CrLfPositions(m_document).Text().mid(offset, added));
        });
    }
    const QString& Text() const { return m_text; }

private:
    const QTextDocument& m_document;
    QString m_text;
};

TEST(DisplayLinesTest, AnyEditBesideASplitChangesTheTextAsItSaysAndIsUndoneByTheSpanItReports)
{
    // Edits made past the class (keys, other windows' insertions), placed by
    // the first split: where it starts, the characters beside it, the whole
    // display line after it.
    struct Edit {
        const char* what;
        int from;
        int to;
        const char* text;
    };
    const int line = 3 * int(DisplayLines::kLimit);
    const Edit edits[] = {{"Return at the split", 0, 0, "\n"},
                          {"Return before the split", -1, -1, "\n"},
                          {"a letter at the split", 0, 0, "x"},
                          {"a letter before the split", -1, -1, "x"},
                          {"the split alone", -1, 0, ""},
                          {"the letters around the split", -4, 3, ""},
                          {"the display line after the split", 0, int(DisplayLines::kLimit) + 1, ""},
                          {"most of the display line after the split", 10, int(DisplayLines::kLimit) - 10, ""},
                          {"most of the display line before the split", -int(DisplayLines::kLimit) + 10, -10, ""},
                          {"most of two display lines", -1000, int(DisplayLines::kLimit) - 10, "x"},
                          {"the display line before the split, with its break", -int(DisplayLines::kLimit) - 1, 0, ""},
                          {"a line typed over the split", -2, 2, "x\ny"},
                          {"two lines over the rest of the line", -10, line, "p\nq\n"},
                          {"a long line at the split", 0, 0, nullptr}};
    for (const Edit& edit : edits) {
        const QString opened =
            QStringLiteral("<ESC>@\r\n") + QString(line, QLatin1Char('a')) + QStringLiteral("\r\nend");
        QTextDocument document;
        Shown(document, opened);
        const DisplayLines& lines = *DisplayLines::Of(document);
        const ReportedText reported(lines, document);
        QTextBlock split = document.begin();
        while (!DisplayLines::IsContinuation(split))
            split = split.next();
        const int last = document.characterCount() - 1;
        const int from = std::clamp(split.position() + edit.from, 0, last);
        const int to = std::clamp(split.position() + edit.to, from, last);
        const QString inserted = edit.text ? QString::fromLatin1(edit.text) : QString(5000, QLatin1Char('b'));

        const CrLfPositions before(document);
        const int32_t start = before.CrLfOffset(from);
        const int32_t removed = before.CrLfOffset(to) - start;
        QString expected = opened;
        expected.replace(start, removed, QString(inserted).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        QTextCursor cursor(&document);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.insertText(inserted);
        ExpectShows(document, expected, edit.what);
        EXPECT_EQ(reported.Text(), expected) << edit.what;

        // Undone as a history undoes it: the span in the text's offsets given back.
        const CrLfPositions after(document);
        const CrLfPositions::Range range =
            after.DocumentRange(start, int32_t(expected.size() - opened.size()) + removed);
        QTextCursor undo(&document);
        undo.setPosition(range.start);
        undo.setPosition(range.end, QTextCursor::KeepAnchor);
        DisplayLines::Insert(undo, QStringView(opened).sliced(start, removed));
        ExpectShows(document, opened, edit.what);
        EXPECT_EQ(reported.Text(), opened) << edit.what;
    }
}

TEST(DisplayLinesTest, ALineGrownByShortPastesIsSplitWhereItGrows)
{
    QTextDocument document;
    Shown(document, QStringLiteral("first\r\nsecond"));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::EndOfBlock);
    const QString piece = qvtest::RasterLine(800).left(2000);
    QString expected = QStringLiteral("first");
    for (int paste = 0; paste < 100; ++paste) {
        DisplayLines::Insert(cursor, piece);
        expected += piece;
    }
    ExpectShows(document, expected + QStringLiteral("\r\nsecond"), "after 100 pastes");
    EXPECT_EQ(CrLfPositions(document).LineAndColumn(cursor.position()).column, expected.size());
}

// Keys typed one at a time into a full display line, as a user types after
// Go To: no display line stands short under it, what goes over the limit goes
// on to the next display line where that has room, and undo and redo, as the
// history makes them, leave the display lines as opening the text shows them.
TEST(DisplayLinesTest, TypingInAFullDisplayLineLeavesNoShortDisplayLineAndUndoLeavesItAsOpened)
{
    const int limit = int(DisplayLines::kLimit);
    const QString full =
        QStringLiteral("<ESC>@\r\n") + QString(20 * limit + 100, QLatin1Char('a')) + QStringLiteral("\r\nend");
    // The second display line ends at a space, with room for what the first puts over.
    const QString roomy = QString(limit, QLatin1Char('a')) + QString(limit - 48, QLatin1Char('b')) + QLatin1Char(' ') +
                          QString(3 * limit, QLatin1Char('c'));
    const QString emoji = QStringLiteral("\U0001F5A8");
    enum class At { Start, EndBefore, Within };
    struct Case {
        const char* what;
        const QString& opened;
        At at;
        QString typed;
        bool carried;
    };
    const Case cases[] = {
        {"20 letters at the start of a display line", full, At::Start, QStringLiteral("xyzxyzxyzxyzxyzxyzxy"), false},
        {"20 letters at the end of a display line", full, At::EndBefore, QStringLiteral("xyzxyzxyzxyzxyzxyzxy"), false},
        {"20 letters within a display line", full, At::Within, QStringLiteral("xyzxyzxyzxyzxyzxyzxy"), false},
        {"an emoji at the end of a display line", full, At::EndBefore, emoji, false},
        {"an emoji at the start of a display line", full, At::Start, emoji, false},
        {"20 letters at the end of a display line before one with room", roomy, At::EndBefore,
         QStringLiteral("xyzxyzxyzxyzxyzxyzxy"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument document;
        Shown(document, c.opened);
        const int blocksOpened = document.blockCount();
        const QList<int> splitsOpened = SplitPositions(document);
        QTextBlock split = document.begin();
        while (!DisplayLines::IsContinuation(split))
            split = split.next();
        QTextCursor cursor(&document);
        cursor.setPosition(split.position() + (c.at == At::Start ? 0 : c.at == At::EndBefore ? -1 : 700));
        const int32_t start = CrLfPositions(document).CrLfOffset(cursor.position());
        for (qsizetype at = 0; at < c.typed.size(); at += c.typed[at].isHighSurrogate() ? 2 : 1)
            cursor.insertText(c.typed.mid(at, c.typed[at].isHighSurrogate() ? 2 : 1));
        const QString typed = QString(c.opened).insert(start, c.typed);
        ExpectShows(document, typed, "typed");
        EXPECT_EQ(CrLfPositions(document).CrLfOffset(cursor.position()), start + c.typed.size());
        EXPECT_LE(document.blockCount(), blocksOpened + (c.carried ? 0 : 1));

        QTextCursor undo(&document);
        const CrLfPositions::Range range = CrLfPositions(document).DocumentRange(start, int32_t(c.typed.size()));
        undo.setPosition(range.start);
        undo.setPosition(range.end, QTextCursor::KeepAnchor);
        DisplayLines::Insert(undo, QString());
        ExpectShows(document, c.opened, "undone");
        EXPECT_EQ(SplitPositions(document), splitsOpened) << "undone";

        QTextCursor redo(&document);
        redo.setPosition(CrLfPositions(document).DocumentPosition(start));
        DisplayLines::Insert(redo, c.typed);
        ExpectShows(document, typed, "redone");
        EXPECT_LE(document.blockCount(), blocksOpened + 1) << "redone";
    }
}

} // namespace
