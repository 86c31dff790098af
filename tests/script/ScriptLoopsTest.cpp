#include "SimpleRun.h"

#include <gtest/gtest.h>

using namespace script;

TEST(ScriptLoopsTest, LoopsRunTheirPasses)
{
    const OutputCase cases[] = {
        {"<LOOP 1>x<ENDLOOP>", "x"},
        {"<LOOP 3><LOOPVALUE>,<ENDLOOP>", "1,2,3,"},
        {"<LOOP 0><LOOPVALUE>,<ENDLOOP>", "1,0,"},
        {"<LOOP 5 1><LOOPVALUE><ENDLOOP>", "54321"},
        {"<LOOP 2 4><LOOPVALUE><ENDLOOP>", "234"},
        {"<LOOP 7 7><LOOPVALUE><ENDLOOP>", "7"},
        {"<DECLARE @i><LOOP @i 0 10 3><[@i + 48]><ENDLOOP>|<[@i + 48]>", "0369|9"},
        {"<DECLARE @i><LOOP @i 1 3><[@i + 48]><ENDLOOP>", "123"},
        {"<DECLARE @i><LOOP @i 3 1><[@i + 48]><ENDLOOP>", "321"},
        // The body steers the counter: one more pass at its value plus the step.
        {"<DECLARE @i><LOOP @i 1 9><[@i + 48]><SET @i 20><ENDLOOP>", "1E"},
        {"<LOOP><LOOPVALUE><EXITLOOP><ENDLOOP>.", "0."},
        {"<LOOP 2>a<LOOP 3>b<ENDLOOP><ENDLOOP>", "abbbabbb"},
        {"loop <loop 2><LoopValue><EndLoop>", "loop 12"},
        {"<LOOP 3><LOOPVALUE><NEXTLOOP>x<ENDLOOP>", "123"},
        {"<LOOP 5><LOOPVALUE><EXITLOOP>x<ENDLOOP>y", "1y"},
        {"<LOOP 2><LOOP 2><LOOPVALUE><EXITLOOP><ENDLOOP>-<ENDLOOP>", "1-1-"},
        {"<LOOPVALUE><LOOPMAX><LOOPVALUEBINARY 9>.", "."},
        {"<LOOP 5 6><LOOPOFFSET 10><LOOPVALUE>,<ENDLOOP>", "15,16,"},
        {"<LOOP 12 11><LOOPOFFSET 10><LOOPVALUE>,<ENDLOOP>", "2,1,"},
        {"<LOOP 2><LOOPOFFSET 10><LOOPOFFSET><LOOPVALUE><ENDLOOP>", "12"},
        {"<LOOP 2>(<LOOPVALUE>)<ENDLOOP>", "(1)(2)"},
        // The end of a loop is found past comments and raw text.
        {"<LOOP 2><* ENDLOOP>a<ENDLOOP>", "aa"},
        {"<LOOP 1><EXITLOOP><RAW>x<ENDLOOP><ENDRAW><ENDLOOP>y", "y"},
        {"<LOOP 1><EXITLOOP><raw><ENDLOOP> <<ENDRAW><ENDLOOP>y", "y"},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectOutput(processor, c);
}

TEST(ScriptLoopsTest, NumbersComeAsBigEndianBytes)
{
    clsScriptProcessor processor;
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<LOOP 6 5><LOOPMAX><ENDLOOP>")).bytes.toHex(), QByteArray("0505"));
    EXPECT_EQ(
        RunSimple(processor, QStringLiteral("<LOOP 5 5><LOOPVALUEBINARY><LOOPVALUEBINARY 2><ENDLOOP>")).bytes.toHex(),
        QByteArray("050005"));
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<LOOP 2><(LOOPVALUEBINARY) 2><ENDLOOP>")).bytes.toHex(),
              QByteArray("00010002"));
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<LOOP 2><LOOPVALUEBINARY 2><ENDLOOP>")).bytes.toHex(),
              QByteArray("00010002"));
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<LOOP 0><LOOPVALUEBINARY><ENDLOOP>")).bytes.toHex(),
              QByteArray("0100"));
}

TEST(ScriptLoopsTest, FaultsAreReportedWhereTheyStand)
{
    const FaultCase cases[] = {
        {"<LOOP>x", ErrLoopWithoutEndLoop, 6, 1},
        {"<LOOP 2><LOOP 2><ENDLOOP>", ErrLoopWithoutEndLoop, 24, 1},
        {"<ENDLOOP>", ErrEndLoopWithoutLoop, 1, 7},
        {"<NEXTLOOP>", ErrNextLoopWithoutLoop, 1, 8},
        {"<EXITLOOP>", ErrExitLoopWithoutLoop, 1, 8},
        {"<ENDLOOP 1>", ErrTooManyParameters, 9, 1},
        {"<LOOP 1 2 3>", ErrInvalidVariableName, 6, 1},
        {"<LOOP @n 1 2><ENDLOOP>", ErrVariableNotDeclared, 7, 1},
        {"<LOOP 1 2 3 4 5><ENDLOOP>", ErrTooManyParameters, 14, 1},
        {"<LOOP 0x80000000><ENDLOOP>", ErrAboveMaximum, 6, 10},
        {"<LOOP 2><LOOPVALUEBINARY 5><ENDLOOP>", ErrAboveMaximum, 25, 1},
        {"<LOOP 2><LOOPVALUEBINARY 0><ENDLOOP>", ErrBelowMinimum, 25, 1},
        {"<LOOP 2><LOOPMAX 1><ENDLOOP>", ErrTooManyParameters, 17, 1},
        {"<[1] (LOOP 2)>", ErrNotExpressionComponent, 5, 8},
        {"<LOOP 2><RAW>x<ENDLOOP>", ErrEndNotFound, 9, 3},
        {"<LOOP 2><X 1<ENDLOOP>", ErrPreviousCommandUnterminated, 8, 1},
        {"<DECLARE @i><LOOP @i 1 3><SET @i \"abcde\"><ENDLOOP>", ErrOverflow, 42, 7},
        {"<DECLARE @i><LOOP @i 1 3><DESTROY @i><ENDLOOP>", ErrVariableNotDeclared, 38, 7},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectFault(processor, c);
}

TEST(ScriptLoopsTest, NoBlockOutlivesItsRun)
{
    clsScriptProcessor processor;
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<LOOP 2><IF 1><NOSUCH><ENDIF><ENDLOOP>")).status,
              ErrUnrecognizedCommand);
    ExpectFault(processor, {"<ENDLOOP>", ErrEndLoopWithoutLoop, 1, 7});
    ExpectFault(processor, {"<ENDIF>", ErrEndIfWithoutIf, 0, 7});
}
