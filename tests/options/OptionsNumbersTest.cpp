#include "options/OptionsNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionsNumbersTest, ReadsTheLeadingNumberOfAText)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},      {"abc", 0},  {"  42", 42},  {"-7 bytes", -7}, {"+3", 3},        {"1,000", 1},
        {"2.5", 2.5}, {".5", 0.5}, {"5.", 5},     {"1e3", 1000},    {"1e", 1},        {"1e+", 1},
        {"-", 0},     {".", 0},    {"12ab3", 12}, {"\t9", 9},       {"1.5E-1", 0.15}, {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(OptionsNumbers::LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(OptionsNumbersTest, WholeNumbersRoundHalvesToEvenAndStayInsideThirtyTwoBits)
{
    EXPECT_EQ(OptionsNumbers::WholeNumber(QStringLiteral("2.5")), 2);
    EXPECT_EQ(OptionsNumbers::WholeNumber(QStringLiteral("3.5")), 4);
    EXPECT_EQ(OptionsNumbers::WholeNumber(QStringLiteral("-2.5")), -2);
    EXPECT_EQ(OptionsNumbers::WholeNumber(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(OptionsNumbers::WholeNumber(QStringLiteral("-2147483648")), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(OptionsNumbers::WholeNumber(QStringLiteral("2147483648")));
    EXPECT_FALSE(OptionsNumbers::WholeNumber(QStringLiteral("1e400")));
    EXPECT_EQ(OptionsNumbers::WholeNumber(QStringLiteral("none")), 0);
}

} // namespace
