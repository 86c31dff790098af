#include "core/GeneralUtilities.h"

#include "core/RaisedError.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

using namespace mdlGeneral;

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class GeneralUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(GeneralUtilitiesTest, RemoveSpacesKeepsOtherWhiteSpace)
{
    EXPECT_EQ(RemoveSpaces(QStringLiteral(" a b\tc \r\n d ")), QStringLiteral("ab\tc\r\nd"));
}

TEST_F(GeneralUtilitiesTest, IsValueInRangeReadsTheLeadingNumber)
{
    const struct {
        const char* value;
        int32_t minimum;
        int32_t maximum;
        bool inRange;
    } cases[] = {
        {"12", 12, 12, true},     {"a3", 1, 5, false},
        {"a3", 0, 0, true},       {"", 0, 0, true},
        {"3abc", 1, 5, true},     {" 7", 7, 7, true},
        {"-2", -5, -1, true},     {"+4", 4, 4, true},
        {"5.5", 5, 6, true},      {"6.5", 5, 6, false},
        {"1e2x", 100, 100, true}, {".5", 1, 1, false},
        {"-", 0, 0, true},        {"99999999999", 0, kMax, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValueInRange(QString::fromLatin1(c.value), c.minimum, c.maximum), c.inRange)
            << c.value << " in " << c.minimum << ".." << c.maximum;
}

TEST_F(GeneralUtilitiesTest, TransferSpeedTextPicksTheUnitByRate)
{
    const struct {
        float start;
        float now;
        int32_t bytes;
        const char* text;
    } cases[] = {
        {0, 2, 2048, R"(2.000 seconds. (1.000 kb\sec))"},
        {0, 1, 1023, R"(1.000 seconds. (1023.000 bytes\sec))"},
        {0, 1, 1024, R"(1.000 seconds. (1.000 kb\sec))"},
        {0, 1, 1048576, R"(1.000 seconds. (1024.000 kb\sec))"},
        {0, 1, 1048577, R"(1.000 seconds. (1.000 mb\sec))"},
        {100, 102, 5242880, R"(2.000 seconds. (2.500 mb\sec))"},
        // No time passed: the count is taken as the rate.
        {10.5f, 10.5f, 500, R"(0.000 seconds. (500.000 bytes\sec))"},
        // Started before midnight, finished after it.
        {86399.5f, 0.5f, 1000, R"(-86399.000 seconds. (-0.012 bytes\sec))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTransferSpeedText(c.start, c.bytes, c.now), QString::fromLatin1(c.text));
}

TEST_F(GeneralUtilitiesTest, TransferSpeedTextUsesTheLocaleSeparatorWithoutGrouping)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GetTransferSpeedText(0, 1048576 * 3, 12345.5f),
              QStringLiteral(R"(12345,500 seconds. (254,808 bytes\sec))"));
}

TEST_F(GeneralUtilitiesTest, BinaryTextConvertsBothWays)
{
    const struct {
        double value;
        uint8_t digits;
        const char* text;
    } cases[] = {
        {0, 1, "0"},
        {5, 8, "00000101"},
        {-1, 4, "1111"},
        {256 + 3, 8, "00000011"},
        {kMax, 31, "1111111111111111111111111111111"},
        {kMin, 31, "0000000000000000000000000000000"},
        {65535, 16, "1111111111111111"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecToBin(c.value, c.digits), QString::fromLatin1(c.text)) << c.value;
        EXPECT_EQ(DecToBin(BinToDec(QString::fromLatin1(c.text)), c.digits), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST_F(GeneralUtilitiesTest, DecToBinRoundsHalvesToEvenAndDropsHugeValues)
{
    EXPECT_EQ(DecToBin(5.5, 4), QStringLiteral("0110"));
    EXPECT_EQ(DecToBin(4.5, 4), QStringLiteral("0100"));
    EXPECT_EQ(DecToBin(-0.5, 2), QStringLiteral("00"));
    EXPECT_EQ(DecToBin(0x1p63, 8), QString());
    EXPECT_EQ(DecToBin(1e300, 8), QString());
}

TEST_F(GeneralUtilitiesTest, BinToDecCountsOnlyOnes)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"1", 1},
        {"102", 4},
        {"1x1", 5},
        {" 1", 1},
        {"11111111111111111111111111111111", 4294967295.0},
        {"1000000000000000000000000000000000000000000000000000000000000000", 0x1p63},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BinToDec(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST_F(GeneralUtilitiesTest, ParseStreamSplitsUpToTheLimit)
{
    const struct {
        const char* text;
        const char* delimiter;
        int32_t limit;
        QStringList parts;
    } cases[] = {
        {"key=value=more", "=", 2, {"key", "value=more"}},
        {"key=value=more", "=", -1, {"key", "value", "more"}},
        {"key=value=more", "=", 1, {"key=value=more"}},
        {"key=value=more", "=", 0, {}},
        {"a<>b<>c<>d", "<>", 3, {"a", "b", "c<>d"}},
        {"=a==", "=", -1, {"", "a", "", ""}},
        {"aXbxc", "x", -1, {"aXb", "c"}},
        {"abc", "=", 2, {"abc"}},
        {"abc", "", -1, {"abc"}},
        {"", "=", -1, {}},
    };
    for (const auto& c : cases) {
        const QStringList parts = ParseStream(QString::fromLatin1(c.text), QString::fromLatin1(c.delimiter), c.limit);
        EXPECT_EQ(parts, c.parts) << c.text << " / " << c.delimiter << " / " << c.limit;
    }
}

TEST_F(GeneralUtilitiesTest, InStrReverseCountsTheCharactersBeforeTheLastMatch)
{
    const struct {
        const char* text;
        const char* searched;
        int32_t start;
        int32_t result;
    } cases[] = {
        {R"(abc\de\fghi)", R"(\)", 11, 6},
        {R"(abc\de\fghi)", R"(\)", 6, 3},
        {R"(abc\de\fghi)", R"(\)", 7, 6},
        {R"(abc\de\fghi)", R"(\)", 0, 6}, // out of range: the whole text
        {R"(abc\de\fghi)", R"(\)", 99, 6},
        {R"(abc\de\fghi)", "fghi", 99, 7},
        {R"(abc\de\fghi)", "fghij", 99, 1},
        {R"(\abc)", R"(\)", 4, 1}, // a match at the front
        {"abc", R"(\)", 3, 1},     // no match
        {"abXcx", "X", 5, 2},
        {"abXcx", "x", 5, 4},
        {"", "x", 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStrReverse(QString::fromLatin1(c.text), QString::fromLatin1(c.searched), c.start), c.result)
            << c.text << " / " << c.searched << " / " << c.start;
}

TEST_F(GeneralUtilitiesTest, DivideByRatioRoundsHalvesToEven)
{
    const struct {
        int32_t a, b, c;
        int16_t result;
    } cases[] = {
        {12, 96, 72, 9}, {-16, 96, 72, -12},   {5, 2, 1, 2},           {7, 2, 1, 4},
        {-5, 2, 1, -2},  {32767, 1, 1, 32767}, {-32768, 1, 1, -32768}, {65533, 2, 1, 32766},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DivideByRatio(c.a, c.b, c.c), c.result) << c.a << " / (" << c.b << " / " << c.c << ")";
}

TEST_F(GeneralUtilitiesTest, DivideByRatioThrowsWhenTheResultIsNoInt16)
{
    const struct {
        int32_t a, b, c;
    } cases[] = {{32768, 1, 1}, {-32769, 1, 1}, {65535, 2, 1}, {65535, 1, 2}, {1, 0, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        try {
            DivideByRatio(c.a, c.b, c.c);
            ADD_FAILURE() << "no overflow for " << c.a << " / (" << c.b << " / " << c.c << ")";
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.Number(), RuntimeError::Overflow);
        }
    }
}

TEST_F(GeneralUtilitiesTest, MinLongAndMaxLong)
{
    EXPECT_EQ(MinLong(kMin, kMax), kMin);
    EXPECT_EQ(MaxLong(kMin, kMax), kMax);
}

TEST_F(GeneralUtilitiesTest, ShiftsStayWithin32Bits)
{
    const struct {
        int32_t value;
        int32_t count;
        int32_t left;
        int32_t right;
    } cases[] = {
        {5, 0, 5, 5},
        {1, 1, 2, 0},
        {-4, 1, -8, -2},
        {-5, 1, -10, -3},
        {-8, 2, -32, -2},
        {0x12345678, 4, 0x23456780, 0x01234567},
        {0x40000000, 1, kMin, 0x20000000},
        {1, 31, kMin, 0},
        {-1, 31, kMin, -1},
        {kMin, 31, 0, -1},
        {kMax, 31, kMin, 0},
        {5, 32, 0, 0},
        {-5, 32, 0, 0},
        {5, -1, 0, 0},
        {-5, -1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShiftLeftLong(c.value, c.count), c.left) << c.value << " << " << c.count;
        EXPECT_EQ(ShiftRightLong(c.value, c.count), c.right) << c.value << " >> " << c.count;
    }
}

TEST_F(GeneralUtilitiesTest, BitOperationsReachTheSignBit)
{
    EXPECT_EQ(Power2(0), 1);
    EXPECT_EQ(Power2(30), 0x40000000);
    EXPECT_EQ(Power2(31), kMin);
    EXPECT_TRUE(IsBitSet(kMin, 31));
    EXPECT_FALSE(IsBitSet(kMax, 31));
    EXPECT_TRUE(IsBitSet(5, 2));
    EXPECT_FALSE(IsBitSet(5, 1));
    EXPECT_EQ(SetBit(0, 31), kMin);
    EXPECT_EQ(SetBit(5, 1), 7);
    EXPECT_EQ(SetBit(5, 2), 5);
    EXPECT_EQ(ClearBit(-1, 31), kMax);
    EXPECT_EQ(ClearBit(-1, 0), -2);
    EXPECT_EQ(ClearBit(5, 1), 5);
}

TEST_F(GeneralUtilitiesTest, UnsignedAddWrapsAround)
{
    const struct {
        int32_t a, b, sum;
    } cases[] = {
        {kMax, 1, kMin},  {-1, 1, 0}, {kMin, kMin, 0}, {-1, -1, -2}, {0x00FFFFFF, 1, 0x01000000},
        {kMin, -1, kMax}, {2, 3, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnsignedAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(GeneralUtilitiesTest, GuidTextIsThe16BytesInMemoryOrder)
{
    const QUuid guid(QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}"));
    EXPECT_EQ(GetGUID(guid), QStringLiteral("33221100554477668899AABBCCDDEEFF"));
}

TEST_F(GeneralUtilitiesTest, NewGuidTextsAre32UpperCaseHexDigits)
{
    const QString first = GetGUID();
    const QString second = GetGUID();
    const QRegularExpression shape(QStringLiteral("^[0-9A-F]{32}$"));
    EXPECT_TRUE(shape.match(first).hasMatch()) << qPrintable(first);
    EXPECT_TRUE(shape.match(second).hasMatch()) << qPrintable(second);
    EXPECT_NE(first, second);
}

TEST_F(GeneralUtilitiesTest, GetFileListNamesOnlyVisibleOrdinaryFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    for (const char* name : {"a.txt", "b.txt", "c.log", ".hidden.txt", "with space.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(dir.mkdir(QStringLiteral("folder.txt")));

    QStringList names = GetFileList(folder.path() + QStringLiteral("/*.txt"));
    names.sort();
    EXPECT_EQ(names, QStringList({"a.txt", "b.txt", "with space.txt"}));

    // Patterns from stored files may use backslashes.
    EXPECT_EQ(GetFileList(folder.path() + QStringLiteral("\\c.*")), QStringList({"c.log"}));
    EXPECT_EQ(GetFileList(folder.path() + QStringLiteral("/with space.txt")), QStringList({"with space.txt"}));
    EXPECT_EQ(GetFileList(folder.path() + QStringLiteral("/*.bin")), QStringList({QString()}));
    EXPECT_EQ(GetFileList(folder.path() + QStringLiteral("/missing/*.txt")), QStringList({QString()}));
}

TEST_F(GeneralUtilitiesTest, GetFileListOfAnEmptyFolderHasOneEmptyName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(GetFileList(folder.path() + QStringLiteral("/*")), QStringList({QString()}));
}

TEST_F(GeneralUtilitiesTest, TagDataRunsFromTheTagToTheNextSemicolon)
{
    const QString header = QStringLiteral("tagFILETYPE=FW;tagFWVERSION=2.1;tagMODEL=XR-400;tagVERSION:1.0;tagTARGET=;");
    const struct {
        const char* header;
        int32_t kind;
        std::optional<QString> value;
    } cases[] = {
        {nullptr, 0, QStringLiteral("FW")},
        {nullptr, 1, QStringLiteral("2.1")},
        {nullptr, 2, QStringLiteral("XR-400")},
        {nullptr, 3, QString()},                       // present but empty
        {nullptr, 4, QStringLiteral("1.0")},           // the character after the name is not checked
        {nullptr, 5, std::nullopt},                    // missing tag
        {nullptr, 9, QStringLiteral("agFILETYPE=FW")}, // unknown kind: the empty name matches at the front
        {"tagMODEL=XR-400", 2, std::nullopt},          // no closing ";"
        {"TAGMODEL=XR-400;", 2, std::nullopt},         // names match case-sensitively
        {"tagMODEL", 2, std::nullopt},
        {"", 2, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = c.header ? QString::fromLatin1(c.header) : header;
        EXPECT_EQ(strGetTagData(text, c.kind), c.value) << qPrintable(text) << " kind " << c.kind;
    }
}

} // namespace
