#include "SimpleRun.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace script;

namespace {

struct HexCase {
    const char* script;
    const char* hex;
};

template <size_t N> void ExpectHex(const HexCase (&cases)[N])
{
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, QString::fromLatin1(c.script));
        EXPECT_EQ(run.status, 0) << c.script << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(run.bytes.toHex(), QByteArray(c.hex)) << c.script;
    }
}

template <size_t N> void ExpectFaults(const FaultCase (&cases)[N])
{
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectFault(processor, c);
}

} // namespace

TEST(ScriptArithmeticRunTest, ResultsComeInTheFewestBytes)
{
    const HexCase cases[] = {
        {"<ADD 4294967295 0>", "ffffffff"},
        {"<ADD 0 0>", "00"},
        {"<SUB 2 1>", "01"},
        {"<SUB>", "1a"},
        {"<SUBS>", "1a"},
        {"<MUL 65535 65537>", "ffffffff"},
        {"<DIV 7 2>", "03"},
        {"<DIVR 7 2>", "04"},
        {"<DIVR 5 2>", "02"},
        {"<DIVR 7 3>", "02"},
        {"<MOD 7 2>", "01"},
        {"<SIN 0>", "0186a0"},
        {"<COS 0>", "030d40"},
        {"<SIN 400000>", "5eff"},
        {"<MAX 1 2>", "02"},
        {"<MIN 3 2 1>", "01"},
        {"<TV \"  42\">", "2a"},
        {"<TV \"42 \">", "01a4"},
        {"<TV \"-1\">", "ffffffff"},
        {"<TV \"1000\">", "03e8"},
        {"<TV \"\">", ""},
        {"<INRANGE \"*\" 99>", "ff"},
        {"<INRANGE \"1..5,7\" 6><INRANGE \"1..5,7\" 7>", "00ff"},
        {"<INRANGE \"5..1\" 3><INRANGE \"\" 0>", "0000"},
        {"<(ADD 1 2) 2>", "0003"},
        {"<DECLARE @x><SET @x (ADD 1 2)><@x>", "03"},
        {"<PARMCOUNT 1 2>", ""},
    };
    ExpectHex(cases);
}

TEST(ScriptArithmeticRunTest, FaultsMarkTheirPlace)
{
    const FaultCase cases[] = {
        {"<ADD 4294967295 1>", ErrOverflow, 1, 3},
        {"<SUB 1 2>", ErrUnderflow, 1, 3},
        {"<SUB 1>", ErrNotEnoughParameters, 1, 3},
        {"<MUL 65536 65536>", ErrOverflow, 1, 3},
        {"<MOD 7 0>", ErrDivisionByZero, 1, 3},
        {"<DIV 7 0>", ErrDivisionByZero, 1, 3},
        {"<ADD \"1\" 2>", ErrWrongParameterType, 6, 1},
        {"<ADD 1 x>", ErrWrongParameterType, 7, 1},
        {"<ADD 1 2 3>", ErrTooManyParameters, 9, 1},
        {"<MIN 2147483648 1>", ErrAboveMaximum, 5, 10},
        {"<MIN 1>", ErrNotEnoughParameters, 1, 3},
        {"<MAX 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1>", ErrTooManyParameters, 67, 1},
        {"<TV \"-2147483649\">", ErrOverflow, 5, 11},
        {"<TV \"4294967296\">", ErrOverflow, 5, 10},
        {"<INRANGE x 1>", ErrWrongParameterType, 9, 1},
        // A range item that is not a number is the script's error, not the program's.
        {"<INRANGE \"1,abc\" 2>", ErrMalformedParameter, 10, 5},
        {"<BT [4294967295.5] 1>", ErrOverflow, 5, 12},
    };
    ExpectFaults(cases);
}

