#include "script/ScriptArithmetic.h"
#include "script/ScriptBits.h"
#include "script/ScriptChecksums.h"
#include "script/ScriptClock.h"
#include "script/ScriptRegExp.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocale>

using namespace script;

TEST(ScriptArithmeticTest, PatternsAndRounding)
{
    int32_t pattern = 0;
    EXPECT_TRUE(UnsignedToLong(4294967295.0, pattern));
    EXPECT_EQ(pattern, -1);
    EXPECT_TRUE(UnsignedToLong(2147483648.0, pattern));
    EXPECT_EQ(pattern, INT32_MIN);
    EXPECT_TRUE(UnsignedToLong(2.5, pattern));
    EXPECT_EQ(pattern, 2);
    EXPECT_FALSE(UnsignedToLong(4294967295.5, pattern));
    EXPECT_FALSE(UnsignedToLong(-1, pattern));
    EXPECT_EQ(LongToUnsigned(-1), 4294967295.0);

    EXPECT_EQ(DivideRounded(5, 2), 2);
    EXPECT_EQ(DivideRounded(7, 2), 4);
    EXPECT_EQ(DivideRounded(7, 3), 2);
    EXPECT_EQ(DivideRounded(8, 3), 3);

    EXPECT_EQ(ScaledSine(0), 100000);
    EXPECT_EQ(ScaledCosine(0), 200000);
    EXPECT_EQ(ScaledSine(400000), 24319); // rounded down, not towards zero
}

