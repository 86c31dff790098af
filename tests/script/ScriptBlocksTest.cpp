#include "SimpleRun.h"

#include <gtest/gtest.h>

using namespace script;

TEST(ScriptBlocksTest, RawTextPassesUntouched)
{
    const OutputCase cases[] = {
        {"<RAW>A<CR>B\r\n\tC<ENDRAW>", "A<CR>B\r\n\tC"},
        {"<RAW>x<endraw>y\r\nz", "xyz"},
        {"<RAW><ENDRAW>.", "."},
        {"<RAW><LOOP 2>not a loop<ENDRAW>", "<LOOP 2>not a loop"},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectOutput(processor, c);
}

TEST(ScriptBlocksTest, TargetCollectsOutputInAVariable)
{
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QByteArray sent;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& block, bool&) { sent += block; });
    const QString block = QStringLiteral("<TARGET @t>AB<h 43><ENDTARGET>");
    ASSERT_EQ(processor.ElementsIn(QStringLiteral("<DECLARE @t>") + block + QStringLiteral("|<@t>|") + block +
                                       QStringLiteral("<@t>"),
                                   nullptr, clsScriptProcessor::RunOrdinary, 1, 64),
              0);
    EXPECT_EQ(sent, "|ABC|ABCABC") << "nothing of the blocks reaches the port";
}

TEST(ScriptBlocksTest, ATargetLeftOpenWarnsAndStillGetsItsBytes)
{
    clsScriptProcessor processor;
    QStringList lines;
    QObject::connect(&processor, &clsScriptProcessor::WindowData, [&](const QString& text, int32_t colour) {
        lines.append(text);
        EXPECT_EQ(colour, 0xFF00FF);
    });
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QByteArray sent;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& block, bool&) { sent += block; });
    ASSERT_EQ(processor.ElementsIn(QStringLiteral("a<DECLARE @t><TARGET @t>b"), nullptr,
                                   clsScriptProcessor::RunOrdinary, 1, 64),
              0);
    EXPECT_EQ(sent, "a");
    EXPECT_EQ(lines, QStringList{QStringLiteral("Warning: Script ended in target mode.\r\n")});
    EXPECT_EQ(processor.OutputOption(), clsScriptProcessor::OutputEventBytes);
}

TEST(ScriptBlocksTest, PragmaBlocksAreSkippedOutsideARefresh)
{
    const OutputCase cases[] = {
        {"<PRAGMA NAME>My button<ENDPRAGMA>X", "X"},
        {"<PRAGMA><RAW><ENDPRAGMA><ENDRAW><ENDPRAGMA>X", "X"},
    };
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QByteArray sent;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& block, bool&) { sent += block; });
    for (const auto& c : cases) {
        sent.clear();
        EXPECT_EQ(processor.ElementsIn(QString::fromLatin1(c.script), nullptr, clsScriptProcessor::RunOrdinary, 1, 64),
                  0)
            << c.script;
        EXPECT_EQ(sent, QByteArray(c.output)) << c.script;
    }
    EXPECT_FALSE(processor.NeedsPragmaRefresh());
    EXPECT_EQ(processor.ElementsIn(QStringLiteral("<REFRESHPRAGMA>"), nullptr, clsScriptProcessor::RunOrdinary, 1, 64),
              0);
    EXPECT_TRUE(processor.NeedsPragmaRefresh());
}

TEST(ScriptBlocksTest, FaultsMarkTheirCommand)
{
    const FaultCase cases[] = {
        {"<RAW>x", ErrEndNotFound, 1, 3},
        {"<ENDRAW>", ErrEndWithoutStarter, 0, 8},
        {"<ENDTARGET>", ErrEndWithoutStarter, 0, 11},
        {"<DECLARE @t><TARGET @t><TARGET @t>", ErrAlreadyInTargetOrPragma, 24, 6},
        {"<TARGET @nosuch>", ErrVariableNotDeclared, 9, 6},
        {"<TARGET>", ErrNotEnoughParameters, 1, 6},
        {"<REFRESHPRAGMA x>", ErrTooManyParameters, 15, 1},
        {"<DECLARE @r (RAW)>", ErrNotExpressionComponent, 12, 5},
        // Pragma blocks belong to scripts of an editor window, never to a simple run.
        {"<PRAGMA>x<ENDPRAGMA>", ErrInvalidInSimpleMode, 0, 8},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectFault(processor, c);
}

TEST(ScriptBlocksTest, PragmaFaultsOfOrdinaryRuns)
{
    const FaultCase cases[] = {
        {"<PRAGMA>x", ErrEndNotFound, 1, 6},
        {"<ENDPRAGMA>", ErrEndWithoutStarter, 0, 11},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        EXPECT_EQ(processor.ElementsIn(QString::fromLatin1(c.script), nullptr, clsScriptProcessor::RunOrdinary, 1, 64),
                  c.status)
            << c.script;
        EXPECT_EQ(processor.LastErrorLocation(), c.location) << c.script;
        EXPECT_EQ(processor.LastErrorLength(), c.length) << c.script;
    }
}
