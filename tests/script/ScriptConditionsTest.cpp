#include "SimpleRun.h"

#include <gtest/gtest.h>

using namespace script;

TEST(ScriptConditionsTest, BranchesRunByTheirConditions)
{
    const OutputCase cases[] = {
        {"<DECLARE @a 1><DECLARE @b 0><IF @a>A<ELSEIF @b>B<ELSE>C<ENDIF>D", "AD"},
        {"<DECLARE @a 0><DECLARE @b 1><IF @a>A<ELSEIF @b>B<ELSE>C<ENDIF>D", "BD"},
        {"<DECLARE @a 0><DECLARE @b 0><IF @a>A<ELSEIF @b>B<ELSE>C<ENDIF>D", "CD"},
        {"<IF \"0\">T<ELSE>F<ENDIF>", "T"},
        {"<IF 0>T<ELSE>F<ENDIF>", "F"},
        {"<IF 0x0000>T<ELSE>F<ENDIF>", "F"},
        {"<IF \"\">T<ELSE>F<ENDIF>", "F"},
        {"<DECLARE @v 0x000001><IF @v>T<ELSE>F<ENDIF>", "T"},
        {"<IF [2 > 1]>T<ENDIF>", "T"},
        {"<IF 1>A<ENDIF>", "A"},
        {"<IF 1>A<ENDIF>B", "AB"},
        {"<IF 1>A<ENDIF>BCDEF", "ABCDEF"},
        {"<IF 0>A<ENDIF>B", "B"},
        {"<IF 0>A<IF 1>B<ELSE>C<ENDIF>D<ELSE>E<ENDIF>", "E"},
        {"<IF 1>A<IF 0>B<ELSE>C<ENDIF>D<ELSE>E<ENDIF>", "ACD"},
        {"<IF 0>A<ELSE>B<ELSE>C<ENDIF>", "B"},
        {"<IF 0>A<ELSEIF 0>B<ELSEIF 1>C<ELSE>D<ENDIF>", "C"},
        {"<IF 0>A<ELSEIF 0>B<ENDIF>E", "E"},
        {"<if 0>A<Else>B<endif>", "B"},
        // The ENDIF in the raw text does not close the block.
        {"<IF 0><RAW><ENDIF><ENDRAW>A<ENDIF>B", "B"},
        {"<IF 0><* ENDIF>A<ENDIF>B", "B"},
        {"<DECLARE @i><LOOP @i 1 3><IF [@i = "
         "2]><NEXTLOOP><ENDIF><LOOPVALUE><ENDLOOP>",
         "13"},
        {"<LOOP 3><IF 1><LOOPVALUE><EXITLOOP><ENDIF><ENDLOOP>.", "1."},
        // Inner blocks whose ends the outer block's search found.
        {"<IF 1><IF 0>A<ELSEIF 1>B<ELSE>C<ENDIF><ENDIF>", "B"},
        {"<DECLARE @i><LOOP @i 1 3><IF [@i = 1]>a<ELSEIF [@i = 2]>b<ELSE>c<ENDIF><ENDLOOP>", "abc"},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectOutput(processor, c);
}

TEST(ScriptConditionsTest, FaultsAreReportedWhereTheyStand)
{
    const FaultCase cases[] = {
        {"<IF 1>A", ErrIfWithoutEndIf, 0, 6},
        // The block end is looked for before the condition is read.
        {"<IF @nosuch>A", ErrIfWithoutEndIf, 0, 12},
        {"<IF 1><IF 1><ENDIF>", ErrIfWithoutEndIf, 0, 6},
        {"<ELSE>", ErrElseWithoutIf, 0, 6},
        {"<ELSEIF 1>", ErrElseWithoutIf, 0, 10},
        {"<ENDIF>", ErrEndIfWithoutIf, 0, 7},
        {"<IF 1><LOOP 1><ENDIF><ENDLOOP>", ErrOperationStackOutOfSync, 14, 7},
        {"<LOOP 1><IF 1><ENDLOOP><ENDIF>", ErrOperationStackOutOfSync, 15, 7},
        {"<[1] (IF 1)>", ErrNotExpressionComponent, 5, 6},
        {"<IF>A<ENDIF>", ErrNotEnoughParameters, 1, 2},
        {"<IF 1 2>A<ENDIF>", ErrTooManyParameters, 6, 1},
        {"<IF 1>A<ELSE 1><ENDIF>", ErrTooManyParameters, 13, 1},
        {"<IF X>A<ENDIF>", ErrWrongParameterType, 4, 1},
        {"<IF 0>A<ELSEIF @nosuch>B<ENDIF>", ErrVariableNotDeclared, 16, 6},
        {"<IF 1><RAW>A<ENDIF>", ErrEndNotFound, 7, 3},
        {"<IF 1><X 1<ENDIF>", ErrPreviousCommandUnterminated, 6, 1},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectFault(processor, c);
}

TEST(ScriptConditionsTest, DeepNestingNeedsNoDeepCalls)
{
    // Far deeper than the dispatcher's call bound: blocks keep their state on the
    // control stack.
    const int depth = 400;
    QString script;
    for (int i = 0; i < depth; ++i)
        script += QStringLiteral("<IF 1><LOOP 1>");
    script += u'x';
    for (int i = 0; i < depth; ++i)
        script += QStringLiteral("<ENDLOOP><ENDIF>");
    clsScriptProcessor processor;
    const ScriptRun run = RunSimple(processor, script);
    EXPECT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, QByteArray("x"));
}

// Each block's end is searched once: a search from every opener would take
// minutes at this depth.
TEST(ScriptConditionsTest, DeeplyNestedBlocksRun)
{
    constexpr int kDepth = 100000;
    const struct {
        QString open;
        QString close;
    } blocks[] = {
        {QStringLiteral("<IF 1>"), QStringLiteral("<ELSE>y<ENDIF>")},
        {QStringLiteral("<IF 0>y<ELSE>"), QStringLiteral("<ENDIF>")},
        {QStringLiteral("<LOOP 1>"), QStringLiteral("<ENDLOOP>")},
    };
    clsScriptProcessor processor;
    for (const auto& block : blocks) {
        const ScriptRun run = RunSimple(processor, block.open.repeated(kDepth) + u'x' + block.close.repeated(kDepth));
        EXPECT_EQ(run.status, 0) << block.open.toStdString();
        EXPECT_EQ(run.bytes, QByteArray("x")) << block.open.toStdString();
    }
}
