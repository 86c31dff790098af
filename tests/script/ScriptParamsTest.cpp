#include "script/ScriptParams.h"
#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"
#include "script/clsScriptProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace script;

TEST(ScriptParamsTest, SelectRangeCutsAtTheEnd)
{
    const struct {
        int32_t start;
        int32_t count;
        const char* bytes;
        int32_t delivered;
    } cases[] = {
        {0, 0, "abcdef", 6}, {1, 0, "abcdef", 6}, {2, 3, "bcd", 3}, {5, 9, "ef", 2}, {6, 1, "f", 1},
        {7, 0, "", 0},       {7, 3, "", 0},       {-1, 2, "", 0},   {2, -1, "", 0},
    };
    for (const auto& c : cases) {
        int32_t count = c.count;
        EXPECT_EQ(SelectRange("abcdef", c.start, count), QByteArray(c.bytes)) << c.start << " " << c.count;
        EXPECT_EQ(count, c.delivered) << c.start << " " << c.count;
    }
    int32_t count = 0;
    EXPECT_TRUE(SelectRange(QByteArray(), 0, count).isEmpty());
    EXPECT_EQ(count, 0);
}

TEST(ScriptParamsTest, BytesReadAsBigEndianNumbers)
{
    const struct {
        QByteArray bytes;
        double maximum;
        double value;
        int32_t status;
    } cases[] = {
        {"", MaxUnsignedValue, 0, 0},
        {QByteArray::fromHex("0005"), MaxUnsignedValue, 5, 0},
        {QByteArray::fromHex("012c"), 300, 300, 0},
        {QByteArray::fromHex("012c"), 299, 0, ErrOverflow},
        {QByteArray::fromHex("ffffffff"), MaxUnsignedValue, MaxUnsignedValue, 0},
        {QByteArray::fromHex("0000000001"), MaxUnsignedValue, 0, ErrOverflow},
    };
    for (const auto& c : cases) {
        int32_t status = -1;
        EXPECT_EQ(GetDoubleFromByteArray(c.bytes, c.maximum, status), c.value) << c.bytes.toHex().constData();
        EXPECT_EQ(status, c.status) << c.bytes.toHex().constData();
    }
    int32_t status = -1;
    EXPECT_EQ(GetDoubleFromString(QStringLiteral("\u00e9A"), MaxUnsignedValue, status), 0xE941);
    EXPECT_EQ(status, 0);
}

TEST(ScriptParamsTest, RangeChecksNameTheSideThatFailed)
{
    const struct {
        double value;
        int32_t parameterStatus; // CheckValueRange
        int32_t resultStatus;    // CheckResultRange
    } cases[] = {
        {1, 0, 0}, {4, 0, 0}, {2.5, 0, 0}, {5, ErrAboveMaximum, ErrOverflow}, {0, ErrBelowMinimum, ErrUnderflow},
    };
    for (const auto& c : cases) {
        int32_t status = 0;
        EXPECT_EQ(CheckValueRange(c.value, 1, 4, status), c.parameterStatus == 0) << c.value;
        EXPECT_EQ(status, c.parameterStatus) << c.value;
        status = 0;
        EXPECT_EQ(CheckResultRange(c.value, 1, 4, status), c.resultStatus == 0) << c.value;
        EXPECT_EQ(status, c.resultStatus) << c.value;
    }
}