TEST(ScriptArithmeticTest, RangeTexts)
{
    const struct {
        const char* range;
        double value;
        RangeMatch match;
    } cases[] = {
        {"*", 123456, RangeMatch::Yes},
        {"1..5,7", 6, RangeMatch::No},
        {"1..5,7", 7, RangeMatch::Yes},
        {"1..5,7", 1, RangeMatch::Yes},
        {"1..5,7", 5, RangeMatch::Yes},
        {"5..1", 3, RangeMatch::No},
        {"", 0, RangeMatch::No},
        {" 10 .. 20 ", 15, RangeMatch::Yes},
        {"..3", 0, RangeMatch::Yes},
        {"2..", 2, RangeMatch::No},
        {"1..5..9", 7, RangeMatch::No},
        {" 7 ", 7, RangeMatch::Yes},
        {"1,abc", 1, RangeMatch::Yes},
        {"1,abc", 2, RangeMatch::Malformed},
        {"1,,2", 2, RangeMatch::Malformed},
        {"1e3", 1000, RangeMatch::Malformed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RangeDecoder(QString::fromLatin1(c.range), c.value), c.match) << c.range << " " << c.value;
}

TEST(ScriptArithmeticTest, TextsEndingInNumbers)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"  42", true, 42},
        {"42 ", true, 420},
        {"1 2", true, 102},
        {"abc12", true, 12},
        {"12abc", true, 0},
        {"-1", true, 4294967295.0},
        {"-2147483648", true, 2147483648.0},
        {"-2147483649", false, 0},
        {"4294967295", true, 4294967295.0},
        {"4294967296", false, 0},
        {"1-2", true, 2},
        {"-", true, 0},
        {"000000000000000000000000007", true, 7},
        {"1000000000000000000000000000", false, 0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(TextToValue(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(DecimalText(0, false), "0");
    EXPECT_EQ(DecimalText(4294967295.0, false), "4294967295");
    EXPECT_EQ(DecimalText(4294967295.0, true), "-1");
    EXPECT_EQ(DecimalText(2147483648.0, true), "-2147483648");
    EXPECT_EQ(DecimalText(2147483647.0, true), "2147483647");
}

TEST(ScriptArithmeticTest, ByteStringsOrderAsNumbers)
{
    const struct {
        QByteArray a, b;
        bool greater;
    } cases[] = {
        {QByteArray("\x01\x00", 2), "\xFF", true},
        {QByteArray("\x00\x05", 2), "\x05", false},
        {"", QByteArray(1, '\0'), false},
        {QByteArray(1, '\0'), "", true},
        {"", "", false},
        {QByteArray("\x00\x06", 2), "\x05", true},
        {"\x05", QByteArray("\x00\x06", 2), false},
        {"\x80", "\x7F", true},
        {"AB", "AC", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BytesGreater(c.a, c.b), c.greater) << c.a.toHex().data() << " " << c.b.toHex().data();
}

TEST(ScriptBitsTest, ShiftsComplementsAndMirrors)
{
    EXPECT_EQ(ShiftRightZ(INT32_MIN, 31), 1);
    EXPECT_EQ(ShiftRightZ(-1, 1), INT32_MAX);
    EXPECT_EQ(ShiftRightZ(-1, 32), 0);
    EXPECT_EQ(ShiftRightZ(-1, -1), 0);

    EXPECT_EQ(ComplementInWidth(0x0F, 1).toHex(), "f0");
    EXPECT_EQ(ComplementInWidth(0x0F, 2).toHex(), "fff0");
    EXPECT_EQ(ComplementInWidth(0x100, 2).toHex(), "feff");
    EXPECT_EQ(ComplementInWidth(0xFFFFFFFF, 4).toHex(), "00000000");
    EXPECT_EQ(ComplementInWidth(0, 6).toHex(), "0000ffffffff");
    EXPECT_EQ(ComplementInWidth(0, 0).toHex(), "ffffffff");

    EXPECT_EQ(BitMirror("\x01\x02", MirrorMode::WholeBitString).toHex(), "4080");
    EXPECT_EQ(BitMirror("\x01\x02", MirrorMode::BitsOfEachByte).toHex(), "8040");
    EXPECT_EQ(BitMirror("\x01\x02", MirrorMode::ByteOrder).toHex(), "0201");
    EXPECT_EQ(BitMirror("\x03", MirrorMode::BitsOfEachByte).toHex(), "c0");
}

TEST(ScriptChecksumsTest, KnownSums)
{
    const struct {
        const char* name;
        QByteArray data;
        uint32_t start;
        uint32_t sum;
    } cases[] = {
        {"SUM8", "\x01\x02\x03", 0, 0x06},
        {"SUM8", "\xFF\x01", 0, 0x00},
        {"SUM8", "\x01", 255, 0x00},
        {"SUM8", "\x01", 4294967295u, 0x00},
        {"SUM16", QByteArray(300, '\xFF'), 0, 0x2AD4},
        {"SUM16", "\x01\x02", 0, 0x03},
        {"CRCXMODEM-NA", "123456789", 0, 0xBEEF},
        {"CRCXMODEM-NA", QByteArray("123456789\0\0", 11), 0, 0x31C3},
        {"CRCXMODEM-NA", "abc", 0, 0x1EE4},
        {"CRCXMODEM-NA", "A", 0, 0x41},
        {"CRC32", "abc", 0, 0x352441C2},
        {"CRC32", "c", Crc32("ab", 0), 0x352441C2},
        {"CRC32", "123456789", 0, 0xCBF43926},
        {"ADLER32", "abc", 1, 0x024D0127},
        {"ADLER32", "c", Adler32("ab", 1), 0x024D0127},
    };
    for (const auto& c : cases) {
        const HashAlgorithm* algorithm = FindHashAlgorithm(QString::fromLatin1(c.name));
        ASSERT_NE(algorithm, nullptr) << c.name;
        EXPECT_EQ(algorithm->compute(c.data, c.start), c.sum) << c.name << " " << c.data.toHex().data();
    }
    // The register's table entries show through single bytes fed into a register holding them.
    EXPECT_EQ(CRC16CIS(QByteArray(1, '\0'), 0x0100), 0x1021u);
    EXPECT_EQ(CRC16CIS(QByteArray(1, '\0'), 0x0200), 0x2042u);
    EXPECT_EQ(CRC16CIS(QByteArray(1, '\0'), 0xFF00), 0x1EF0u);
    EXPECT_EQ(FindHashAlgorithm(u"MD5"), nullptr);
    EXPECT_EQ(FindHashAlgorithm(u"ADLER32")->defaultStart, 1u);
    EXPECT_EQ(FindHashAlgorithm(u"CRCXMODEM-NA")->maximumStart, 65535.0);
}

TEST(ScriptClockTest, DateAndTimeForms)
{
    const QDate date(2024, 5, 7);
    const QTime time(9, 5, 3);
    const char* dates[] = {nullptr, "7", "5", "2024", "5-7-2024", "07", "05", "2024", "05-07-2024"};
    const char* times[] = {nullptr, "9", "5", "3", "9-5-3", "09", "05", "03", "09-05-03"};
    for (int32_t form = 1; form <= MaxDateTimeForm; ++form) {
        EXPECT_EQ(DateText(date, form), QLatin1String(dates[form])) << form;
        EXPECT_EQ(TimeText(time, form), QLatin1String(times[form])) << form;
    }
    EXPECT_EQ(DateText(QDate(987, 12, 31), 7), u"0987");
    EXPECT_EQ(DateText(date, 0), QLocale::system().toString(date, QLocale::ShortFormat));
    EXPECT_TRUE(TimeText(time, 0).contains(u"03")) << TimeText(time, 0).toStdString();
}

TEST(ScriptClockTest, RandomNumbersKeepTheirBounds)
{
    const float largest = 1.0f - 1.0f / 16777216.0f;
    EXPECT_EQ(RandomBelow(0.0f, 6), 0);
    EXPECT_EQ(RandomBelow(largest, 6), 5);
    EXPECT_EQ(RandomBelow(largest, 1), 0);
    EXPECT_EQ(RandomBelow(largest, 0), 0);
    EXPECT_EQ(RandomBetween(0.0f, 10, 1), 1);
    EXPECT_EQ(RandomBetween(largest, 10, 1), 10);
    EXPECT_EQ(RandomBetween(largest, 0, 4294967295.0), 4294967040.0);
    EXPECT_EQ(RandomBetween(0.5f, 5, 5), 5);
    for (int i = 0; i < 10000; ++i) {
        const float f = RandomFraction();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

TEST(ScriptClockTest, TickCountMovesWithTheClock)
{
    const uint32_t before = TickCount();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20) {
    }
    EXPECT_GE(uint32_t(TickCount() - before), 20u);
}

namespace {

QString Replaced(const char* pattern, const char* subject, const char* replacement, bool global = true,
                 bool ignoreCase = false)
{
    ScriptRegExp regExp;
    EXPECT_EQ(regExp.SetPattern(QString::fromLatin1(pattern), ignoreCase), ScriptRegExp::Outcome::Done);
    QString result;
    EXPECT_EQ(regExp.Replace(QString::fromLatin1(subject), QString::fromLatin1(replacement), global, 1000, result),
              ScriptRegExp::Outcome::Done);
    return result;
}

} // namespace

TEST(ScriptRegExpTest, ReplacementSyntax)
{
    EXPECT_EQ(Replaced("a", "banana", "o"), u"bonono");
    EXPECT_EQ(Replaced("a", "banana", "o", false), u"bonana");
    EXPECT_EQ(Replaced("A", "banana", "o", true, true), u"bonono");
    EXPECT_EQ(Replaced("(\\w+) (\\w+)", "hello world", "$2 $1"), u"world hello");
    EXPECT_EQ(Replaced("b", "abc", "[$`|$&|$']"), u"a[a|b|c]c");
    EXPECT_EQ(Replaced("b", "abc", "$$ $5 $x $"), u"a$ $5 $x $c");
    EXPECT_EQ(Replaced("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "abcdefghijk", "$11-$12"), u"k-a2");
    EXPECT_EQ(Replaced("x*", "abc", "-"), u"-a-b-c-");
    EXPECT_EQ(Replaced("^", "ab\r\ncd\ref", ">"), u">ab\r\n>cd\r>ef");
    EXPECT_EQ(Replaced("$", "ab\r\ncd", "<"), u"ab<\r\ncd<");
}

TEST(ScriptRegExpTest, TestsAndRefusals)
{
    ScriptRegExp regExp;
    bool matched = false;
    ASSERT_EQ(regExp.SetPattern(QStringLiteral("^OK"), false), ScriptRegExp::Outcome::Done);
    EXPECT_EQ(regExp.Test(QStringLiteral("BUSY\r\nOK\r\n"), matched), ScriptRegExp::Outcome::Done);
    EXPECT_TRUE(matched);
    EXPECT_EQ(regExp.Test(QStringLiteral("ok"), matched), ScriptRegExp::Outcome::Done);
    EXPECT_FALSE(matched);

    EXPECT_EQ(regExp.SetPattern(QStringLiteral("[abc"), false), ScriptRegExp::Outcome::InvalidPattern);
    EXPECT_EQ(regExp.SetPattern(QStringLiteral("a(b"), false), ScriptRegExp::Outcome::InvalidPattern);
    EXPECT_EQ(regExp.SetPattern(QStringLiteral("(*LIMIT_MATCH=99999999)a"), false),
              ScriptRegExp::Outcome::InvalidPattern);

    // Catastrophic backtracking stops at the bound instead of hanging the run.
    ASSERT_EQ(regExp.SetPattern(QStringLiteral("(a|a)+$"), false), ScriptRegExp::Outcome::Done);
    const QString runaway = QString(40, u'a') + u'!';
    EXPECT_EQ(regExp.Test(runaway, matched), ScriptRegExp::Outcome::TooComplex);
    QString result;
    EXPECT_EQ(regExp.Replace(runaway, QStringLiteral("x"), true, 1000, result), ScriptRegExp::Outcome::TooComplex);

    ASSERT_EQ(regExp.SetPattern(QStringLiteral(""), false), ScriptRegExp::Outcome::Done);
    EXPECT_EQ(regExp.Replace(QString(100, u'a'), QString(20, u'b'), true, 1000, result),
              ScriptRegExp::Outcome::TooLong);
}
