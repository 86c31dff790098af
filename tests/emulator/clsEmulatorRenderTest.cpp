#include "EmuFlashFixture.h"

#include <QCryptographicHash>

namespace {

constexpr int32_t kImageWidth = 80;
constexpr int32_t kFirstLine = 72;

// Text on the generated default fonts: N48 = 80, so the paper fills the image.
class TextRendering : public EmuFlashFixture {
protected:
    // The finished page of the given input.
    QByteArray Page(const QByteArray& input)
    {
        Feed(input + "\x1E");
        EXPECT_EQ(recorder->printouts.size(), 1);
        return recorder->printouts.isEmpty() ? QByteArray() : recorder->printouts[0].image;
    }

    const EmuFont& Font(int slot = 0) const { return emulator->Flash().Fonts[size_t(slot)]; }

    // Two bytes of the glyph of `code` for cell row r of a line whose ascent is
    // the font's baseline; zeros outside the stored rows.
    QByteArray GlyphCellRow(uint8_t code, int32_t r, int slot = 0) const
    {
        const EmuFont& font = Font(slot);
        const char* row = font.GlyphRow(code, r - font.FirstRow(code));
        return row == nullptr ? QByteArray(2, '\0') : QByteArray(row, 2);
    }

    static QByteArray At(const QByteArray& page, int32_t line, int32_t column, int32_t bytes = 2)
    {
        return page.mid(qsizetype(line) * kImageWidth + column, bytes);
    }

    QStringList LineReports() const { return recorder->Texts().filter("converted to"); }

