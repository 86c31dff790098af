// The value-limit check and the value editors of the parameter window: what
// each editor accepts into the working values and how it refuses the rest.

#include "status/ParameterEditing.h"
#include "status/ParameterWire.h"
#include "status/RangeDecoder.h"

#include <gtest/gtest.h>

namespace {

struct RangeCase {
    const char* range;
    double value;
    int32_t bits;
    bool enforce;
    bool allowed;
};

TEST(RangeDecoderTest, EnforcedLimitsTakeTheRangeTextAndOtherwiseTheWidth)
{
    for (const RangeCase& c : {
             RangeCase{"*", -5, 8, true, true},
             RangeCase{"*", 1e9, 8, false, true},
             RangeCase{"1..5,7", 5, 8, true, true},
             RangeCase{"1..5,7", 6, 8, true, false},
             RangeCase{"1..5,7", 7, 8, true, true},
             RangeCase{"-10..-1", -10, 8, true, true},
             RangeCase{"-10..-1", 0, 8, true, false},
             RangeCase{"", 0, 8, true, false},
             RangeCase{"", 255, 8, false, true},
             RangeCase{"10..20", 200, 8, false, true},
             RangeCase{"10..20", 200, 8, true, false},
             RangeCase{"10..20", -1, 8, false, false},
             RangeCase{"10..20", 256, 8, false, false},
             RangeCase{"10..20", 65535, 16, false, true},
             RangeCase{"10..20", 65536, 16, false, false},
             RangeCase{"1", 2147483647, 32, false, true},
             RangeCase{"1", 1, 12, false, false},
             RangeCase{"1,5,10..12", 11, 8, true, true},
             RangeCase{"1,5,10..12", 9, 8, true, false},
             RangeCase{"abc,3", 0, 8, true, false},
             RangeCase{"&H10..&H20", 24, 8, true, true},
         })
        EXPECT_EQ(RangeDecoder(QString::fromLatin1(c.range), c.value, c.bits, c.enforce), c.allowed)
            << c.range << " " << c.value << " " << c.bits << " " << c.enforce;
}

class ParameterEditingTest : public ::testing::Test {
protected:
    ParameterEditingTest()
    {
        ParameterDefinition& plain = profile.Parameters[3];
        plain.ValidRange = QStringLiteral("10..20");
        ParameterDefinition& units = profile.Parameters[4];
        units.ValidRange = QStringLiteral("*");
        units.HasUnits = true;
        units.Units = {UnitEntry{}, UnitEntry{QStringLiteral("cm"), 10}, UnitEntry{QStringLiteral("odd"), 3.3}};
        for (const int32_t number : {6, 7}) {
            ParameterDefinition& pair = profile.Parameters[size_t(number)];
            pair.Is16Bit = true;
            pair.HighParm = 6;
            pair.LowParm = 7;
            pair.ValidRange = QStringLiteral("100..1000");
        }
        profile.Parameters[8].IsTwoByte = true;
        profile.Parameters[8].ValidRange = QStringLiteral("0..70000");
        profile.Parameters[9].ValidRange = QStringLiteral("*");
        values.fill(0);
        values[3] = 15;
        editing.EnforceLimits = true;
    }