namespace {

// The probe command's elements, numbered from 1 as the routines count them.
const char kProbe[] = R"((X 300 0x0041 "abcdef" (65 2) [1] @v word 4294967296 ("abcde")))";
enum Probe : int32_t { Name = 1, Decimal, Hex, Quoted, Nested, Bracket, Variable, Word, TooLarge, FiveBytes };

struct ProbeRun {
    int32_t status = 0;
    QByteArray bytes;
};

// Runs a script whose first command is "<*>", followed by the probe as plain
// text, and, once that first command is done, hands Probe the processor as
// the printer and host commands see it and the probe parsed as they receive
// a command. Simple runs collect their output in memory, ordinary runs
// deliver it block by block.
ProbeRun RunProbe(int32_t runKind,
                  const std::function<void(clsScriptCommandServices&, ParsedCommand&, clsScriptProcessor&)>& probe)
{
    const QByteArray script = QByteArray("<*>") + kProbe;
    clsScriptProcessor processor;
    bool probed = false;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool&) {
        if (std::exchange(probed, true))
            return;
        ParsedCommand record;
        ASSERT_TRUE(IsCompleteCommand(script, int32_t(script.indexOf('(')) + 1, record, true));
        ASSERT_EQ(record.ElementCount, FiveBytes);
        probe(processor, record, processor);
    });
    ProbeRun run;
    if (runKind == clsScriptProcessor::RunSimple) {
        int32_t length = 0;
        int32_t loops = 1;
        run.bytes = processor.SimpleIn(QString::fromLatin1(script), nullptr, run.status, length, loops, 0);
    } else {
        processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
        QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                         [&](const QByteArray& block, bool&) { run.bytes += block + '|'; });
        run.status = processor.ElementsIn(QString::fromLatin1(script), nullptr, runKind, 1, -1);
    }
    EXPECT_TRUE(probed);
    return run;
}

// The script text an error marks.
QByteArray Marked(const clsScriptProcessor& processor)
{
    const QByteArray script = QByteArray("<*>") + kProbe;
    return script.mid(processor.LastErrorLocation(), processor.LastErrorLength());
}

} // namespace

TEST(ScriptParamsTest, ParameterBytesByElementKind)
{
    const struct {
        int32_t element;
        int32_t start;
        int32_t count;
        const char* hex;
        int32_t delivered;
        int32_t status;
        const char* marked;
    } cases[] = {
        {Decimal, 0, 0, "012c", 2, 0, ""},
        {Hex, 0, 0, "41", 1, 0, ""},
        {Quoted, 0, 0, "616263646566", 6, 0, ""},
        {Quoted, 2, 3, "626364", 3, 0, ""},
        {Quoted, 5, 9, "6566", 2, 0, ""},
        {Quoted, 7, 0, "", 0, 0, ""},
        {Nested, 0, 0, "0041", 2, 0, ""},
        {Nested, 2, 0, "41", 1, 0, ""},
        {Word, 0, 0, "", 0, ErrWrongParameterType, "word"},
        {TooLarge, 0, 0, "", 0, ErrOverflow, "4294967296"},
        {Bracket, 0, 0, "01", 1, 0, ""},
        {Variable, 0, 0, "", 0, ErrVariableNotDeclared, "v"},
    };
    RunProbe(clsScriptProcessor::RunSimple, [&](clsScriptCommandServices& services, ParsedCommand& record,
                                                clsScriptProcessor& processor) {
        for (const auto& c : cases) {
            int32_t status = 0;
            int32_t count = c.count;
            const QByteArray bytes = services.GetParmBytes(record.Elements[c.element - 1], status, c.start, count);
            EXPECT_EQ(bytes.toHex(), QByteArray(c.hex)) << c.element << " " << c.start;
            EXPECT_EQ(status, c.status) << c.element << " " << c.start;
            if (c.status == 0) {
                EXPECT_EQ(count, c.delivered) << c.element << " " << c.start;
            } else {
                EXPECT_EQ(Marked(processor), QByteArray(c.marked)) << c.element;
            }
        }
        int32_t status = 0;
        int32_t count = 3;
        EXPECT_EQ(services.GetParmString(record.Elements[Quoted - 1], status, 2, count), QStringLiteral("bcd"));
        EXPECT_EQ(services.GetParmString(record.Elements[Word - 1], status, 0, count), QString());
        EXPECT_EQ(status, ErrWrongParameterType);
    });
}