    QList<EmuItem> LineItems() const
    {
        QList<EmuItem> lines;
        for (const EmuItem& item : recorder->items)
            if (item.text.contains(QStringLiteral("converted to")))
                lines.append(item);
        return lines;
    }
};

TEST_F(TextRendering, AGlyphIsDrawnFromItsFontRows)
{
    const QByteArray page = Page("A\n");
    ASSERT_EQ(Font().CellHeight(), 25);
    for (int32_t r = 0; r < 25; ++r) {
        EXPECT_EQ(At(page, kFirstLine + r, 0), GlyphCellRow('A', r)) << r;
        EXPECT_EQ(At(page, kFirstLine + r, 2, kImageWidth - 2), QByteArray(kImageWidth - 2, '\0')) << r;
    }
    EXPECT_NE(At(page, kFirstLine + Font().FirstRow('A'), 0), QByteArray(2, '\0'));
    EXPECT_TRUE(recorder->items.contains(
        EmuItem{"3 bytes of the text buffer was converted to text.", "(None)", 1, 3, 1, 0, 72, 14, 97}));
}

TEST_F(TextRendering, LineSpacingAddsRowsAboveTheText)
{
    const QByteArray page = Page("\x1B&P\x0D\x1E"
                                 "A\nB\n");
    for (int32_t r = 0; r < 25; ++r) {
        EXPECT_EQ(At(page, kFirstLine + 5 + r, 0), GlyphCellRow('A', r)) << r;
        EXPECT_EQ(At(page, kFirstLine + 35 + r, 0), GlyphCellRow('B', r)) << r;
    }
    EXPECT_EQ(At(page, kFirstLine, 0, 5 * kImageWidth), QByteArray(5 * kImageWidth, '\0'));
}

TEST_F(TextRendering, TabsGoToTheNextStopAndAreDroppedAtABreak)
{
    struct TabCase {
        const char* name;
        QByteArray setup;
        int32_t line;
        int32_t column;
    };
    const QList<TabCase> cases = {
        {"default stop at 80 dots", "", 0, 10},
        {"stop at 160 dots", "\x1B&P\x0F\x08", 0, 20},
        // A stop beyond the paper lands 2 dots before its edge, where B no longer fits.
        {"stop beyond the paper", "\x1B&P\x0F\x28", 25, 0},
    };
    for (const TabCase& c : cases) {
        Recreate();
        const QByteArray page = Page(c.setup + "\tB\n");
        for (int32_t r = 0; r < 25; ++r)
            EXPECT_EQ(At(page, kFirstLine + c.line + r, c.column), GlyphCellRow('B', r)) << c.name << " " << r;
    }
}

TEST_F(TextRendering, SizeAndBoldAttributes)
{
    const auto widen = [](const QByteArray& row) {
        QByteArray wide(4, '\0');
        for (int dot = 0; dot < 16; ++dot)
            if (uint8_t(row[dot / 8]) & (0x80 >> (dot % 8)))
                for (int k : {2 * dot, 2 * dot + 1})
                    wide[k / 8] = char(uint8_t(wide[k / 8]) | (0x80 >> (k % 8)));
        return wide;
    };
    QByteArray page = Page("\x1B&P\x0C\x10"
                           "A\n");
    for (int32_t r = 0; r < 25; ++r)
        EXPECT_EQ(At(page, kFirstLine + r, 0, 4), widen(GlyphCellRow('A', r))) << r;
    ASSERT_EQ(LineItems().size(), 1);
    EXPECT_EQ(LineItems()[0].x2, 28);

    Recreate();
    page = Page("\x1B&P\x0C\x01"
                "A\n");
    for (int32_t r = 0; r < 50; ++r)
        EXPECT_EQ(At(page, kFirstLine + r, 0), GlyphCellRow('A', r / 2)) << r;

    Recreate();
    page = Page("\x1B&P\x0C\x80"
                "A\n");
    for (int32_t r = 0; r < 25; ++r) {
        const QByteArray glyph = GlyphCellRow('A', r);
        const uint16_t bits = uint16_t(uint8_t(glyph[0]) << 8 | uint8_t(glyph[1]));
        const uint32_t bold = uint32_t(bits) << 8 | uint32_t(bits) << 6;
        const char expected[] = {char(bold >> 16), char(bold >> 8), char(bold)};
        EXPECT_EQ(At(page, kFirstLine + r, 0, 3), QByteArray(expected, 3)) << r;
    }
    // Bold adds two dots to the advance.
    ASSERT_EQ(LineItems().size(), 1);
    EXPECT_EQ(LineItems()[0].x2, 16);
}

TEST_F(TextRendering, TextThatDoesNotFitBreaksBeforeTheCharacter)
{
    Page(QByteArray(46, 'A') + "\n");
    EXPECT_EQ(LineReports(), QStringList({"45 bytes of the text buffer was converted to text.",
                                          "3 bytes of the text buffer was converted to text."}));
}

TEST_F(TextRendering, OtherFontsAndPaperWidths)
{
    QByteArray page = Page("\x1B&P\x0E\x02"
                           "A\n");
    ASSERT_EQ(LineItems().size(), 1);
    EXPECT_EQ(LineItems()[0],
              EmuItem({"5 bytes of the text buffer was converted to text.", "(None)", 1, 5, 1, 0, 72, 12, 93}));
    for (int32_t r = 0; r < 21; ++r)
        EXPECT_EQ(At(page, kFirstLine + r, 0), GlyphCellRow('A', r, 2)) << r;
    // 54 mm paper starts 13 bytes into the image.
    Recreate();
    page = Page("\x1B&P\x30\x36"
                "A\n");
    for (int32_t r = 0; r < 25; ++r)
        EXPECT_EQ(At(page, kFirstLine + r, 13), GlyphCellRow('A', r)) << r;
}

TEST_F(TextRendering, AGlyphWiderThanThePaperIsDroppedAndTextGoesOn)
{
    Feed(FontDownload("Wide", 1, 8, {{'W', 200, 0, 1}}));
    emulator->SetSendProgress(false);
    // Font slot 3 at eight times the width: 1600 dots on 640.
    const char input[] = "\x1B&P\x0E\x03\x1B&P\x0C\x70W\n\x1B&P\x0E\x00\x1B&P\x0C\x00"
                         "A\n";
    Feed(QByteArray(input, sizeof input - 1));
    ASSERT_EQ(recorder->items.size(), 1);
    EXPECT_EQ(recorder->items[0].text, "Error rendering text line (metrics says no chars processable).");
    EXPECT_EQ(recorder->items[0].kind, -1);
    emulator->SetSendProgress(true);
    const QByteArray page = Page("");
    // The attribute records and the line of the dropped W take the wide font's 8 rows each.
    for (int32_t r = 0; r < 25; ++r)
        EXPECT_EQ(At(page, kFirstLine + 16 + r, 0), GlyphCellRow('A', r)) << r;
}

// The pages of a set of inputs that exercise every drawing path reachable from
// the printer language, each as a digest: a change in any dot of any page shows.
struct GoldenPage {
    const char* name;
    QByteArray input;
    const char* digest;
};

QByteArray Attributes(uint8_t value) { return QByteArray("\x1B&P\x0C", 4) + char(value); }

QByteArray FontSlot(uint8_t slot) { return QByteArray("\x1B&P\x0E", 4) + char(slot); }

QByteArray EveryCharacter()
{
    QByteArray text;
    for (int code = 0x20; code < 0x100; ++code) {
        if (code != 0x7F)
            text.append(char(code));
        if (code % 24 == 0)
            text.append('\n');
    }
    return text + "\n";
}

QList<GoldenPage> GoldenPages()
{
    QByteArray widths;
    for (uint8_t w = 0; w < 8; ++w)
        widths += Attributes(uint8_t(w << 4)) + "Wx" + QByteArray::number(w + 1) + " AgQ|\n";
    QByteArray heights;
    for (uint8_t h : {0, 1, 2, 4, 7, 15})
        heights += Attributes(h) + "Hy" + QByteArray::number(h + 1) + "\n";
    QByteArray bold;
    for (uint8_t a : {0x80, 0x90, 0xA1, 0xF3, 0x85})
        bold += Attributes(a) + "Bold gjp" + Attributes(0) + " plain " + Attributes(a) + "X\n";
    QByteArray fonts;
    for (uint8_t slot = 0; slot < 3; ++slot)
        fonts += FontSlot(slot) + "Font " + QByteArray::number(slot) + " ";
    fonts += FontSlot(0) + "\n" + FontSlot(1) + Attributes(0x21) + "mixed" + FontSlot(2) + "Ag" + FontSlot(0) +
             Attributes(0x10) + "end\n";
    QByteArray odd = FontDownload(
        "Odd", 3, 19,
        {{'a', 5, 0, 19}, {'b', 13, 3, 9}, {'c', 22, 7, 12}, {'d', 24, 0, 1}, {'e', 30, 2, 17}, {'A', 9, 4, 10}});
    odd += FontSlot(3) + "abcdeAedcba\n" + Attributes(0x31) + "abcde\n" + Attributes(0xE0) + "eda\n";
    return {
        {"every character", EveryCharacter(), "245e7329dc5a33ee"},
        {"widths x1 to x8", widths, "c54071b11c29a404"},
        {"heights", heights, "372ce344967c2ded"},
        {"bold with sizes", bold, "ed713518423fff2f"},
        {"mixed fonts", fonts, "8db1855ff65d6d32"},
        {"downloaded font of odd sizes", odd, "84ed9ab97d585a7c"},
        {"tabs, backspaces and returns",
         "a\tb\tc\n\tTab\x08X\x08Y\n" + Attributes(0x30) +
             "ab\x08"
             "c\rZ\n",
         "db7dd588a70adfde"},
        {"line spacing",
         "\x1B&P\x0D\x28"
         "Spaced\n" +
             Attributes(0x01) + "Tall\n",
         "8f080c3b57a7293f"},
        {"breaks of long lines", QByteArray(70, 'M') + "\n" + Attributes(0x20) + QByteArray(40, 'w') + "\n",
         "4a1c8fdc57d1dccb"},
        {"54 mm paper",
         "\x1B&P\x30\x36"
         "Narrow paper, long enough to break here and there\n",
         "f068a8a2baee2710"},
    };
}

TEST_F(TextRendering, PagesStayDotForDot)
{
    for (const GoldenPage& golden : GoldenPages()) {
        // Each page starts from the default fonts, not from the last page's download.
        QFile::remove(clsEmulator::StateFilePath());
        Recreate();
        emulator->SetSendProgress(false);
        Feed(golden.input + "\x1E");
        ASSERT_FALSE(recorder->printouts.isEmpty()) << golden.name;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const EmuPrintout& printout : recorder->printouts)
            hash.addData(printout.image);
        EXPECT_EQ(hash.result().toHex().left(16), QByteArray(golden.digest)) << golden.name;
    }
}