    ParameterProfile profile;
    ParameterValueTable values{};
    ParameterEditing editing{profile, values};
};

const Balloon kNotNumeric{QStringLiteral("Invalid Value"),
                          QStringLiteral("This field may only contain numeric values.")};
const Balloon kValueRange{QStringLiteral("Invalid Value"),
                          QStringLiteral("Please check the description for the valid range for this value.")};
const Balloon kByteNotNumeric{QStringLiteral("Invalid Value"),
                              QStringLiteral("This field may only contain numeric values from 0 to 255.")};
const Balloon kOverflow{QStringLiteral("Overflow Value"),
                        QStringLiteral("Please check the description for the valid range for this value."), false};

TEST_F(ParameterEditingTest, TheValueBoxStoresAllowedNumbersAndRefusesTheRestKeepingTheWorkingValue)
{
    struct Case {
        int32_t number;
        const char* text;
        int32_t unit;
        std::optional<Balloon> refused;
        double stored;
    };
    for (const Case& c : {
             Case{3, "12", 0, std::nullopt, 12},
             Case{3, " 12.5 ", 0, std::nullopt, 12.5},
             Case{3, "", 0, kNotNumeric, 15},
             Case{3, "12abc", 0, kNotNumeric, 15},
             Case{3, "21", 0, kValueRange, 15},
             Case{3, "1e400", 0, kOverflow, 15},
             Case{9, "1e12", 0, kOverflow, 0},
             Case{4, "1.5", 1, std::nullopt, 15},
             Case{4, "1.5", 2, std::nullopt, 4},
         }) {
        values[3] = 15;
        values[4] = 0;
        values[9] = 0;
        const auto typed = editing.TypeValue(c.number, QString::fromLatin1(c.text), c.unit);
        EXPECT_EQ(typed.Refused, c.refused) << c.text;
        EXPECT_EQ(values[size_t(c.number)], c.stored) << c.text;
    }
}

TEST_F(ParameterEditingTest, ASixteenBitValueIsSplitIntoItsTwoByteParameters)
{
    const auto typed = editing.TypeValue(7, QStringLiteral("1000"), 0);
    ASSERT_FALSE(typed.Refused);
    EXPECT_EQ(values[6], 3);
    EXPECT_EQ(values[7], 232);
    EXPECT_EQ(typed.ByteText, QStringLiteral("232"));
    EXPECT_EQ(typed.ResultingText, QStringLiteral("1000"));
    EXPECT_EQ(editing.View(6, 0).Resulting, 1000);
    EXPECT_EQ(editing.View(6, 0).Byte, 3);
    EXPECT_EQ(editing.TypeValue(6, QStringLiteral("1001"), 0).Refused, kValueRange);
    EXPECT_EQ(values[7], 232);
}

TEST_F(ParameterEditingTest, TheByteBoxTakesOneByteAndNamesTheBytesLeftForAHalfOfAPair)
{
    struct Case {
        int32_t number;
        const char* text;
        std::optional<Balloon> refused;
        bool keepFocus;
        double stored;
    };
    const Balloon plainRange{QStringLiteral("Value Out of Range"),
                             QStringLiteral("The valid range for this value is 10..20.")};
    const Balloon lowScan{QStringLiteral("Value Out of Range"),
                          QStringLiteral("The valid range for this value is 100..1000. You are currently editing the "
                                         "low byte of a 16-bit value, so the current valid range is 0-232.")};
    for (const Case& c : {
             Case{3, "2.5", plainRange, true, 15},
             Case{3, "12", std::nullopt, true, 12},
             Case{9, "2.5", std::nullopt, true, 2},
             Case{9, "3.5", std::nullopt, true, 4},
             Case{3, "", kByteNotNumeric, false, 15},
             Case{3, "300", kByteNotNumeric, false, 15},
             Case{3, "-1", kByteNotNumeric, false, 15},
             Case{3, "40000", kOverflow, false, 15},
             Case{3, "1e400", kOverflow, false, 15},
             Case{7, "240", lowScan, true, 0},
             Case{7, "200", std::nullopt, true, 200},
         }) {
        values[3] = 15;
        values[9] = 0;
        values[6] = 3;
        values[7] = 0;
        const auto typed = editing.TypeByte(c.number, QString::fromLatin1(c.text));
        EXPECT_EQ(typed.Refused, c.refused) << c.text;
        EXPECT_EQ(typed.KeepFocus, c.keepFocus) << c.text;
        EXPECT_EQ(values[size_t(c.number)], c.stored) << c.text;
    }
}

TEST_F(ParameterEditingTest, WithoutEnforcedLimitsTheWidthDecides)
{
    editing.EnforceLimits = false;
    EXPECT_FALSE(editing.TypeValue(3, QStringLiteral("200"), 0).Refused);
    EXPECT_EQ(values[3], 200);
    EXPECT_EQ(editing.TypeValue(3, QStringLiteral("-1"), 0).Refused, kValueRange);
    EXPECT_EQ(editing.TypeValue(3, QStringLiteral("256"), 0).Refused, kValueRange);
    EXPECT_FALSE(editing.TypeValue(8, QStringLiteral("65535"), 0).Refused);
    EXPECT_EQ(values[8], 65535);
    EXPECT_EQ(values[3], 200);
}

TEST_F(ParameterEditingTest, UnitsShowTheRawValueDividedAndBitsAndSetsChangeOnlyWhatTheyName)
{
    values[4] = 25;
    EXPECT_EQ(editing.View(4, 1).Shown, 2.5);
    EXPECT_EQ(editing.View(4, 2).Shown, 7.58);
    EXPECT_EQ(editing.View(4, 7).Shown, 25) << "a unit the parameter lacks counts as factor 1";

    values[9] = 0x10;
    editing.SetBitState(9, 0, true);
    EXPECT_EQ(values[9], 0x11);
    editing.SetBitState(9, 4, false);
    EXPECT_EQ(values[9], 0x01);

    SetDefinition set;
    set.Used[3] = true;
    set.Value[3] = 11;
    set.Value[9] = 99;
    editing.ApplySet(set);
    EXPECT_EQ(values[3], 11);
    EXPECT_EQ(values[9], 0x01);
}

TEST(ParameterDecimalTest, NumbersTakeTheirShortestPlainForm)
{
    for (const auto& [value, text] : {std::pair{12.0, "12"}, std::pair{1.5, "1.5"}, std::pair{-3.0, "-3"},
                                      std::pair{1000000.0, "1000000"}, std::pair{-0.0, "0"}})
        EXPECT_EQ(ParameterWire::Decimal(value), QString::fromLatin1(text));
}

} // namespace
