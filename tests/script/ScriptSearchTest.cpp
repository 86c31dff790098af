#include "SimpleRun.h"

#include "script/ByteSearch.h"
#include "script/ScriptValues.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

// @h holds ABCABC and @n holds BC.
QString WithHaystack(const char* command)
{
    return QStringLiteral("<DECLARE @h \"ABCABC\"><DECLARE @n \"BC\"><") + QLatin1String(command) + u'>';
}

} // namespace

TEST(ScriptSearchTest, SearchFindsTheMatchWithinItsBounds)
{
    const struct {
        const char* expression;
        int position;
    } cases[] = {
        {"SEARCH @h @n", 2},
        {"SEARCH @h @n 1 0 1", 5},
        {"SEARCH @h @n 3", 5},
        {"SEARCH @h @n 1 4", 2},
        {"SEARCH @h @n 4 6", 5},
        {"SEARCH @h @n 4 5", 0},
        {"SEARCH @h @n 5 2", 0},
        {"SEARCH @h @n 1 6", 2},
        {"SEARCH @h @n 1 6 1", 5},
        {"SEARCH @h @n 1 4 1", 2},
        {"SEARCH @h \"CAB\"", 3},
        {"SEARCH @h \"X\"", 0},
        {"SEARCH @h \"\"", 0},
        {"SEARCH \"\" @n", 0},
        {"SEARCH \"AAAB\" \"AAB\"", 2},
        {"SEARCH \"AAAB\" \"AAB\" 1 0 1", 2},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, WithHaystack(c.expression));
        EXPECT_EQ(run.status, 0) << c.expression;
        EXPECT_EQ(run.bytes, QByteArray(1, char(c.position))) << c.expression;
    }
    // Nested, the position is the parameter's value.
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<DECLARE @p (SEARCH \"xyz\" \"z\")><[@p + 48]>")).bytes, "3");
}

TEST(ScriptSearchTest, SearchHelpersRefuseAnEndPastTheHaystack)
{
    EXPECT_EQ(SearchForward("ABCABC", "BC", 0, 6).status, ErrSubscriptOutOfRange);
    EXPECT_EQ(SearchBackward("ABCABC", "BC", 0, 6).status, ErrSubscriptOutOfRange);
    EXPECT_EQ(SearchBackward("ABCABC", "BC", 0, 5).position, 5);
    EXPECT_EQ(SearchBackward("ABCABC", "BC", 2, 5).position, 5);
    EXPECT_EQ(SearchBackward("ABCABC", "BC", 0, 3).position, 2);
    EXPECT_EQ(SearchBackward("ABCABC", "BC", 5, 1).position, 0);
}

TEST(ScriptSearchTest, StringRepeatsOneByte)
{
    const OutputCase cases[] = {
        {"<STRING 3 0x41>", "AAA"},
        {"<DECLARE @v \"XYZ\"><STRING 3 @v>", "XXX"},
        {"<STRING 2 \"Q\">", "QQ"},
        {"<STRING 0 65>.", "."},
        {"<STRING 2 65>|<DECLARE @s (STRING 3 66)><[$s & \"!\"]>", "AA|BBB!"},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectOutput(processor, c);
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<STRING 2 \"\">")).bytes, QByteArray(2, '\0'));
}

TEST(ScriptSearchTest, FaultsMarkTheirParameter)
{
    const FaultCase cases[] = {
        {"<SEARCH \"AB\">", ErrNotEnoughParameters, 1, 6},
        {"<SEARCH \"AB\" \"B\" 1 2 0 9>", ErrTooManyParameters, 23, 1},
        {"<SEARCH \"AB\" \"B\" 0>", ErrBelowMinimum, 17, 1},
        {"<SEARCH \"AB\" \"B\" 1 3>", ErrSubscriptOutOfRange, 19, 1},
        {"<STRING 3>", ErrNotEnoughParameters, 1, 6},
        {"<STRING 2 256>", ErrAboveMaximum, 10, 3},
        {"<STRING 2 0x100>", ErrAboveMaximum, 10, 5},
        {"<DECLARE @s (STRING 2147483647 65)>", ErrMemoryAllocation, 12, 22},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectFault(processor, c);
}

TEST(ScriptSearchTest, LongStringGoesOutInWholeBuffers)
{
    clsScriptProcessor processor;
    processor.setBufferSize(64);
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QList<QByteArray> blocks;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& block, bool&) { blocks.append(block); });
    EXPECT_EQ(processor.ElementsIn(QStringLiteral("ab<STRING 197 0>"), nullptr, clsScriptProcessor::RunSimple, 1, 64),
              0);
    ASSERT_EQ(blocks.size(), 5);
    EXPECT_EQ(blocks[0], "ab");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(blocks[i], QByteArray(64, '\0'));
    EXPECT_EQ(blocks[4], QByteArray(5, '\0')) << "the rest stays in the buffer until the run ends";
}

TEST(ScriptSearchTest, DecimalDigitsOfWholeNumbers)
{
    EXPECT_EQ(GetReadableStringFromDouble(0), "0");
    EXPECT_EQ(GetReadableStringFromDouble(9), "9");
    EXPECT_EQ(GetReadableStringFromDouble(10), "10");
    EXPECT_EQ(GetReadableStringFromDouble(4294967295.0), "4294967295");
}
