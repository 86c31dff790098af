#include "script/ScriptValues.h"

#include <gtest/gtest.h>

using namespace script;

TEST(ScriptValuesTest, NumbersBecomeTheFewestBigEndianBytes)
{
    const struct {
        double value;
        int32_t minimumWidth;
        const char* hex; // nullptr: no bytes at all
    } cases[] = {
        {0, 0, "00"},
        {255, 0, "ff"},
        {256, 0, "0100"},
        {300, 0, "012c"},
        {65536, 0, "010000"},
        {16777216, 0, "01000000"},
        {4294967295.0, 0, "ffffffff"},
        {65, 3, "000041"},
        {65.9, 0, "41"},
        {-1, 0, "ffffffff"},
        {-256, 0, "ffffff00"},
        {4294967296.0, 0, nullptr},
        {-4294967297.0, 0, nullptr},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = GetByteArrayFromDouble(c.value, c.minimumWidth);
        if (c.hex == nullptr)
            EXPECT_TRUE(bytes.isNull()) << c.value;
        else
            EXPECT_EQ(bytes.toHex(), QByteArray(c.hex)) << c.value;
    }
    EXPECT_EQ(ByteWidth(4294967296.0), -1);
}

TEST(ScriptValuesTest, ConstantsSaturateAboveTheLargestValue)
{
    EXPECT_EQ(DecimalValue("4294967295"), 4294967295.0);
    EXPECT_GT(DecimalValue(QByteArray(400, '9')), MaxUnsignedValue);
    EXPECT_EQ(HexConstantValue("0xFFffFFff"), 4294967295.0);
    EXPECT_GT(HexConstantValue("0x100000000"), MaxUnsignedValue);
    EXPECT_EQ(HexConstantValue("0x"), 0);
}

TEST(ScriptValuesTest, ByteLists)
{
    EXPECT_EQ(HexDigitsToBytes("1B40").toHex(), "1b40");
    EXPECT_EQ(HexDigitsToBytes("ABC").toHex(), "0abc");
    EXPECT_EQ(HexDigitsToBytes("G1").toHex(), "01") << "a non-digit counts 0";
    EXPECT_TRUE(HexDigitsToBytes("").isEmpty());
    EXPECT_EQ(BinaryDigitsToBytes("101").toHex(), "05");
    EXPECT_EQ(BinaryDigitsToBytes("100000000").toHex(), "0100");
    EXPECT_EQ(BinaryDigitsToBytes("1x1").toHex(), "05");
    EXPECT_EQ(OctalDigitsToBytes("777").toHex(), "01ff");
    EXPECT_EQ(OctalDigitsToBytes("377").toHex(), "00ff") << "9 bits take 2 bytes";
    EXPECT_EQ(OctalDigitsToBytes("1234567").toHex(), "053977");
    EXPECT_EQ(OctalDigitsToBytes("8").toHex(), "08");
}

TEST(ScriptValuesTest, OctalListsOfEveryLengthFillTheirBytes)
{
    for (int count = 1; count <= 40; ++count) {
        const QByteArray bytes = OctalDigitsToBytes(QByteArray(count, '7'));
        const int bits = 3 * count;
        ASSERT_EQ(bytes.size(), (bits + 7) / 8) << count;
        const int topBits = bits % 8 == 0 ? 8 : bits % 8;
        EXPECT_EQ(uint8_t(bytes.front()), uint8_t((1u << topBits) - 1)) << count;
        EXPECT_EQ(bytes.count('\xff'), bytes.size() - (topBits == 8 ? 0 : 1)) << count;
    }
}