TEST(ScriptParamsTest, ParameterNumbersAreCheckedAgainstTheirBounds)
{
    const struct {
        int32_t element;
        double min;
        double max;
        double value;
        int32_t status;
        const char* marked;
    } cases[] = {
        {Decimal, 1, 300, 300, 0, ""},
        {Decimal, 1, 299, 0, ErrAboveMaximum, "300"},
        {Decimal, 301, 400, 0, ErrBelowMinimum, "300"},
        {Hex, 0, 65, 65, 0, ""},
        {Hex, 0, 64, 0, ErrAboveMaximum, "0x0041"},
        {Nested, 1, 65, 65, 0, ""},
        {Nested, 1, 64, 0, ErrOverflow, "65 2"},
        {Nested, 66, 100, 0, ErrBelowMinimum, "65 2"},
        {FiveBytes, 0, MaxUnsignedValue, 0, ErrOverflow, "\"abcde\""},
        {Quoted, 0, 100, 0, ErrWrongParameterType, "abcdef"},
        {Word, 0, 100, 0, ErrWrongParameterType, "word"},
        {Variable, 0, 100, 0, ErrVariableNotDeclared, "v"},
        // An expression's result is bound by the minimum only.
        {Bracket, 0, 0, 1, 0, ""},
        {Bracket, 2, 100, 0, ErrBelowMinimum, "1"},
    };
    RunProbe(clsScriptProcessor::RunSimple,
             [&](clsScriptCommandServices& services, ParsedCommand& record, clsScriptProcessor& processor) {
                 for (const auto& c : cases) {
                     int32_t status = 0;
                     EXPECT_EQ(services.GetParmNumber(record.Elements[c.element - 1], status, c.min, c.max), c.value)
                         << c.element << " " << c.min << " " << c.max;
                     EXPECT_EQ(status, c.status) << c.element << " " << c.min << " " << c.max;
                     if (c.status != 0) {
                         EXPECT_EQ(Marked(processor), QByteArray(c.marked)) << c.element;
                     }
                 }
             });
}

TEST(ScriptParamsTest, ChecksRefuseAndMark)
{
    RunProbe(clsScriptProcessor::RunSimple,
             [](clsScriptCommandServices& services, ParsedCommand& record, clsScriptProcessor& processor) {
                 int32_t status = 0;
                 EXPECT_TRUE(services.CheckParmCount(1, FiveBytes, record, status));
                 EXPECT_FALSE(services.CheckParmCount(2, 3, record, status));
                 EXPECT_EQ(status, ErrTooManyParameters);
                 EXPECT_TRUE(Marked(processor).startsWith("abcdef\" (65 2)")) << Marked(processor).constData();
                 EXPECT_TRUE(Marked(processor).endsWith("(\"abcde\")")) << "up to the command's end";
                 EXPECT_FALSE(services.CheckParmCount(1, FiveBytes, record, status)) << "an earlier error stands";
                 EXPECT_EQ(status, ErrTooManyParameters);

                 status = 0;
                 EXPECT_FALSE(services.CheckParmCount(FiveBytes + 1, 64, record, status));
                 EXPECT_EQ(status, ErrNotEnoughParameters);
                 EXPECT_EQ(Marked(processor), "X");

                 status = 0;
                 EXPECT_FALSE(services.CheckNoParms(record, status));
                 EXPECT_EQ(status, ErrTooManyParameters);
                 EXPECT_TRUE(Marked(processor).startsWith("300 "));

                 const struct {
                     int32_t element;
                     ElementKind kind;
                     bool accepted;
                 } kinds[] = {
                     {Decimal, ElementKind::Word, true},
                     {Hex, ElementKind::Word, false},
                     {Word, ElementKind::Word, true},
                     {Quoted, ElementKind::QuotedText, true},
                     {Nested, ElementKind::QuotedText, false},
                     {Hex, ElementKind::HexConstant, true},
                     {0, ElementKind::Word, false},
                     {FiveBytes + 1, ElementKind::Word, false},
                 };
                 for (const auto& k : kinds) {
                     status = ErrOverflow;
                     EXPECT_EQ(services.CheckParmKind(k.element, k.kind, record, status), k.accepted) << k.element;
                     EXPECT_EQ(status, k.accepted ? 0 : ErrWrongParameterType) << k.element;
                 }
                 services.CheckParmKind(Hex, ElementKind::Word, record, status);
                 EXPECT_EQ(Marked(processor), "0x0041");

                 status = 0;
                 EXPECT_TRUE(services.CheckNotExpression(record, status));
                 record.Value.Mode = 1;
                 EXPECT_FALSE(services.CheckNotExpression(record, status));
                 EXPECT_EQ(status, ErrNotExpressionComponent);
                 EXPECT_EQ(Marked(processor), kProbe);

                 status = 0;
                 EXPECT_FALSE(services.CheckNotSimpleMode(record, status, true));
                 EXPECT_EQ(status, 0) << "quietly";
                 EXPECT_FALSE(services.CheckNotSimpleMode(record, status, false));
                 EXPECT_EQ(status, ErrInvalidInSimpleMode);
             });
    RunProbe(clsScriptProcessor::RunOrdinary,
             [](clsScriptCommandServices& services, ParsedCommand& record, clsScriptProcessor&) {
                 int32_t status = 0;
                 EXPECT_TRUE(services.CheckNotSimpleMode(record, status, false));
                 EXPECT_EQ(status, 0);
             });
}

