#include "FakeCommandServices.h"

#include "script/CommandTable.h"
#include "script/ScriptClock.h"
#include "script/builtins/BuiltinCommands.h"

#include <gtest/gtest.h>

using namespace script;
using namespace script::builtins;

namespace {

QByteArray N(double value) { return FakeCommandServices::Number(value); }

} // namespace

TEST(BuiltinHandlersTest, FamiliesWorkThroughTheServicesAlone)
{
    constexpr int32_t kNoMark = -1;
    const int32_t keyword = FakeCommandServices::StartOf(0);
    const int32_t first = FakeCommandServices::StartOf(1);
    const struct {
        const char* what;
        CommandHandler run;
        QList<QByteArray> parameters;
        int32_t status;
        QByteArray output;
        int32_t mark;
    } cases[] = {
        {"ADD 2 3", ExecAdd, {N(2), N(3)}, 0, "\x05", kNoMark},
        {"SUB 2 3 falls below zero", ExecSub, {N(2), N(3)}, ErrUnderflow, "", keyword},
        {"DIV 7 0", ExecDiv, {N(7), N(0)}, ErrDivisionByZero, "", keyword},
        {"MOD 7 3", ExecMod, {N(7), N(3)}, 0, "\x01", kNoMark},
        {"MAX 3 9 4", ExecMax, {N(3), N(9), N(4)}, 0, "\x09", kNoMark},
        {"MIN 3", ExecMin, {N(3)}, ErrNotEnoughParameters, "", keyword},
        {"TOVALUE '300'", ExecToValue, {"300"}, 0, QByteArray("\x01\x2C"), kNoMark},
        {"AND 0C 0A", ExecAnd, {N(12), N(10)}, 0, "\x08", kNoMark},
        {"NOT 0F keeps the width", ExecNot, {N(15)}, 0, "\xF0", kNoMark},
        {"SHL 1", ExecShiftLeft, {N(1)}, 0, "\x02", kNoMark},
        {"BITTEST 4 2", ExecBitTest, {N(4), N(2)}, 0, "\xFF", kNoMark},
        {"BITSET 0 32", ExecBitSet, {N(0), N(32)}, ErrAboveMaximum, "", FakeCommandServices::StartOf(2)},
        {"ISEQUAL ab ab", ExecIsEqual, {"ab", "ab"}, 0, "\xFF", kNoMark},
        {"ISNOTEQUAL ab ab", ExecIsNotEqual, {"ab", "ab"}, 0, QByteArray(1, '\0'), kNoMark},
        {"ISGREATER b a", ExecIsGreater, {"b", "a"}, 0, "\xFF", kNoMark},
        {"LEN abc", ExecLen, {"abc"}, 0, "\x03", kNoMark},
        {"MID abcdef 2 3", ExecMid, {"abcdef", N(2), N(3)}, 0, "bcd", kNoMark},
        {"SADD ab cd", ExecSAdd, {"ab", "cd"}, 0, "abcd", kNoMark},
        {"STRING 3 65", ExecString, {N(3), N(65)}, 0, "AAA", kNoMark},
        {"STRING 3 256", ExecString, {N(3), N(256)}, ErrAboveMaximum, "", FakeCommandServices::StartOf(2)},
        {"TS 65", ExecToString, {N(65)}, 0, "65", kNoMark},
        {"HASH of an unknown name", ExecHash, {"NOPE", "data"}, ErrInvalidConfigurationOption, "", first},
        {"REGTEST a+ caat", ExecRegTest, {"a+", "caat"}, 0, "\xFF", kNoMark},
        {"REGTEST of a broken pattern", ExecRegTest, {"(", "x"}, ErrInvalidRegularExpression, "", first},
        {"REGREPLACE a+ caat o", ExecRegReplace, {"a+", "caat", "o"}, 0, "cot", kNoMark},
        {"RANDOM 5 5 2", ExecRandom, {N(5), N(5), N(2)}, 0, QByteArray("\x00\x05", 2), kNoMark},
        {"RQLCOMPRESS without a converter",
         ExecRqlCompress,
         {QByteArray(1, '\0'), N(8)},
         ErrCommandNotAvailable,
         "",
         keyword},
    };
    for (const auto& c : cases) {
        FakeCommandServices services;
        ParsedCommand record = services.Command(c.parameters);
        int32_t status = 0;
        EXPECT_EQ(c.run(services, record, status), c.status) << c.what;
        EXPECT_EQ(services.output, c.output) << c.what;
        EXPECT_EQ(services.markStart, c.mark) << c.what;
    }
}

TEST(BuiltinHandlersTest, IsLesserReadsItsSecondOperandFirst)
{
    FakeCommandServices services;
    ParsedCommand record = services.Command({"a", "b"});
    int32_t status = 0;
    EXPECT_EQ(ExecIsLesser(services, record, status), 0);
    EXPECT_EQ(services.output, QByteArray("\xFF"));
    EXPECT_EQ(services.reads, QList<int32_t>({2, 1}));
}

TEST(BuiltinHandlersTest, SubAloneIsTheControlByteWrittenWhole)
{
    FakeCommandServices services;
    ParsedCommand record = services.Command({});
    int32_t status = 0;
    EXPECT_EQ(ExecSub(services, record, status), 0);
    EXPECT_EQ(services.output, QByteArray("\x1A"));
    EXPECT_TRUE(services.emittedWhole);
    EXPECT_EQ(record.CommandId, CidByteKeyword);
}

TEST(BuiltinHandlersTest, ParmCountReadsTheVariableOnlyWhenItIsDeclared)
{
    FakeCommandServices services;
    ParsedCommand record = services.Command({"ignored"});
    int32_t status = 0;
    EXPECT_EQ(ExecParmCount(services, record, status), 0);
    EXPECT_TRUE(services.output.isEmpty());

    services.variables.insert(QStringLiteral(".ParmCount"), "\x02");
    EXPECT_EQ(ExecParmCount(services, record, status), 0);
    EXPECT_EQ(services.output, QByteArray("\x02"));
    EXPECT_TRUE(services.reads.isEmpty()) << "parameters are ignored";
}

TEST(BuiltinHandlersTest, DateAndTimeShowTheServicesMoment)
{
    FakeCommandServices services;
    services.now = QDateTime(QDate(2031, 2, 28), QTime(23, 59, 58));
    ParsedCommand date = services.Command({N(3)});
    int32_t status = 0;
    EXPECT_EQ(ExecDate(services, date, status), 0);
    EXPECT_EQ(services.output, platform::ToCp1252(DateText(services.now.date(), 3)));
    EXPECT_TRUE(services.output.contains("31")) << services.output.constData();

    services.output.clear();
    ParsedCommand time = services.Command({});
    EXPECT_EQ(ExecTime(services, time, status), 0);
    EXPECT_EQ(services.output, platform::ToCp1252(TimeText(services.now.time(), 0)));
    EXPECT_TRUE(services.output.contains("58")) << services.output.constData();
}
