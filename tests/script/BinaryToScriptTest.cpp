#include "core/BinaryToScript.h"

#include "SimpleRun.h"
#include "platform/CodePage1252.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

struct KioskCase {
    const char* hex;
    bool padded;
    const char* text;
};

QByteArray Kiosk(const QByteArray& data, bool padded = false)
{
    return BinaryToScript::KioskPrinterBinaryToQuorvel(data, int32_t(data.size()), padded);
}

} // namespace

TEST(BinaryToScriptTest, KioskPrinterDataIsLaidOutAsReadableCommands)
{
    const KioskCase cases[] = {
        {"", false, ""},
        {"48656c6c6f20313233", false, "Hello 123"},
        {"1b40", false, "<ESC>@"},
        {"411b40", false, "A\r<ESC>@"},
        {"411e40", false, "A\r<RS>@"},
        {"3c3e", false, "<60><62>"},
        {"3c3e", true, "<060><062>"},
        {"c8", false, "<200>"},
        {"00", false, "<NUL>"},
        {"1a09", false, "<SUBS><TAB>"},
        {"20", false, " "},
        {"7f", false, "\x7f"},
        {"0a41", false, "<LF>\rA"},
        {"0a", false, "<LF>"},
        // The command letter is itself; the counted bytes after it are numbers.
        {"1b4a0541", false, "<ESC>J<5>A"},
        {"1b6a2041", false, "<ESC>j<32>A"},
        {"1b5141424344", false, "<ESC>Q<65><66>CD"},
        {"1b265001020300", false, "<ESC>&P<1><2><ETX><NUL>"},
        {"1b2658", false, "<ESC>&X"},
        {"1b263c", false, "<ESC>&<"},
        {"1b3c", false, "<ESC><60>"},
        {"1b", false, "<ESC>"},
        // Length-prefixed blocks become SEQ commands; the data's final byte stays out.
        {"1b7302aabb41", false, "<ESC>s<2><SEQ AABB>A"},
        {"1b7302aabb", false, "<ESC>s<2><SEQ AA><187>"},
        {"1b5301ff0000", false, "<ESC>S<1><SEQ FF><NUL><NUL>"},
        {"1b7300410d", false, "<ESC>s<0>A<CR>"},
        {"1b73", false, "<ESC>s"},
        {"1b7305", false, "<ESC>s<5>"},
        {"1b6c00", false, "<ESC>l<0>"},
        {"1b6c000201020341", false, "<ESC>l<0><2><SEQ 0102><ETX>A"},
    };
    for (const KioskCase& c : cases) {
        const QByteArray data = QByteArray::fromHex(c.hex);
        EXPECT_EQ(Kiosk(data, c.padded), QByteArray(c.text)) << c.hex;
    }
}

TEST(BinaryToScriptTest, HighLengthByteOfABlockCountsAtMost1024)
{
    QByteArray data = QByteArray::fromHex("1b6c0500");
    data += QByteArray(2000, '\x11');
    const QByteArray text = Kiosk(data);
    const QByteArray head = "<ESC>l<5><0><SEQ ";
    ASSERT_TRUE(text.startsWith(head));
    const qsizetype end = text.indexOf('>', head.size());
    EXPECT_EQ(end - head.size(), 2 * 1024) << "1024 bytes in the block";
    EXPECT_EQ(text.mid(end + 1, 5), "<DC1>") << "the rest as ordinary bytes";
}

TEST(BinaryToScriptTest, CountLimitsTheConversion)
{
    const QByteArray data("ABCDEF");
    EXPECT_EQ(BinaryToScript::KioskPrinterBinaryToQuorvel(data, 3, false), "ABC");
    EXPECT_EQ(BinaryToScript::KioskPrinterBinaryToQuorvel(data, 99, false), "ABCDEF");
    EXPECT_EQ(BinaryToScript::KioskPrinterBinaryToQuorvel(data, -1, false), "");
    EXPECT_EQ(*BinaryToScript::BinaryToQuorvelSEQ(data, 2, 70), "<SEQ 4142>\n");
    EXPECT_EQ(*BinaryToScript::BinaryToQuorvelSEQ(data, 99, 70), "<SEQ 414243444546>\n");
}

TEST(BinaryToScriptTest, SeqLinesHoldWidthLessSixHalvedBytes)
{
    const QByteArray data(65, '\xA5');
    const QByteArray line = "<SEQ " + QByteArray(32, '\xA5').toHex().toUpper() + ">\n";
    EXPECT_EQ(line.size(), 71);
    EXPECT_EQ(*BinaryToScript::BinaryToQuorvelSEQ(data, 64, 70), line + line);
    EXPECT_EQ(*BinaryToScript::BinaryToQuorvelSEQ(data, 65, 70), line + line + "<SEQ A5>\n");
    EXPECT_EQ(*BinaryToScript::BinaryToQuorvelSEQ(data, 0, 70), "");
    EXPECT_EQ(*BinaryToScript::BinaryToQuorvelSEQ("\x01\x02\x03", 3, 8), "<SEQ 01>\n<SEQ 02>\n<SEQ 03>\n");
    EXPECT_EQ(*BinaryToScript::BinaryToQuorvelSEQ("\x01\x02\x03", 3, 11, "\r\n"), "<SEQ 0102>\r\n<SEQ 03>\r\n");
    for (const int32_t width : {7, 0, -70})
        EXPECT_FALSE(BinaryToScript::BinaryToQuorvelSEQ(data, 65, width)) << "a line holds no byte at " << width;
}

// What the converters write runs back into the bytes they were given.
TEST(BinaryToScriptTest, ConvertedTextRunsBackIntoTheSameBytes)
{
    clsScriptProcessor processor;
    QRandomGenerator random(1234);
    QList<QByteArray> samples = {QByteArray::fromHex("1b7302aabb41"), QByteArray::fromHex("1b265001020300"),
                                 QByteArray::fromHex("0a0d0a3c3e1b40"),
                                 QByteArray("Receipt\n\x1b"
                                            "E\x01Total")};
    for (int i = 0; i < 40; ++i) {
        QByteArray bytes(int(random.bounded(1, 300)), '\0');
        for (char& b : bytes)
            b = char(random.bounded(256));
        // Escape commands are frequent in real data.
        for (int k = 0; k < bytes.size() / 8; ++k)
            bytes[int(random.bounded(bytes.size()))] = '\x1b';
        samples << bytes;
    }
    for (const QByteArray& data : samples) {
        const QByteArray seq = *BinaryToScript::BinaryToQuorvelSEQ(data, int32_t(data.size()), 70);
        const ScriptRun fromSeq = RunSimple(processor, platform::FromCp1252(seq));
        ASSERT_EQ(fromSeq.status, 0) << seq.toStdString();
        EXPECT_EQ(fromSeq.bytes, data) << "SEQ lines of " << data.toHex().toStdString();
        for (const bool padded : {false, true}) {
            const QByteArray kiosk = Kiosk(data, padded);
            const ScriptRun fromKiosk = RunSimple(processor, platform::FromCp1252(kiosk));
            ASSERT_EQ(fromKiosk.status, 0) << kiosk.toStdString();
            EXPECT_EQ(fromKiosk.bytes, data) << "kiosk text " << kiosk.toStdString();
        }
    }
}