TEST(ScriptParamsTest, ResultsGoToTheOutputOrBecomeTheValue)
{
    const ProbeRun run = RunProbe(clsScriptProcessor::RunOrdinary,
                                  [](clsScriptCommandServices& services, ParsedCommand& record, clsScriptProcessor&) {
                                      int32_t status = 0;
                                      services.EmitNumber(-1, record, status);
                                      services.EmitNumber(4294967296.0, record, status);
                                      services.EmitNumber(300, record, status);
                                      services.EmitString(QStringLiteral("\u00e9"), record, status);
                                      services.EmitString(QString(), record, status);
                                      EXPECT_TRUE(services.FlushOutput(status));
                                      services.EmitBytes("AB", record, status);
                                      EXPECT_EQ(status, 0);

                                      record.Value.Mode = 1;
                                      EXPECT_EQ(services.EmitNumber(65, record, status), 0);
                                      EXPECT_EQ(record.Status, StatusValueProduced);
                                      EXPECT_EQ(record.Value.Data, "A");
                                      EXPECT_EQ(services.EmitString(QStringLiteral("bc"), record, status), 0);
                                      EXPECT_EQ(record.Value.Data, "bc");
                                  });
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.bytes.startsWith(QByteArray::fromHex("ffffffff012ce9") + "|AB" + kProbe))
        << run.bytes.toHex().constData();
}

TEST(ScriptParamsTest, ScriptTextOfTheRun)
{
    RunProbe(clsScriptProcessor::RunSimple,
             [](clsScriptCommandServices& services, ParsedCommand& record, clsScriptProcessor&) {
                 EXPECT_EQ(services.GetElementText(record.Elements[Quoted - 1]), QStringLiteral("abcdef"));
                 const ScriptElement& word = record.Elements[Word - 1];
                 EXPECT_EQ(services.GetScriptText(word.Start, word.Length), QStringLiteral("word"));
                 EXPECT_EQ(services.GetScriptTextUpper(word.Start, word.Length), QStringLiteral("WORD"));
                 EXPECT_EQ(services.GetScriptBytes(word.Start, 400), QByteArray("word 4294967296 (\"abcde\"))"));
             });
}

TEST(ScriptParamsTest, ValueCommandsReadTheirFirstElement)
{
    const struct {
        const char* script;
        int32_t status;
        const char* hex;
    } cases[] = {
        {"<(\"abc\") 5>", 0, "0000616263"},
        {"<(\"abc\") 2>", 0, "616263"},
        {"<[1+1] 2>", 0, "0002"},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        int32_t status = 0;
        int32_t length = 0;
        int32_t loops = 1;
        const QByteArray bytes = processor.SimpleIn(QString::fromLatin1(c.script), nullptr, status, length, loops, 0);
        EXPECT_EQ(status, c.status) << c.script;
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex)) << c.script;
    }
}