TEST(ScriptBitsRunTest, BitCommands)
{
    const HexCase cases[] = {
        {"<SHL 2147483647 1>", "fffffffe"},
        {"<SHL 3 31>", "80000000"},
        {"<SHL 1>", "02"},
        {"<SHIFTLEFT 1 31>", "80000000"},
        {"<SHR 2147483647 31>", "00"},
        {"<SHR 256>", "80"},
        {"<AND 0x0F 0x3C>", "0c"},
        {"<OR 1 2>", "03"},
        {"<XOR 1234 1234>", "00"},
        {"<BIS 0 8>", "0100"},
        {"<BIS 0 31>", "80000000"},
        {"<BIC 255 0>", "fe"},
        {"<BT 2147483648 31>", "ff"},
        {"<BT 4294967295 0>", "ff"},
        {"<BT 0 31>", "00"},
        {"<NOT 0>", "ff"},
        {"<NOT 255>", "00"},
        {"<NOT 256>", "feff"},
        {"<NOT 4294967295>", "00000000"},
        {"<NOT 0x000F>", "f0"},
        {"<DECLARE @w><SET @w (SADD 0 15)><NOT @w>", "fff0"},
        {"<BM \"\">", ""},
        {"<BM 0x0102>", "4080"},
        {"<BM 0x0102 1>", "8040"},
        {"<BITMIRROR 0x0102 2>", "0201"},
    };
    ExpectHex(cases);
}

TEST(ScriptBitsRunTest, FaultsMarkTheirPlace)
{
    const FaultCase cases[] = {
        {"<SHL 1 32>", ErrAboveMaximum, 7, 2},         {"<AND 2147483648 1>", ErrAboveMaximum, 5, 10},
        {"<BT 4294967296 1>", ErrAboveMaximum, 4, 10}, {"<BM 1 3>", ErrAboveMaximum, 6, 1},
        {"<BM @none>", ErrVariableNotDeclared, 1, 2},  {"<BIS 1>", ErrNotEnoughParameters, 1, 3},
        {"<NOT \"A\">", ErrWrongParameterType, 6, 1},  {"<SHL 1 [40]>", ErrAboveMaximum, 8, 2},
        {"<BM 1 [3]>", ErrAboveMaximum, 7, 1},
    };
    ExpectFaults(cases);
}

TEST(ScriptCompareRunTest, ComparisonsAndRegularExpressions)
{
    const HexCase cases[] = {
        {"<ISEQUAL \"\" \"\">", "ff"},
        {"<ISEQUAL \"A\" 65>", "ff"},
        {"<ISEQUAL 1 0x0001>", "ff"},
        {"<ISEQUAL \"AB\" \"ABC\">", "00"},
        {"<ISNOTEQUAL \"AB\" \"ABC\">", "ff"},
        {"<ISGREATER 0x0100 0xFF>", "ff"},
        {"<DECLARE @v><SET @v (SADD 0 5)><ISGREATER @v 5>", "00"},
        {"<ISGREATER \"\" 0>", "00"},
        {"<ISGREATER 0 \"\">", "ff"},
        {"<ISLESSER 1 2><ISLESSER 2 1><ISLESSER 2 2>", "ff0000"},
        {"<REGTEST \"^OK\" (SADD \"BUSY\" (CR) (LF) \"OK\")>", "ff"},
        {"<REGTEST \"^OK\" \"NOT OK\">", "00"},
        {"<REGREPLACE \"a\" \"banana\" \"o\">", "626f6e6f6e6f"},
        {"<REGREPLACE \"a\" \"banana\" \"o\" 0>", "626f6e616e61"},
        {"<REGREPLACE \"A\" \"banana\" \"o\" 1 1>", "626f6e6f6e6f"},
        {"<REGREPLACE \"A\" \"banana\" \"o\" 1 0>", "62616e616e61"},
        {"<REGREPLACE \"(\\d+)\" \"x12y\" \"<$1>\">", "783c31323e79"},
        {"<REGREPLACE \"\xE9\" \"caf\xE9\" \"e\">", "63616665"},
        {"<REGREPLACE \".*\" \"a\" \"\" 0>", ""},
        {"<* anything at all>", ""},
    };
    ExpectHex(cases);
}

