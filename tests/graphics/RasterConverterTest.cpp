// The kiosk raster commands and the wide-head stream for rows whose bytes are
// worked out by hand from the command layouts.

#include "graphics/RasterGraphicsConverter.h"

#include "support/CoreFixture.h"

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }
QByteArray Repeat(const char* hex, int count) { return Hex(hex).repeated(count); }

// The same 126 bytes without four equal ones in a row.
QByteArray Varied(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(i % 250 + 3));
    return bytes;
}

class RasterConverterTest : public CoreFixture {
protected:
    RasterGraphicsConverter converter;
};

} // namespace

TEST_F(RasterConverterTest, DotLinesFeedsAndCompressedBlocks)
{
    const QByteArray marked = Hex("0000000000810000000000");
    const struct {
        const char* name;
        QByteArray raster;
        int32_t width;
        int32_t height;
        uint8_t padBits;
        bool topDown;
        bool compressed;
        QByteArray expected;
    } cases[] = {
        {"white rows only", QByteArray(300, '\0'), 8, 300, 0, true, false, Hex("1B51012C")},
        {"white beyond one advance", QByteArray(70000, '\0'), 8, 70000, 0, true, false, Hex("1B51FFFF 1B511171")},
        {"plain line keeps its leading white", marked.left(10), 80, 1, 0, true, false, Hex("1B7306 0000000000 81")},
        {"compressed short content", marked.left(10), 80, 1, 0, true, true, Hex("1B730001 1B730305 8081 1B730000")},
        {"a whole row of one value", Repeat("FF", 10), 80, 1, 0, true, true, Hex("1B730001 1B7303000AFF 1B730000")},
        {"literal, run, literal", Hex("123456FFFFFFFFFF78"), 72, 1, 0, true, true,
         Hex("1B730001 1B7309 00 83123456 05FF 8078 1B730000")},
        {"a run beyond one packet, at the end", Repeat("55", 130), 1040, 1, 0, true, true,
         Hex("1B730001 1B7305 00 7F55 0355 1B730000")},
        {"margin beyond one byte", QByteArray(300, '\0') + Hex("01"), 2408, 1, 0, true, true,
         Hex("1B730001 1B7305 AD7F00 8001 1B730000")},
        {"line beyond 255 bytes", Repeat("0F", 300), 2400, 1, 0, true, false, Hex("1B6C012C") + Repeat("0F", 300)},
        {"bottom-up prints the last row first", Hex("F000"), 8, 2, 0, false, false, Hex("1B4A01 1B7301F0")},
        {"white rows between printed ones", Hex("AA000000 55"), 8, 5, 0, true, false, Hex("1B7301AA 1B4A03 1B730155")},
        {"rows padded past their dots", Hex("FFF0AAAA 00000000 0F00BBBB"), 12, 3, 20, true, false,
         Hex("1B7302FFF0 1B4A01 1B73010F")},
        {"a stride of one and a half bytes rounds to two", Hex("FFF0 0000 AB00"), 12, 3, 0, true, false,
         Hex("1B7302FFF0 1B4A01 1B7301AB")},
        {"no rows, plain", QByteArray(), 8, 0, 0, true, false, QByteArray()},
        {"no rows, compressed", QByteArray(), 8, 0, 0, true, true, Hex("1B730001 1B730000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            converter.GraphicsConversion(c.raster, c.width, c.height, c.padBits, c.topDown, c.compressed, false, false)
                .toHex(' '),
            c.expected.toHex(' '));
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(RasterConverterTest, ALineNoCommandCanCarryIsRefusedWhole)
{
    EXPECT_TRUE(converter.GraphicsConversion(Repeat("FF", 70000), 560000, 1, 0, true, false, false, false).isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.contains(QLatin1String("Nothing was converted")));
    // Compressed, the same row is short.
    EXPECT_EQ(converter.GraphicsConversion(Repeat("FF", 70000), 560000, 1, 0, true, true, false, false).left(7),
              Hex("1B730001 1B6C04"));
}

TEST_F(RasterConverterTest, WideHeadStream)
{
    const QByteArray printed = Hex("0000123456789A000000");
    const QByteArray full = Repeat("FF", 10);
    const QByteArray white(10, '\0');
    const struct {
        const char* name;
        QByteArray rows;
        int32_t rowBytes;
        int32_t head;
        uint8_t whiteRun;
        QByteArray expected;
    } cases[] = {
        {"two rows share a block", printed + full, 10, 255, 20, Hex("1B530B 02 8512 3456 789A 00 000AFF")},
        {"short white run stays inside", printed + white.repeated(3) + full, 10, 255, 20,
         Hex("1B5311 02 85123456789A 00 008100 0102 00 000AFF")},
        {"white run beyond the limit feeds", printed + white.repeated(3) + full, 10, 255, 0,
         Hex("1B5307 02 80123456789A 1B4A03 1B5303 000AFF")},
        {"repeated rows", printed.repeated(4), 10, 255, 20, Hex("1B5309 02 85123456789A 0103")},
        {"raw when compression does not pay", Hex("1234") + QByteArray(8, '\0'), 10, 255, 20, Hex("1B7302 1234")},
        {"long white run", white.repeated(300), 10, 255, 20, Hex("1B4AFF 1B4A2D")},
        {"an unsettled tail starts the next block", QByteArray(2, '\0') + Varied(126) + Repeat("FF", 128), 128, 255, 20,
         Hex("1B5380 02 80") + Varied(126) + Hex("1B5305 00 7FFF 80FF")},
        {"only the head's bytes are sent", Repeat("FF", 100), 100, 54, 0, Hex("1B5303 00 36FF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t height = int32_t(c.rows.size() / c.rowBytes);
        EXPECT_EQ(
            converter.UlvardAdvancedGraphicsConversion(c.rows, c.rowBytes * 8, height, 0, true, 0, c.head, c.whiteRun)
                .toHex(' '),
            c.expected.toHex(' '));
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(RasterConverterTest, TheAdvancedFlagTakesTheWideHeadStreamWhateverElseIsAsked)
{
    const QByteArray rows = Hex("0000123456789A000000") + QByteArray(30, '\0') + Repeat("FF", 10);
    const QByteArray wide = converter.UlvardAdvancedGraphicsConversion(rows, 80, 5, 0, true, 0, 255, 20);
    for (const bool compressed : {false, true})
        EXPECT_EQ(converter.GraphicsConversion(rows, 80, 5, 0, true, compressed, true, true), wide);
}

TEST_F(RasterConverterTest, AHeadWiderThanTheStreamCanAddressIsRefused)
{
    const QByteArray row = Repeat("FF", 300);
    EXPECT_TRUE(converter.UlvardAdvancedGraphicsConversion(row, 2400, 1, 0, true, 0, 256, 0).isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith(QLatin1String("There is no wide compress command")));
    EXPECT_FALSE(converter.UlvardAdvancedGraphicsConversion(row, 2400, 1, 0, true, 0, 255, 0).isEmpty());
}
