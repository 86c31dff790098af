#include "printer/clsXMLProc.h"
#include "script/commands/clsFormatter.h"

#include "support/QtPrinters.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

QByteArray Convert(clsFormatter& formatter, int32_t format, const QByteArray& data, int32_t length)
{
    formatter.setConversionFormat(format);
    QByteArray result("stale");
    formatter.Format(data, result, length);
    return result;
}

QByteArray Convert(int32_t format, const QByteArray& data)
{
    clsFormatter formatter;
    return Convert(formatter, format, data, int32_t(data.size()));
}

// Renders any reply it is given as "XML[<the reply>]"; replies starting with "<" parse.
class FakeXMLReader : public clsXMLProc {
public:
    bool LoadXMLData(const QString& strData) override
    {
        m_loaded = strData;
        return strData.startsWith('<');
    }
    int32_t GetFormattedStringFromXML(QString& strFormattedDataOut) override
    {
        strFormattedDataOut = QStringLiteral("XML[") + m_loaded + QStringLiteral("]\u00e9");
        return 1;
    }

private:
    QString m_loaded;
};

struct FormatCase {
    int32_t format;
    QByteArray data;
    QByteArray expected;
};

TEST(FormatterTest, EveryFormatConvertsTheSampleBytesExactly)
{
    const QByteArray escSample("\x1B"
                               "A\r\n<",
                               5);
    const FormatCase cases[] = {
        {0, "\x07", "007 "},
        {0, "A\xFF", "065 255 "},
        {1, "\n", "0A "},
        {1, "\xAB\x01", "AB 01 "},
        {11, "\n\x0B", "0A0B"},
        {2, "\x05", "00000101 "},
        {12, "\x05\x80", "0000010110000000"},
        {3, QByteArray("A\0\rB", 4), "AB"},
        {3, "~\x7F\xC8", "~\x7F\xC8"},
        {4, escSample, "<ESC>A<CR><LF><LT>"},
        {8, escSample, "<ESC>A<CR><LF>\r\n<LT>"},
        {10, escSample, "<ESC>A<CR><LF><"},
        {13, escSample, "<ESC>A<CR><LF><LT>"},
        {14, escSample, "<ESC>A<CR><LF>\r\n<LT>"},
        {4, "a>b", "a<GT>b"},
        {10, "a>b", "a>b"},
        {4, "\xC8", "<200>"},
        {10, "\xC8", "<200>"},
        {13, "\xC8", "\xC8"},
        {14, "\xC8", "\xC8"},
        {4, "\x80\xFF", "<128><255>"},
        {4, QByteArray("\0\t\x1F", 3), "<NUL><TAB><US>"},
        {7, QByteArray("\0<\xFF", 3), QByteArray("\0<\xFF", 3)},
        {9, "abc", "Unsupported conversion type"},
        {15, "abc", "Unsupported conversion type"},
        {-1, "abc", "Unsupported conversion type"},
        {9, "", "Unsupported conversion type"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Convert(c.format, c.data), c.expected) << "format " << c.format << " of " << c.data.toHex().data();
}

TEST(FormatterTest, ControlBytesAndDeleteBecomeTheirMnemonicsInEveryBracketedFormat)
{
    const char* const names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
                                 "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                 "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    for (int32_t format : {4, 8, 10, 13, 14}) {
        for (int b = 0; b < 32; ++b) {
            QByteArray expected = QByteArray("<") + names[b] + ">";
            if (b == '\n' && (format == 8 || format == 14))
                expected += "\r\n";
            EXPECT_EQ(Convert(format, QByteArray(1, char(b))), expected) << "format " << format << " byte " << b;
        }
        EXPECT_EQ(Convert(format, "\x7F"), "<DEL>") << "format " << format;
        for (int b = 32; b < 127; ++b) {
            if (b != '<' && b != '>') {
                EXPECT_EQ(Convert(format, QByteArray(1, char(b))), QByteArray(1, char(b)));
            }
        }
    }
}

TEST(FormatterTest, OnlyControlBytesLeaveTheStringFormatEmpty)
{
    EXPECT_TRUE(Convert(3, QByteArray("\0\r", 2)).isEmpty());
    EXPECT_TRUE(Convert(0, "").isEmpty());
    EXPECT_TRUE(Convert(4, "").isEmpty());
    EXPECT_TRUE(Convert(5, "").isEmpty());
}

TEST(FormatterTest, TheLastSelectionDecidesWhetherLineFeedBreaksTheLine)
{
    clsFormatter formatter;
    formatter.setConversionFormat(8);
    EXPECT_EQ(Convert(formatter, 4, "\n", 1), "<LF>");
    EXPECT_EQ(Convert(formatter, 8, "\n", 1), "<LF>\r\n");
    EXPECT_EQ(formatter.ConversionFormat(), 8);
}

TEST(FormatterTest, OnlyTheGivenLengthIsConvertedInEveryFormat)
{
    clsFormatter formatter(std::make_unique<FakeXMLReader>());
    const QByteArray data("<r/>tail");
    EXPECT_EQ(Convert(formatter, 0, data, 2), "060 114 ");
    EXPECT_EQ(Convert(formatter, 4, data, 1), "<LT>");
    EXPECT_EQ(Convert(formatter, 7, data, 4), "<r/>");
    EXPECT_EQ(Convert(formatter, 6, data, 4), "XML[<r/>]\xE9");
    EXPECT_EQ(Convert(formatter, 5, data, 1).left(5), "0: 3C");
    EXPECT_EQ(Convert(formatter, 7, data, 100), data);
    EXPECT_EQ(Convert(formatter, 1, data, -5), "");
}

TEST(FormatterTest, XMLTextIsEmptyWhenTheReplyDoesNotParseOrNoReaderIsGiven)
{
    clsFormatter withReader(std::make_unique<FakeXMLReader>());
    EXPECT_TRUE(Convert(withReader, 6, "not xml", 7).isEmpty());
    clsFormatter withoutReader;
    EXPECT_TRUE(Convert(withoutReader, 6, "<r/>", 4).isEmpty());
}

QByteArray DumpLine(const QByteArray& offset, const QByteArray& hex, const QByteArray& text, int perLine = 16)
{
    const int digits = int(offset.size());
    QByteArray line(digits + 4 * perLine + 6, ' ');
    line.replace(0, digits + 1, offset + ':');
    line.replace(digits + 2, hex.size(), hex);
    line.replace(digits + 3 * perLine + 3, text.size(), text);
    line.replace(line.size() - 2, 2, "\r\n");
    return line;
}

TEST(FormatterTest, HexDumpPlacesOffsetsBytesAndTextInTheirColumns)
{
    const QByteArray abc = Convert(5, "abc");
    ASSERT_EQ(abc.size(), 72);
    EXPECT_EQ(abc, DumpLine("00", "61 62 63", "abc"));
    EXPECT_EQ(abc.indexOf("abc"), 53);

    QByteArray eighteen;
    for (int b = 0; b < 18; ++b)
        eighteen.append(char(b == 17 ? 0xE9 : 0x30 + b));
    const QByteArray dump = Convert(5, eighteen);
    ASSERT_EQ(dump.size(), 144);
    EXPECT_EQ(dump.mid(0, 72), DumpLine("00", "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F", "0123456789:;<=>?"));
    EXPECT_EQ(dump.mid(72), DumpLine("10", "40 E9", "@\xE9"));

    EXPECT_EQ(Convert(5, QByteArray("\x01\x1F\x20\x7F", 4)), DumpLine("00", "01 1F 20 7F", ".. \x7F"));
}

TEST(FormatterTest, HexDumpOffsetDigitsFollowTheEighthRootOfTheLength)
{
    const struct {
        int length;
        int digits;
    } cases[] = {{1, 1}, {16, 2}, {100, 3}, {255, 3}, {256, 2}, {4096, 4}, {65536, 4}};
    for (const auto& c : cases) {
        const QByteArray dump = Convert(5, QByteArray(c.length, 'x'));
        EXPECT_EQ(dump.indexOf(':'), c.digits) << c.length << " bytes";
        EXPECT_EQ(dump.indexOf("\r\n"), c.digits + 4 * 16 + 4) << c.length << " bytes";
    }
}

TEST(FormatterTest, HexDumpOffsetsNeverLoseTheirLeadingDigits)
{
    // The eighth root of 6561 is exactly 3, but the last line starts at 19A0.
    const QByteArray dump = Convert(5, QByteArray(6561, 'x'));
    const qsizetype width = 4 + 4 * 16 + 6;
    ASSERT_EQ(dump.size(), 411 * width);
    EXPECT_EQ(dump.mid(410 * width, 6), "19A0: ");
    EXPECT_EQ(dump.left(5), "0000:");
}

TEST(FormatterTest, HexDumpFollowsTheBytesPerLine)
{
    clsFormatter formatter;
    formatter.setHexStringSize(4);
    EXPECT_EQ(Convert(formatter, 5, "abcde", 5),
              DumpLine("00", "61 62 63 64", "abcd", 4) + DumpLine("04", "65", "e", 4));
    formatter.setHexStringSize(0);
    EXPECT_EQ(formatter.HexStringSize(), 1);
}

TEST(FormatterTest, EveryFormatKeepsItsOutputOverRandomBytes)
{
    // The generator's raw output is the same on every standard library.
    std::mt19937 generator(20261214);
    QByteArray data(5000, Qt::Uninitialized);
    for (char& c : data)
        c = char(generator() & 0xFF);
    const struct {
        int32_t format;
        int32_t bytesPerLine;
        const char* digest;
    } cases[] = {
        {0, 16, "8707929e8e3bb698"},  {1, 16, "03518fe9bb1b97f4"},  {2, 16, "61f415c387a7edc4"},
        {3, 16, "95a5252608d45be7"},  {4, 16, "36967fcf40782b85"},  {5, 16, "cf84a4d8d6f963fa"},
        {5, 1, "e6d80baacd3c72bd"},   {5, 7, "11501aa29dfe57da"},   {5, 64, "05e8cfbe8e759a4b"},
        {7, 16, "2d3f6eb4411b5421"},  {8, 16, "7518a2139ecb04eb"},  {10, 16, "ee80a8565a9dc404"},
        {11, 16, "de55b9fe6d0eeec4"}, {12, 16, "1d2c3626d388384a"}, {13, 16, "4fec7280caa56067"},
        {14, 16, "3e0e99ef4fd003c8"},
    };
    for (const auto& c : cases) {
        clsFormatter formatter;
        formatter.setHexStringSize(c.bytesPerLine);
        for (int32_t length : {5000, 4999, 17}) {
            const QByteArray once = Convert(formatter, c.format, data, length);
            // A result that already holds a longer text is overwritten, not appended to.
            QByteArray reused(100000, 'x');
            formatter.Format(data, reused, length);
            EXPECT_EQ(reused, once) << "format " << c.format << " length " << length;
        }
        const QByteArray digest =
            QCryptographicHash::hash(Convert(formatter, c.format, data, 5000), QCryptographicHash::Sha256).toHex();
        EXPECT_EQ(digest.left(16), QByteArray(c.digest)) << "format " << c.format << " per line " << c.bytesPerLine;
    }
}

TEST(FormatterTest, ArithmeticHelpersWrapAndShiftWithoutOverflow)
{
    EXPECT_EQ(clsFormatter::ShiftRight(-1, 31), -1);
    EXPECT_EQ(clsFormatter::ShiftRight(-8, 1), -4);
    EXPECT_EQ(clsFormatter::ShiftRight(-7, 1), -4);
    EXPECT_EQ(clsFormatter::ShiftRight(5, 32), 0);
    EXPECT_EQ(clsFormatter::Shiftleft(5, 32), 0);
    EXPECT_EQ(clsFormatter::Shiftleft(5, -1), 0);
    EXPECT_EQ(clsFormatter::Shiftleft(1, 31), INT32_MIN);
    EXPECT_EQ(clsFormatter::Shiftleft(3, 31), INT32_MIN);
    EXPECT_EQ(clsFormatter::uAdd(INT32_MAX, 1), INT32_MIN);
}

} // namespace