TEST(ScriptCompareRunTest, FaultsMarkTheirPlace)
{
    const FaultCase cases[] = {
        {"<ISLESSER 1 2 3>", ErrTooManyParameters, 14, 1},
        {"<ISEQUAL 1>", ErrNotEnoughParameters, 1, 7},
        {"<ISEQUAL x 1>", ErrWrongParameterType, 9, 1},
        {"<REGTEST \"[abc\" \"a\">", ErrInvalidRegularExpression, 10, 4},
        // Every refused pattern is the script's error.
        {"<REGTEST \"a(b\" \"a\">", ErrInvalidRegularExpression, 10, 3},
        {"<REGREPLACE \"a)\" \"a\" \"b\">", ErrInvalidRegularExpression, 13, 2},
        {"<REGTEST \"(a|a)+$\" \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!\">", ErrInvalidRegularExpression, 10, 7},
        {"<REGREPLACE \"a\" \"b\" \"c\" \"1\">", ErrWrongParameterType, 25, 1},
        {"<REGREPLACE \"a\" \"b\" \"c\" 2147483648>", ErrAboveMaximum, 24, 10},
        {"<REGREPLACE \"a\" \"b\">", ErrNotEnoughParameters, 1, 10},
    };
    ExpectFaults(cases);
}

TEST(ScriptStringsRunTest, StringCommands)
{
    const HexCase cases[] = {
        {"<LEN \"\">", "00"},
        {"<DECLARE @v><LOOP 300><APPEND @v 0x41><ENDLOOP><LEN @v>", "012c"},
        {"<LEN 256>", "02"},
        {"<MID \"ABCDE\" 2 2>", "4243"},
        {"<MID \"ABCDE\" 0 3><MID \"ABCDE\" 1 3>", "414243414243"},
        {"<MID \"ABCDE\" 5>", "45"},
        {"<MID \"ABCDE\" 6><MID \"ABCDE\" 7>", ""},
        {"<MID \"ABCDE\" 2 10>", "42434445"},
        {"<TS 0>", "30"},
        {"<TS 4294967295>", "34323934393637323935"},
        {"<TOSTRING 4294967295 1>", "2d31"},
        {"<TS 2147483648 1>", "2d32313437343833363438"},
        {"<TS 2147483647 1>", "32313437343833363437"},
        {"<SADD \"AB\" \"CD\">", "41424344"},
        {"<SADD \"\" 0x41>", "41"},
        {"<SADD \"\" \"\">", ""},
    };
    ExpectHex(cases);
}

TEST(ScriptStringsRunTest, FaultsMarkTheirPlace)
{
    const FaultCase cases[] = {
        {"<TS 1 2>", ErrAboveMaximum, 6, 1},
        {"<TS \"1\">", ErrWrongParameterType, 5, 1},
        {"<MID \"A\" 2147483648>", ErrAboveMaximum, 9, 10},
        {"<SADD \"A\">", ErrNotEnoughParameters, 1, 4},
        {"<LEN>", ErrNotEnoughParameters, 1, 3},
    };
    ExpectFaults(cases);
}

TEST(ScriptHashRunTest, Checksums)
{
    const HexCase cases[] = {
        {"<HASH \"sum8\" 0x010203>", "06"},
        {"<HASH \"SUM8\" 0xFF01>", "00"},
        {"<HASH \"SUM8\" 1 255>", "00"},
        {"<DECLARE @v><LOOP 300><APPEND @v 0xFF><ENDLOOP><HASH \"SUM16\" @v>", "2ad4"},
        {"<HASH \"SUM16\" 0x0102>", "03"},
        {"<HASH \"CRC32\" \"abc\">", "352441c2"},
        {"<HASH \"CRC32\" \"c\" (HASH \"CRC32\" \"ab\")>", "352441c2"},
        {"<HASH \"ADLER32\" \"abc\"><HASH \"adler32\" \"abc\" 1>", "024d0127024d0127"},
        {"<HASH \"CRCXMODEM-NA\" \"123456789\">", "beef"},
        {"<HASH \"CRCXMODEM-NA\" \"A\">", "41"},
        {"<HASH \"MD5\" \"\">", ""},
        {"<HASH \"SUM8\" 1 0 \"ignored\">", "01"},
    };
    ExpectHex(cases);
}

