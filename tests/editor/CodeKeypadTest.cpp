#include "editor/CodeKeypad.h"

#include <gtest/gtest.h>

namespace {

// Types the characters as keys of the keypad, switched from decimal "0" to the
// notation first (binary then shows eight zeros).
CodeKeypad Typed(const char* keys, int16_t notation = CodeKeypad::Decimal)
{
    CodeKeypad keypad;
    keypad.ChangeNotation(notation);
    for (const char* key = keys; *key; ++key)
        keypad.KeyPress(QLatin1Char(*key));
    return keypad;
}

TEST(CodeKeypadTest, DigitsStayWithinTheRangeOfTheNotation)
{
    struct Case {
        const char* keys;
        int16_t notation;
        const char* display;
    };
    const Case cases[] = {
        {"65535", CodeKeypad::Decimal, "65535"},   {"655350", CodeKeypad::Decimal, "65535"},
        {"65536", CodeKeypad::Decimal, "6553"},    {"005", CodeKeypad::Decimal, "5"},
        {"ffff", CodeKeypad::Hexadecimal, "FFFF"}, {"FFFF1", CodeKeypad::Hexadecimal, "FFFF"},
        {"0a1", CodeKeypad::Hexadecimal, "A1"},    {"12a", CodeKeypad::Decimal, "12"},
        {"1021", CodeKeypad::Binary, "00000101"},  {"11111111111111111", CodeKeypad::Binary, "1111111111111111"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Typed(c.keys, c.notation).Display(), QString::fromLatin1(c.display)) << c.keys;
}

TEST(CodeKeypadTest, ConversionsShowTheSameNumber)
{
    struct Case {
        const char* keys;
        int16_t from;
        int16_t to;
        const char* display;
    };
    const Case cases[] = {
        {"255", CodeKeypad::Decimal, CodeKeypad::Binary, "11111111"},
        {"256", CodeKeypad::Decimal, CodeKeypad::Binary, "0000000100000000"},
        {"1B", CodeKeypad::Hexadecimal, CodeKeypad::Binary, "0000000000011011"},
        {"1B", CodeKeypad::Hexadecimal, CodeKeypad::Decimal, "27"},
        {"1000", CodeKeypad::Decimal, CodeKeypad::Hexadecimal, "3E8"},
        {"11011", CodeKeypad::Binary, CodeKeypad::Hexadecimal, "1B"},
        {"11011", CodeKeypad::Binary, CodeKeypad::Decimal, "27"},
    };
    for (const Case& c : cases) {
        CodeKeypad keypad = Typed(c.keys, c.from);
        keypad.ChangeNotation(c.to);
        EXPECT_EQ(keypad.Display(), QString::fromLatin1(c.display)) << c.keys;
        EXPECT_EQ(keypad.CurrentNotation(), c.to);
    }
}

TEST(CodeKeypadTest, BinaryLeadingZerosShiftOut)
{
    CodeKeypad keypad = Typed("5");
    keypad.ChangeNotation(CodeKeypad::Binary);
    EXPECT_EQ(keypad.Display(), QStringLiteral("00000101"));
    keypad.KeyPress(QLatin1Char('1'));
    EXPECT_EQ(keypad.Display(), QStringLiteral("00001011")) << "eight digits, one leading zero gone";
}

TEST(CodeKeypadTest, BackAndClearReturnToZero)
{
    CodeKeypad keypad = Typed("42");
    EXPECT_TRUE(keypad.BackEnabled());
    keypad.KeyPress(QChar(8));
    EXPECT_EQ(keypad.Display(), QStringLiteral("4"));
    EXPECT_TRUE(keypad.BackEnabled());
    keypad.Back();
    EXPECT_EQ(keypad.Display(), QStringLiteral("0"));
    EXPECT_FALSE(keypad.BackEnabled());

    keypad = Typed("42");
    keypad.KeyPress(QChar(27));
    EXPECT_EQ(keypad.Display(), QStringLiteral("0"));
    EXPECT_FALSE(keypad.BackEnabled());
}

TEST(CodeKeypadTest, InsertWritesByteCommandsHighByteFirst)
{
    struct Case {
        const char* keys;
        int16_t notation;
        const char* commands;
        const char* bare;
    };
    const Case cases[] = {
        {"65", CodeKeypad::Decimal, "<65>", "65"},
        {"99", CodeKeypad::Decimal, "<99>", "99"},
        {"200", CodeKeypad::Decimal, "<0><200>", "200"},
        {"1000", CodeKeypad::Decimal, "<3><232>", "1000"},
        {"1B", CodeKeypad::Hexadecimal, "<h 1B>", "h 1B"},
        {"1FF", CodeKeypad::Hexadecimal, "<h 1><h FF>", "h 1FF"},
        {"ABCD", CodeKeypad::Hexadecimal, "<h AB><h CD>", "h ABCD"},
        {"101", CodeKeypad::Binary, "<b 00000101>", "b 00000101"},
        {"100000001", CodeKeypad::Binary, "<b 1><b 00000001>", "b 100000001"},
    };
    for (const Case& c : cases) {
        const CodeKeypad keypad = Typed(c.keys, c.notation);
        EXPECT_EQ(keypad.InsertText(false), QString::fromLatin1(c.commands)) << c.keys;
        EXPECT_EQ(keypad.InsertText(true), QString::fromLatin1(c.bare)) << c.keys;
    }
}

} // namespace