struct FixedPageCase {
    const char* name;
    int32_t maxRAM;
    QByteArray setup;
    QString report;
};

TEST_F(TextRendering, FixedPageAllocationIsLimitedByRam)
{
    const QString reduced = QStringLiteral(
        " The page was reduced in size by %1 pixels because there wasn't enough RAM for the entire page.");
    const QList<FixedPageCase> cases = {
        {"whole page", -1, "", "A fixed page was allocated: 640 by 600 pixels."},
        {"72 mm paper", -1, "\x1B&P\x30\x48", "A fixed page was allocated: 576 by 600 pixels."},
        {"RAM-reduced", 32768, "", "A fixed page was allocated: 640 by 405 pixels." + reduced.arg(195)},
        {"half to even below", 33173, "", "A fixed page was allocated: 640 by 410 pixels." + reduced.arg(190)},
        {"half to even above", 33253, "", "A fixed page was allocated: 640 by 412 pixels." + reduced.arg(188)},
    };
    for (const FixedPageCase& c : cases) {
        Recreate();
        emulator->SetMaxRAM(c.maxRAM);
        Feed(c.setup + QByteArray("\x1B&P\x24\x00", 5) + "A\nB\n");
        EXPECT_EQ(recorder->Texts().filter("fixed page was allocated"), QStringList({c.report})) << c.name;
        EXPECT_EQ(recorder->Texts().filter("converted to fixed mode text").size(), 2) << c.name;
    }
}

} // namespace