TEST(ScriptHashRunTest, FaultsMarkTheirPlace)
{
    const FaultCase cases[] = {
        {"<HASH \"CRCXMODEM-NA\" \"123456789\" 65536>", ErrAboveMaximum, 33, 5},
        {"<HASH \"MD5\" \"abc\">", ErrInvalidConfigurationOption, 7, 3},
        {"<HASH SUM8 \"abc\">", ErrWrongParameterType, 6, 4},
        {"<HASH \"SUM8\" \"abc\" \"1\">", ErrWrongParameterType, 20, 1},
        {"<HASH \"SUM8\">", ErrNotEnoughParameters, 1, 4},
        {"<HASH \"SUM8\" 1 2 3 4>", ErrTooManyParameters, 19, 1},
    };
    ExpectFaults(cases);
}

TEST(ScriptClockRunTest, DateAndTimeReadTheInjectedClock)
{
    clsScriptProcessor processor;
    const QDateTime moment(QDate(2024, 5, 7), QTime(9, 5, 3));
    processor.setClock([&] { return moment; });
    const OutputCase cases[] = {
        {"<DATE 8> <TIME 8>", "05-07-2024 09-05-03"},
        {"<DATE 4> <TIME 4>", "5-7-2024 9-5-3"},
        {"<DATE 1>/<DATE 2>/<DATE 3>/<DATE 5>/<DATE 6>/<DATE 7>", "7/5/2024/07/05/2024"},
        {"<TIME 1>/<TIME 2>/<TIME 3>/<TIME 5>/<TIME 6>/<TIME 7>", "9/5/3/09/05/03"},
        {"<ISEQUAL (DATE) (DATE 0)><ISEQUAL (TIME) (TIME 0)>", "\xFF\xFF"},
    };
    for (const auto& c : cases)
        ExpectOutput(processor, c);
    const FaultCase faults[] = {
        {"<DATE 9>", ErrAboveMaximum, 6, 1},        {"<DATE 1 2>", ErrTooManyParameters, 8, 1},
        {"<TIME [9]>", ErrAboveMaximum, 7, 1},      {"<TICKCOUNT 1>", ErrTooManyParameters, 11, 1},
        {"<RANDOM>", ErrNotEnoughParameters, 1, 6}, {"<RANDOM 1 2 3 4>", ErrTooManyParameters, 14, 1},
        {"<RANDOM 1 2 5>", ErrAboveMaximum, 12, 1}, {"<RANDOM 1 2 0>", ErrBelowMinimum, 12, 1},
    };
    for (const auto& c : faults)
        ExpectFault(processor, c);
}

TEST(ScriptClockRunTest, RandomNumbersKeepTheirRangesAndWidths)
{
    clsScriptProcessor processor;
    const auto many = [&](const char* command) {
        return RunSimple(processor, QStringLiteral("<LOOP 200>%1<ENDLOOP>").arg(QLatin1String(command)));
    };
    const struct {
        const char* command;
        int width;
        uint32_t low, high;
    } cases[] = {
        {"<RANDOM 1>", 1, 0, 0},         {"<RANDOM 0>", 1, 0, 0},       {"<RANDOM 6>", 1, 0, 5},
        {"<RANDOM 10 1>", 1, 1, 10},     {"<RANDOM 0 300>", 2, 0, 300}, {"<RANDOM 5 5 4>", 4, 5, 5},
        {"<RANDOM 0 255 1>", 1, 0, 255},
    };
    for (const auto& c : cases) {
        const ScriptRun run = many(c.command);
        ASSERT_EQ(run.status, 0) << c.command;
        ASSERT_EQ(run.bytes.size(), 200 * c.width) << c.command;
        for (int i = 0; i < 200; ++i) {
            uint32_t value = 0;
            for (int k = 0; k < c.width; ++k)
                value = value * 256 + uint8_t(run.bytes[i * c.width + k]);
            EXPECT_GE(value, c.low) << c.command;
            EXPECT_LE(value, c.high) << c.command;
        }
    }
    // The width is a minimum: large values take the bytes they need.
    const ScriptRun wide = RunSimple(processor, QStringLiteral("<RANDOM 100000 100000 1>"));
    EXPECT_EQ(wide.bytes.toHex(), QByteArray("0186a0"));
    const ScriptRun tick = RunSimple(processor, QStringLiteral("<LEN (TICKCOUNT)>"));
    EXPECT_EQ(tick.status, 0);
    EXPECT_GE(uint8_t(tick.bytes.at(0)), 1);
    EXPECT_LE(uint8_t(tick.bytes.at(0)), 4);
}
