#include "EmuCommands.h"
#include "EmuFlashFixture.h"

namespace {

constexpr int32_t kWidth = 80;
constexpr int32_t kFirstLine = 72;
constexpr int32_t kFixedHeight = 600;

QByteArray Logo(uint8_t slot, int widthBytes, const QByteArray& rows)
{
    QByteArray header(16, '\0');
    header[0] = char(slot);
    header[1] = char(widthBytes);
    header[2] = char(rows.size() / widthBytes);
    header.replace(3, 4, "Test");
    return QByteArray("\x1B&\x01", 3) + header + rows;
}

const QByteArray kFixedMode("\x1B&P\x24\x00", 5);

class Pictures : public EmuFlashFixture {
protected:
    void SetUp() override
    {
        EmuFlashFixture::SetUp();
        // The download goes with a page of its own.
        Feed(Logo(5, 2, QByteArray("\xFF\x81\xF0\x0F", 4)) + "\x1E");
    }

    // The finished page of the input.
    QByteArray Page(const QByteArray& input)
    {
        m_items = Feed(input + "\x1E");
        EXPECT_EQ(recorder->printouts.size(), 1);
        return recorder->printouts.isEmpty() ? QByteArray() : recorder->printouts.last().image;
    }

    static QByteArray At(const QByteArray& page, int32_t line, int32_t column, int32_t bytes)
    {
        return page.mid(qsizetype(line) * kWidth + column, bytes);
    }

    // The lines of the page from `first` on, `bytes` from a column each.
    static QList<QByteArray> Block(const QByteArray& page, int32_t first, int32_t lines, int32_t column, int32_t bytes)
    {
        QList<QByteArray> block;
        for (int32_t r = 0; r < lines; ++r)
            block.append(At(page, first + r, column, bytes));
        return block;
    }

