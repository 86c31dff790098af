#include "emulator/EmuBits.h"
#include "emulator/EmuParameterTable.h"
#include "emulator/EmuTables.h"

#include "emulator/clsEmulator.h"

#include "core/ErrorReporter.h"
#include "support/Raises.h"

#include <gtest/gtest.h>

namespace {

using namespace EmuBits;

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

TEST(EmuBits, BitValuesAndBitChanges)
{
    EXPECT_EQ(BitValue(0), 1);
    EXPECT_EQ(BitValue(30), 0x40000000);
    EXPECT_EQ(BitValue(31), INT32_MIN);
    EXPECT_EQ(BitOn(0, 31), INT32_MIN);
    EXPECT_EQ(BitClear(-1, 31), 0x7FFFFFFF);
    EXPECT_TRUE(BitIsOn(-1, 31));
    EXPECT_FALSE(BitIsOn(5, 1));
    for (int32_t bad : {32, -1})
        EXPECT_TRUE(qvtest::Raises([&] { BitValue(bad); }, 5, "clsEmulator", "Invalid procedure call or argument"));
}

struct ShiftCase {
    int32_t (*shift)(int32_t, int32_t);
    int32_t value;
    int32_t count;
    int32_t expected;
};

TEST(EmuBits, ShiftsNeverOverflowAndRefuseBadCounts)
{
    const ShiftCase cases[] = {
        {Shiftleft, 1, 31, INT32_MIN},
        {Shiftleft, 3, 31, INT32_MIN},
        {Shiftleft, 0x40000000, 1, INT32_MIN},
        {Shiftleft, 5, 32, 0},
        {Shiftleft, 5, -1, 0},
        {Shiftleft, 7, 0, 7},
        {ShiftRight, -8, 1, -4},
        {ShiftRight, -7, 1, -4},
        {ShiftRight, -1, 31, -1},
        {ShiftRight, 0x7FFFFFFF, 31, 0},
        {ShiftRight, -1, 32, 0},
        {ShiftRightUnsigned, -1, 1, 0x7FFFFFFF},
        {ShiftRightUnsigned, -1, 31, 1},
        {ShiftRightUnsigned, -1, 0, -1},
        {ShiftRightUnsigned, -1, 32, 0},
        {ShiftRightUnsigned, 0x100, 4, 0x10},
    };
    for (const ShiftCase& c : cases)
        EXPECT_EQ(c.shift(c.value, c.count), c.expected) << c.value << " by " << c.count;
}

TEST(EmuBits, SmallNumberHelpers)
{
    EXPECT_EQ(LowByteOf(-1), 255);
    EXPECT_EQ(LowByteOf(256), 0);
    EXPECT_EQ(LowByteOf(300), 44);
    EXPECT_EQ(NotBelowZero(-5), 0);
    EXPECT_EQ(NotBelowZero(7), 7);
    EXPECT_EQ(TheGreaterOf(-3, 2), 2);
    EXPECT_EQ(TheLesserOf(-3, 2), -3);
}

TEST(EmuBits, FirmwareChecksum)
{
    struct Case {
        QByteArray data;
        int32_t length;
        bool ok;
    };
    const QByteArray ff258(258, char(0xFF));
    const Case cases[] = {
        {Hex("00000501020304050000F"), 10, false}, // odd hex: length beyond the data
        {Hex("0000050102030405000F"), 10, true},
        {Hex("00000501020304050010"), 10, false},
        {Hex("0000000000"), 5, true},
        {Hex("0000000001"), 5, false},
        {Hex("00000000"), 4, false}, // too short to hold a checksum
        {Hex("000000") + ff258 + Hex("01") + Hex("0100"), 3 + 258 + 1 + 2, true},
        {Hex("000000") + ff258 + Hex("FFFF"), 3 + 258 + 2, false},
        {Hex("0000050102030405000F"), 11, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ISFWChecksumOK(c.data, c.length), c.ok) << c.data.toHex().toStdString() << " / " << c.length;
    EXPECT_TRUE(ISFWChecksumOKStr(QString::fromLatin1("\0\0\5\1\2\3\4\5\0\x0F", 10)));
}

// The start-up check of the compression that the state file needs: an emulator
// whose check passes starts without an error report.
TEST(EmulatorStart, APassingCompressionCheckIsNotReported)
{
    QStringList reports;
    ErrorReporter::SetPrompt([&reports](const QString& record) {
        reports.append(record);
        return int32_t(ErrorReporter::ChoiceResume);
    });
    const clsEmulator emulator;
    ErrorReporter::SetPrompt({});
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QStringLiteral("\n")).toStdString();
}

TEST(EmuBits, BlitBitRow)
{
    struct Case {
        const char* destination;
        const char* source;
        qsizetype destStart;
        uint8_t shift;
        bool orInto;
        const char* expected;
    };
    const Case cases[] = {
        {"0000000000", "FFFFFF", 0, 4, true, "0FFFFFF000"},
        {"800000000F", "FFFFFF", 0, 4, false, "8FFFFFF00F"},
        {"80", "01", 0, 0, true, "81"},
        {"80", "01", 0, 0, false, "01"},
        // Two groups: the second group's first byte takes the first group's tail.
        {"000000000000000000", "FFFFFFFFFFFF", 1, 1, true, "007FFFFFFFFFFF8000"},
        {"FFFFFFFFFFFFFFFF", "0000000000", 0, 3, false, "FF0000000000FFFF"},
        // A final group of one byte touches two destination bytes.
        {"00000000", "F0F0F0F0", 0, 2, true, "3C3C3C3C00"},
        // Nothing is written outside the destination.
        {"0000", "FFFFFF", 0, 4, true, "0FFF"},
        {"0000", "FFFF", -1, 0, true, "FF00"},
    };
    for (const Case& c : cases) {
        QByteArray destination = Hex(c.destination);
        const QByteArray source = Hex(c.source);
        BlitBitRow(destination, source, c.destStart, 0, source.size(), c.shift, c.orInto);
        const QByteArray expected = Hex(c.expected).left(destination.size());
        EXPECT_EQ(destination.toHex().toUpper(), expected.toHex().toUpper())
            << c.source << " >> " << int(c.shift) << " into " << c.destination;
    }
}

TEST(EmuTables, BitReverse)
{
    const auto& table = EmuTables::BitReverseTable();
    const std::pair<uint8_t, uint8_t> pairs[] = {{0x00, 0x00}, {0xFF, 0xFF}, {0x80, 0x01}, {0xAA, 0x55},
                                                 {0xF0, 0x0F}, {0x01, 0x80}, {0x12, 0x48}, {0x0F, 0xF0}};
    for (const auto& [in, out] : pairs)
        EXPECT_EQ(table[in], out) << int(in);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(table[table[v]], v);
}

TEST(EmuTables, NoFontsNotice)
{
    const QByteArray image = EmuTables::NoFontsImage();
    ASSERT_EQ(image.size(), 345);
    EXPECT_EQ(image.left(23), Hex("00 00 00 00 00 FC 00 00 00 00 00 00 00 1F C0 00 00 00 07 00 00 07 00"));
    EXPECT_EQ(image.mid(14 * 23, 23), Hex("E1 C3 E0 00 03 80 7C 1C 38 3F 87 E0 00 01 C0 F8 1F 78 FF 07 E0 FF 07"));
    for (int line = 0; line < 15; ++line)
        EXPECT_EQ(uint8_t(image[line * 23 + 22]), line >= 12 ? 0x07 : 0x00) << line;
}

TEST(EmuTables, PartialCutMark)
{
    const QByteArray mark = EmuTables::PartialCutMark(80, 72);
    ASSERT_EQ(mark.size(), 80 * 72);
    EXPECT_EQ(mark.left(240), QByteArray(240, char(0xC0)));
    EXPECT_EQ(mark.mid(3 * 80, 80), QByteArray(80, 0));
    EXPECT_EQ(mark.mid(4 * 80, 80), QByteArray(74, 0) + Hex("01F8000000F8"));
    EXPECT_EQ(mark.mid(27 * 80 + 74, 6), Hex("00FE000000F8"));
    EXPECT_EQ(mark.mid(28 * 80), QByteArray(44 * 80, 0));

    const QByteArray narrow = EmuTables::PartialCutMark(432 / 8, 72);
    EXPECT_EQ(narrow.mid(4 * 54 + 48, 6), Hex("01F8000000F8"));

    // Too small for the scissors: what fits is drawn, nothing outside.
    const QByteArray tiny = EmuTables::PartialCutMark(4, 10);
    ASSERT_EQ(tiny.size(), 40);
    EXPECT_EQ(tiny.left(12), QByteArray(12, char(0xC0)));
    EXPECT_EQ(tiny.mid(4 * 4, 4), Hex("00000000F8").right(4));
    EXPECT_TRUE(EmuTables::PartialCutMark(0, 72).isEmpty());
}

TEST(EmuParameterTable, DefaultsNamesAndLinePeriods)
{
    using namespace EmuParameterTable;
    const std::tuple<int, int, const char*> rows[] = {
        {1, 96, "Baud"},
        {8, 19, "Max print speed"},
        {15, 4, "Tab stops"},
        {30, 64, "Tab stops"},
        {31, 180, "Presenter speed"},
        {34, 1, "AutoCut after FF"},
        {37, 2, "FixedLength highbyte"},
        {38, 88, "FixedLength lowbyte"},
        {48, 0, "Paper width"},
        {56, 255, "Max status code"},
        {60, 10, "Part cut length"},
        {6, 0, ""},
        {130, 0, ""},
        {255, 0, ""},
    };
    for (const auto& [number, value, name] : rows) {
        EXPECT_EQ(DefaultValue(number), value) << number;
        EXPECT_EQ(Name(number), QString::fromLatin1(name)) << number;
    }
    EXPECT_EQ(LinePeriod(0), 2618);
    EXPECT_EQ(LinePeriod(14), 1458);
    EXPECT_EQ(LinePeriod(19), 833);
    EXPECT_EQ(LinePeriod(20), 0);
}

} // namespace
