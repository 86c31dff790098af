#include "options/OptionsNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionsNumbersTest, ReadsTheLeadingNumberOfAText)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"  42", 42},
        {"-7 bytes", -7},
        {"+3", 3},
        {"1,000", 1},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1e", 1},
        {"1e+", 1},
        {"-", 0},
        {".", 0},
        {"12ab3", 12},
        {"\t9", 9},
        {"1.5E-1", 0.15},
        {"1e-400", 0},
        // Blanks count nowhere; "&H" and "&O" read hexadecimal and octal.
        {"1 000", 1000},
        {"- 2 5", -25},
        {"1 e 3", 1000},
        {"&H100", 256},
        {"&hff", 255},
        {"& H 1F", 31},
        {"&O17", 15},
        {"&o19", 1},
        {"&H", 0},
        {"&O", 0},
        {"&Hg", 0},
        {"&", 0},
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