    // The items of the last page with the command, positions from its first byte.
    QList<EmuItem> ItemsWith(const QString& command) const
    {
        QList<EmuItem> found;
        for (const EmuItem& item : m_items)
            if (item.command == command)
                found.append(item);
        return found;
    }

private:
    QList<EmuItem> m_items;
};

TEST_F(Pictures, ALogotypeIsShiftedToItsDotAndTheSpillByteKept)
{
    const QByteArray page = Page(PrintLogo(5, 3, 0));
    EXPECT_EQ(
        Block(page, kFirstLine, 3, 0, 4),
        QList<QByteArray>({QByteArray("\x1F\xF0\x20\x00", 4), QByteArray("\x1E\x01\xE0\x00", 4), QByteArray(4, '\0')}));
    EXPECT_EQ(ItemsWith("<ESC>g"),
              QList<EmuItem>({{"Print logotype, Variable Page: Logo number 5 starting at position 3.", "<ESC>g", 1, 7,
                               0, 3, 72, 19, 74}}));
}

TEST_F(Pictures, LogotypesOffThePageOrMissingAreRefused)
{
    struct Case {
        QByteArray input;
        QString warning;
    };
    const QList<Case> cases = {
        {PrintLogo(16, 0, 0), "Print logotype, Invalid logo number: Logo number 16 at position 0,0."},
        {PrintLogo(6, 1, 2), "Print logotype, Invalid logo number: Logo number 6 at position 1,2."},
        {PrintLogo(5, 640, 0),
         "Print logotype: Logo number 5 at position 640,0. The logo is entirely off the page and not visible."},
    };
    for (const Case& c : cases) {
        const QList<EmuItem> items = Feed(c.input);
        ASSERT_EQ(items.size(), 1) << c.warning.toStdString();
        EXPECT_EQ(items[0], EmuItem({c.warning, "<ESC>g", 1, 7, -1}));
    }
    // Nothing was drawn and the paper did not move.
    EXPECT_EQ(Page(""), Page(""));
    EXPECT_EQ(recorder->printouts.last().lines, 600);
}

TEST_F(Pictures, RulerLinesFillWithTheirPatternFromTheirFirstDot)
{
    struct Case {
        const char* name;
        QByteArray input;
        QList<QByteArray> rows; // from the first line, three bytes from column 0
    };
    const QByteArray solid("\xFF\xFF\xFF", 3);
    const QList<Case> cases = {
        {"solid", Ruler(0, 0, 24, 2, 0), {solid, solid, QByteArray(3, '\0')}},
        {"checkerboard",
         Ruler(0, 0, 24, 3, 1),
         {QByteArray(3, '\x55'), QByteArray(3, '\xAA'), QByteArray(3, '\x55'), QByteArray(3, '\0')}},
        {"pattern 2", Ruler(0, 0, 16, 2, 2), {QByteArray("\x33\x33\0", 3), QByteArray("\xCC\xCC\0", 3)}},
        {"three-row stripes",
         Ruler(0, 0, 8, 7, 3),
         {QByteArray("\x0F\0\0", 3), QByteArray("\x0F\0\0", 3), QByteArray("\x0F\0\0", 3), QByteArray("\xF0\0\0", 3),
          QByteArray("\xF0\0\0", 3), QByteArray("\xF0\0\0", 3), QByteArray("\x0F\0\0", 3), QByteArray(3, '\0')}},
        // Ten dots from X 4 are rounded up to sixteen, from X 4 to 19.
        {"rounded width", Ruler(4, 10, 14, 11, 0), {QByteArray("\x0F\xFF\xF0", 3), QByteArray(3, '\0')}},
        {"clipped at the right edge", Ruler(628, 0, 700, 1, 0), {}},
    };
    for (const Case& c : cases) {
        Recreate();
        const QByteArray page = Page(c.input);
        EXPECT_EQ(Block(page, kFirstLine, int32_t(c.rows.size()), 0, 3), c.rows) << c.name;
    }
    EXPECT_EQ(At(Page(Ruler(628, 0, 700, 1, 0)), kFirstLine, 76, 4), QByteArray("\x00\x00\x0F\xFF", 4));
}

TEST_F(Pictures, RulerLinesThatCannotBeDrawnAreReported)
{
    struct Case {
        QByteArray input;
        QString warning;
    };
    const QList<Case> cases = {
        {Ruler(0, 5, 64, 5, 0), "Invalid Y value on ruler line: 0,5 to 64,5 with pattern 0."},
        {Ruler(10, 0, 5, 0, 0), "Invalid Y value on ruler line: 10,0 to 5,0 with pattern 0."},
        {Ruler(10, 0, 5, 1, 2), "Invalid X value on ruler line: 10,0 to 5,1 with pattern 2."},
        {Ruler(640, 0, 700, 1, 0),
         "Ruler line: 640,0 to 700,1 with pattern 0. The ruler line is entirely off the page and not visible."},
        {Ruler(0, 0, 640, 1500, 0),
         "A ruler line was too large for free memory: 0,0 to 640,1500 with pattern 0. It was not drawn."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Feed(c.input), QList<EmuItem>({{c.warning, "<ESC>r", 1, 11, -1}})) << c.warning.toStdString();
}

TEST_F(Pictures, BitmapsPrintTheirDarkPixelsClippedToTheirWidth)
{
    // Twelve pixels wide: the four bits past the width are padding.
    const QList<QByteArray> rows = {QByteArray("\x00\x0F", 2), QByteArray("\xFF\xFF", 2)};
    struct Case {
        const char* name;
        QByteArray input;
        QList<QByteArray> lines;
    };
    const QList<Case> cases = {
        {"colour 0 black",
         PrintBitmap(0, 0, Bitmap(12, rows, true)),
         {QByteArray("\xFF\xF0\0", 3), QByteArray(3, '\0')}},
        {"colour 0 white",
         PrintBitmap(0, 0, Bitmap(12, rows, false)),
         {QByteArray(3, '\0'), QByteArray("\xFF\xF0\0", 3)}},
        {"at dot 3", PrintBitmap(3, 0, Bitmap(12, rows, true)), {QByteArray("\x1F\xFE\0", 3), QByteArray(3, '\0')}},
    };
    for (const Case& c : cases) {
        Recreate();
        const QByteArray page = Page(c.input);
        EXPECT_EQ(Block(page, kFirstLine, 2, 0, 3), c.lines) << c.name;
        EXPECT_EQ(page.size(), 600 * kWidth) << c.name;
    }
    Recreate();
    Page(PrintBitmap(3, 0, Bitmap(12, rows, true)));
    EXPECT_EQ(ItemsWith("<ESC>b"), QList<EmuItem>({{"Print bitmap, Variable Page, starting at position 3.", "<ESC>b", 1,
                                                    int32_t(7 + 62 + 8), 0, 3, 72, 15, 74}}));
}

TEST_F(Pictures, BitmapsThatCannotPrintAreReportedAndTheirDataConsumedWhereItIsKnown)
{
    const QList<QByteArray> rows = {QByteArray("\xFF", 1)};
    const QByteArray good = Bitmap(8, rows, false);
    const QByteArray color = Bitmap(8, rows, false, 4);
    QByteArray compressed = good;
    compressed[30] = 1;
    QByteArray badSignature = good;
    badSignature[0] = 'X';
    QByteArray topDown = good;
    topDown.replace(22, 4, Int32Le(-1));
    QByteArray rowsBeyondTheFile = good;
    rowsBeyondTheFile.replace(22, 4, Int32Le(1000));
    struct Case {
        QByteArray input;
        QString warning;
        int32_t end;
    };
    const QList<Case> cases = {
        {"\x1B"
         "b\x01",
         "Print bitmap, unknown bitmap command.", 3},
        {PrintBitmap(0, 0, badSignature), "Print bitmap, bad bitmap header.", 69},
        {PrintBitmap(0, 0, rowsBeyondTheFile), "Print bitmap, bad bitmap header.", 69},
        {PrintBitmap(0, 0, color), "Print bitmap: Color bitmaps not supported. ", 73},
        {PrintBitmap(0, 0, compressed), "Print bitmap: Compressed bitmaps not supported. ", 73},
        {PrintBitmap(640, 0, good), "Print bitmap: The bitmap is entirely off the page and not visible. ", 73},
        {PrintBitmap(0, 0, topDown), "Print bitmap: The bitmap is entirely off the page and not visible. ", 73},
    };
    for (const Case& c : cases) {
        const QList<EmuItem> items = Feed(c.input);
        ASSERT_FALSE(items.isEmpty()) << c.warning.toStdString();
        EXPECT_EQ(items[0], EmuItem({c.warning, "<ESC>b", 1, c.end, -1})) << c.warning.toStdString();
    }
}

TEST_F(Pictures, BitBlockTransferOrsWholeDotLines)
{
    QByteArray data(2 * kWidth, '\0');
    data[0] = char(0x81);
    data[kWidth + 79] = 1;
    const QByteArray page = Page("\x1BS" + Word(2) + data + "\x1BS" + Word(1) + data.left(kWidth));
    EXPECT_EQ(At(page, kFirstLine, 0, kWidth), data.left(kWidth));
    EXPECT_EQ(At(page, kFirstLine + 1, 0, kWidth), data.mid(kWidth));
    EXPECT_EQ(ItemsWith("<ESC>S").size(), 2);
    EXPECT_EQ(ItemsWith("<ESC>S")[1],
              EmuItem({"Bit block transfer (obsolete): 1 dot lines.", "<ESC>S", int32_t(5 + data.size()),
                       int32_t(8 + data.size() + kWidth), 0, 0, 74, 640, 75}));
}

TEST_F(Pictures, DotLineBlocksDecodeAndReportOneRun)
{
    const QByteArray input = QByteArray("\x1Bs\x03\xFF\x00\xFF", 6) + QByteArray("\x1Bs\x01\x80", 4) + "A";
    Page(input);
    const QList<EmuItem> runs = ItemsWith("<ESC>s");
    EXPECT_EQ(runs, QList<EmuItem>({{"ESC s data block: 2 dot lines. ", "<ESC>s", 1, 10, 0, 0, 72, 640, 74}}));

    struct Case {
        const char* name;
        QByteArray block;
        QByteArray line;
        QString error;
    };
    const QList<Case> cases = {
        {"fill, move", QByteArray("\x02\x03\xAA\x82\x12\x34", 6), QByteArray("\0\0\xAA\xAA\xAA\x12\x34", 7), {}},
        {"flat", QByteArray("\x01\x80\x12\x34", 4), QByteArray("\0\x12\x34", 3), {}},
        {"missing fill byte", QByteArray("\x00\x05", 2), {}, "Missing Fill Byte"},
        {"short move", QByteArray("\x01\x84\x01\x02", 4), QByteArray(1, '\0'), "Not enough bytes on move operation"},
        {"flat without bytes", QByteArray("\x00\x80", 2), {}, "Zero byte flat command"},
        {"nothing at all", QByteArray(1, '\0'), {}, {}},
    };
    for (const Case& c : cases) {
        Recreate();
        const QByteArray page = Page("\x1Bs\x00\x01"_qba + "\x1Bl" + Word(int32_t(c.block.size())) + c.block +
                                     QByteArray("\x1Bs\x00\x00\x1Bs\x01\xFF", 8));
        EXPECT_EQ(At(page, kFirstLine, 0, 8), c.line.leftJustified(8, '\0')) << c.name;
        // Every block advances one line, also one that decodes to nothing.
        EXPECT_EQ(At(page, kFirstLine + 1, 0, 1), QByteArray("\xFF", 1)) << c.name;
        const QStringList errors = recorder->Texts().filter("decompression error");
        if (c.error.isEmpty())
            EXPECT_TRUE(errors.isEmpty()) << c.name;
        else
            EXPECT_EQ(errors, QStringList({"ESC l decompression error in this block at line 0: " + c.error + "."}))
                << c.name;
    }
}

TEST_F(Pictures, CompressionModeCommands)
{
    EXPECT_EQ(Feed(QByteArray("\x1Bs\x01\xFF\x1Bs\x00\x02", 8)),
              QList<EmuItem>({{"ESC s data block: 1 dot lines. ", "<ESC>s", 1, 4, 0, 0, 72, 640, 73},
                              {"Unknown dot line compression mode: 2.", "<ESC>s<0>", 5, 8, -1}}));
    // ESC l 0 0 m belongs to the run around it.
    const QList<EmuItem> items = Feed(QByteArray("\x1Bl\x00\x01\xFF\x1Bl\x00\x00\x01\x1Bl\x00\x01\x00Z", 16));
    EXPECT_EQ(items[0], EmuItem({"Turn dot line compression on.", "<ESC>s<0>", 6, 10, 0}));
    EXPECT_EQ(items[1].text, "ESC s data block: 2 dot lines. ");
    EXPECT_EQ(items[1].start, 1);
    EXPECT_EQ(items[1].end, 15);
}

// Orientation 0 to 3 of a logotype two bytes by three lines at X 16, Y 5.
TEST_F(Pictures, TheFixedPageTurnsWhatIsPlacedOnIt)
{
    Feed(Logo(6, 2, QByteArray("\x80\x01\x40\x02\x20\x04", 6)));
    const auto fixedPage = [&](uint8_t orientation) {
        return Page(kFixedMode + "\x1Bo" + char(orientation) + PrintLogo(6, 16, 5) + "\x1Bp")
            .mid(qsizetype(kFirstLine) * kWidth, qsizetype(kFixedHeight) * kWidth);
    };
    QByteArray upright(qsizetype(kFixedHeight) * kWidth, '\0');
    for (int r = 0; r < 3; ++r)
        upright.replace(qsizetype(5 + r) * kWidth + 2, 2, QByteArray("\x80\x01\x40\x02\x20\x04", 6).mid(2 * r, 2));
    EXPECT_EQ(fixedPage(0), upright);
    QByteArray halfTurn(upright.size(), '\0');
    for (int r = 0; r < 3; ++r) {
        const qsizetype line = qsizetype(kFixedHeight - 1 - 5 - r) * kWidth;
        halfTurn[line + 77] = upright[qsizetype(5 + r) * kWidth + 2] == '\x80'   ? '\x01'
                              : upright[qsizetype(5 + r) * kWidth + 2] == '\x40' ? '\x02'
                                                                                 : '\x04';
        halfTurn[line + 76] = upright[qsizetype(5 + r) * kWidth + 3] == '\x01'   ? '\x80'
                              : upright[qsizetype(5 + r) * kWidth + 3] == '\x02' ? '\x40'
                                                                                 : '\x20';
    }
    EXPECT_EQ(fixedPage(2), halfTurn);
    // A quarter turn: source line r lands in dot column 639 - (5 + r), the
    // source's X runs down from line 16.
    QByteArray quarter(upright.size(), '\0');
    const QByteArray source("\x80\x01\x40\x02\x20\x04", 6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 16; ++c)
            if ((uint8_t(source[2 * r + c / 8]) & (0x80 >> (c % 8))) != 0) {
                const int dot = 639 - (5 + r);
                const qsizetype at = qsizetype(16 + c) * kWidth + dot / 8;
                quarter[at] = char(quarter[at] | (0x80 >> (dot % 8)));
            }
    EXPECT_EQ(fixedPage(1), quarter);
    const QByteArray threeQuarters = fixedPage(3);
    EXPECT_EQ(threeQuarters.count('\0'), quarter.count('\0'));
    EXPECT_NE(threeQuarters, quarter);
}

TEST_F(Pictures, FixedPageReportsFollowTheOrientation)
{
    QList<EmuItem> rulers = Feed(kFixedMode + "\x1Bo\x02" + Ruler(8, 10, 24, 14, 0));
    rulers.removeIf([](const EmuItem& item) { return item.command != "<ESC>r"; });
    ASSERT_EQ(rulers.size(), 1);
    EXPECT_EQ(rulers[0], EmuItem({"Ruler line, fixed page mode: 8,10 to 24,14 with pattern 0. ", "<ESC>r", 9, 19, 6,
                                  616, 586, 632, 590}));
    Page(Ruler(0, 0, 8, 700, 0) + "\x1Bp");
    EXPECT_EQ(ItemsWith("<ESC>r")[0].text,
              "Ruler line, fixed page mode: 0,0 to 8,700 with pattern 0. The output is clipped for height.");
    EXPECT_EQ(ItemsWith("(Fixed)"),
              QList<EmuItem>({{"The allocated fixed page was printed.", "(Fixed)", -1, -1, 7, 0, 72, 640, 672}}));
}

TEST_F(Pictures, PaperMovementAndItsAreas)
{
    EXPECT_EQ(Feed("\x1BJ\x0A" + QByteArray("\x1BQ\x01\x00", 4) + "\x1Bj\x1E"),
              QList<EmuItem>({{"Advance paper 10 dot lines.", "<ESC>J", 1, 3, 0, 0, 72, 640, 82},
                              {"Quick advance paper 256 dot lines.", "<ESC>Q", 4, 7, 0, 0, 82, 640, 338},
                              {"Reverse paper 30 dot lines.", "<ESC>j", 8, 10, 0, 0, 308, 640, 338}}));
    EXPECT_EQ(Feed("\x1Bj\xFF"),
              QList<EmuItem>({{"Reverse paper 255 dot lines.", "<ESC>j", 1, 3, 0, 0, 53, 640, 308}}));
    EXPECT_EQ(Feed("\x1Bj\x80"), QList<EmuItem>({{"Reverse paper 128 dot lines.", "<ESC>j", 1, 3, 0, 0, 0, 640, 53},
                                                 {"The paper reverse caused the paper fall out of the printer. The "
                                                  "paper was reversed the maximum possible amount.",
                                                  "<ESC>j", 1, 3, -1}}));
    EXPECT_EQ(Feed("\x1BJ\x01").front().y1, 0) << "the paper is at its top";
}

TEST_F(Pictures, EjectCompletesAPrintoutOnlyAfterACut)
{
    EXPECT_EQ(Feed(QByteArray("\x1B\x0C\x0A", 3)).first(), EmuItem({"Eject paper only: 10mm.", "<ESC><FF>", 1, 3, 0}));
    EXPECT_TRUE(recorder->printouts.isEmpty());
    const QList<EmuItem> items = Feed(QByteArray("\x1B\x1E\x1B\x0C\xC8", 5));
    EXPECT_TRUE(items.contains(EmuItem({"Cut paper only.", "<ESC><30>", 1, 2, 0})));
    EXPECT_TRUE(items.contains(EmuItem({"Eject paper only, compatibility is not insured with values above 127: "
                                        "200mm (completes printout).",
                                        "<ESC><FF>", 3, 5, -1})));
    ASSERT_EQ(recorder->printouts.size(), 1);
    EXPECT_EQ(recorder->printouts[0].buffer, QByteArray("\x1B\x0C\x0A\x1B\x1E\x1B\x0C\xC8", 8));
}

TEST_F(Pictures, SendLineFeedsRendersEachLineAfterItsOwnReport)
{
    const QList<EmuItem> items = Feed("A\x1B"
                                      "d\x03");
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[2], EmuItem({"Send 3 line feeds.", "<ESC>d", 2, 4, 0}));
    EXPECT_EQ(recorder->Texts().filter("converted to text").size(), 3);
}

} // namespace
