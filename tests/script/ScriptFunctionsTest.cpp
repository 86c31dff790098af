#include "SimpleRun.h"

#include "support/CoreFixture.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

struct HexCase {
    const char* script;
    const char* hex;
};

void ExpectHex(clsScriptProcessor& processor, const HexCase& c)
{
    const ScriptRun run = RunSimple(processor, QString::fromLatin1(c.script));
    EXPECT_EQ(run.status, 0) << c.script << " " << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes.toHex(), QByteArray(c.hex)) << c.script;
}

} // namespace

TEST(ScriptFunctionsTest, CallsRunTheBodyWithTheirArguments)
{
    const OutputCase cases[] = {
        {"<FUNCTION f>AB<ENDFUNCTION><CALL @f><CALL @f>", "ABAB"},
        {"<FUNCTION f><RETURN @.2><ENDFUNCTION><DECLARE @r (CALL @f 0x31 0x32)><@r>", "2"},
        // An @variable argument is an alias: the function writes the caller's variable.
        {"<FUNCTION f><SET @.2 \"changed\"><ENDFUNCTION><DECLARE @x \"X\"><CALL @f 5 @x><@x>", "changed"},
        {"<CALL \"AB\">", "AB"},
        // A body of a single byte runs like any other.
        {"<FUNCTION f>Z<ENDFUNCTION><CALL @f>", "Z"},
        {"<FUNCTION f><ENDFUNCTION><CALL @f>.", "."},
        {"<FUNCTION f>1<ENDFUNCTION><FUNCTION f>2<ENDFUNCTION><CALL @f>", "2"},
        {"<FUNCTION f>lower<endfunction><CALL @f>", "lower"},
        // Nested calls, each with its own parameters.
        {"<FUNCTION g><@.1><@.1><ENDFUNCTION><FUNCTION f><CALL @g @.1>-<ENDFUNCTION><CALL @f \"a\"><CALL @f \"b\">",
         "aa-bb-"},
        {"<FUNCTION f><IF [@.1 > 0]><[@.1 + 48]><CALL @f [@.1 - 1]><ENDIF><ENDFUNCTION><CALL @f 3>", "321"},
        // A function's open IF ends with it; the caller's blocks are untouched.
        {"<FUNCTION f><IF 1>in<RETURN><ENDIF><ENDFUNCTION><IF 1><CALL @f>out<ENDIF>", "inout"},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectOutput(processor, c);
}

TEST(ScriptFunctionsTest, ValuesAndScopesOfACall)
{
    const HexCase cases[] = {
        {"<FUNCTION f><@.ParmCount><@.1><ENDFUNCTION><DECLARE @x \"X\"><CALL @f 5 @x>", "0205"},
        {"<FUNCTION f><RETURN @.2><ENDFUNCTION><(CALL @f 1 2)><3>", "0203"},
        // Text of a body without RETURN goes to the output; its value is empty.
        {"<FUNCTION f>t<ENDFUNCTION><DECLARE @r (CALL @f)><@r><ISDECLARED @r>", "74ff"},
        // The caller's locals are not seen; globals are.
        {"<DECLARE @g \"G\"><FUNCTION f><@g><ISDECLARED @.9><ENDFUNCTION><CALL @f>", "4700"},
        {"<FUNCTION f><@.ParmCount><ENDFUNCTION><CALL @f>", "00"},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectHex(processor, c);
}

TEST(ScriptFunctionsTest, ReturnAtTheTopEndsTheRunWithItsValue)
{
    clsScriptProcessor processor;
    QByteArray data("untouched");
    EXPECT_EQ(processor.GetReturnData(data), 0);
    const ScriptRun run = RunSimple(processor, QStringLiteral("a<RETURN 7>b"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.bytes, "a");
    EXPECT_EQ(processor.GetReturnData(data), 1);
    EXPECT_EQ(data, QByteArray("\x07"));
}

TEST(ScriptFunctionsTest, FaultsMarkTheirCommand)
{
    const FaultCase cases[] = {
        {"<CALL f>", ErrWrongParameterType, 6, 1},
        {"<CALL @g>", ErrVariableNotDeclared, 7, 1},
        {"<FUNCTION f><CALL @f @nosuch><ENDFUNCTION><CALL @f>", ErrVariableNotDeclared, 42, 8},
        {"<FUNCTION f>", ErrEndNotFound, 1, 8},
        {"<ENDFUNCTION>", ErrEndWithoutStarter, 0, 13},
        {"<FUNCTION .x><ENDFUNCTION>", ErrReservedVariableName, 10, 2},
        {"<DECLARE @r (RETURN 1)>", ErrNotExpressionComponent, 12, 10},
        {"<DECLARE @r (FUNCTION f)>", ErrNotExpressionComponent, 12, 12},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectFault(processor, c);
}

TEST(ScriptFunctionsTest, AnErrorInAFunctionIsShownAtTheCallWithItsCallStack)
{
    clsScriptProcessor processor;
    const char* script = "<FUNCTION c>xx<BOGUS><ENDFUNCTION>"  // c's body starts at 12
                         "<FUNCTION b>-<CALL @c><ENDFUNCTION>" // b's body: "-<CALL @c>"
                         "<FUNCTION a>+<CALL @b><ENDFUNCTION>" // a's body: "+<CALL @b>"
                         "<CALL @a>";
    const ScriptRun run = RunSimple(processor, QString::fromLatin1(script));
    EXPECT_EQ(run.status, ErrUnrecognizedCommand);
    EXPECT_TRUE(processor.LastErrorWasInFunction());
    const int32_t callA = int32_t(QByteArray(script).lastIndexOf("<CALL @a>"));
    EXPECT_EQ(processor.LastErrorLocation(), callA);
    EXPECT_EQ(processor.LastErrorLength(), 8);
    EXPECT_EQ(processor.FunctionSourceText(), "xx<BOGUS>");
    EXPECT_EQ(processor.LastErrorFunctionLocation(), 12 + 3);
    EXPECT_EQ(processor.LastErrorFunctionLength(), 5);
    EXPECT_EQ(processor.CallStackText(), QStringLiteral("Call Stack:\r\n"
                                                        "Call to c@ at 1:\r\n"
                                                        "-<CALL @c>\r\n"
                                                        "From b@ at 1:\r\n"
                                                        "+<CALL @b>\r\n"
                                                        "From a@ at %1 (highlighted in edit window)\r\n")
                                             .arg(callA));
    // The next run starts with a clean record.
    EXPECT_EQ(RunSimple(processor, QStringLiteral("x")).status, 0);
    EXPECT_FALSE(processor.LastErrorWasInFunction());
    EXPECT_EQ(processor.CallStackText(), "Call Stack:\r\n");
}

TEST(ScriptFunctionsTest, EndlessRecursionEndsAtTheDispatchLimit)
{
    clsScriptProcessor processor;
    const ScriptRun run = RunSimple(processor, QStringLiteral("<FUNCTION f><CALL @f><ENDFUNCTION><CALL @f>"));
    EXPECT_EQ(run.status, ErrCallStackTooDeep);
    const QString stack = processor.CallStackText();
    EXPECT_EQ(stack.count(QStringLiteral("Call to f@")), 1);
    EXPECT_EQ(stack.count(QStringLiteral("From f@")), clsScriptProcessor::MaxDispatchDepth - 1);
    EXPECT_TRUE(stack.endsWith(QStringLiteral(" (highlighted in edit window)\r\n")));
}

class ScriptErrorMessageTest : public CoreFixture {};

TEST_F(ScriptErrorMessageTest, TheBoxNamesTheErrorAndOffersToRevealItsPlace)
{
    clsScriptProcessor processor;
    RunSimple(processor, QStringLiteral("ab<BOGUS>"));
    bool reveal = true;
    answers = {platform::vbOK};
    EXPECT_EQ(processor.ShowErrorMessage(reveal), 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "Unrecognized command error at 3.");
    EXPECT_EQ(asked[0].title, "Quorvel Script Runtime Error");

    RunSimple(processor, QStringLiteral("<FUNCTION f>x<BOGUS><ENDFUNCTION>..<CALL @f>"));
    answers = {platform::vbYes};
    EXPECT_EQ(processor.ShowErrorMessage(reveal), 1);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].buttons, platform::MsgButtons::ScriptError);
    EXPECT_EQ(asked[1].text, "Within function call located at 35:\r\nUnrecognized command error at offset 2 "
                             "(physical location 14).");
    EXPECT_EQ(asked[1].script.scriptText, "x<BOGUS>");
    EXPECT_EQ(asked[1].script.selStart, 2);
    EXPECT_EQ(asked[1].script.selLength, 5);
    EXPECT_TRUE(asked[1].script.revealOption);
    EXPECT_TRUE(asked[1].script.callStack.startsWith(QStringLiteral("Call Stack:\r\nCall to f@ at 35:")));
}

// The standard box names the innermost command whose dispatch failed, not an
// outer one that only passed the error on; errors the tokenizer finds have no
// command to name.
TEST_F(ScriptErrorMessageTest, TheBoxNamesTheCommandThatFailed)
{
    const QString longCommand = QStringLiteral("<BOGUS %1>").arg(QString(100, u'x'));
    const struct {
        QString script;
        QString command;
    } cases[] = {
        {QStringLiteral("ab<BOGUS 1 2>"), QStringLiteral("<BOGUS 1 2>")},
        {QStringLiteral("<DECLARE @x (BOGUS 1)>"), QStringLiteral("(BOGUS 1)")},
        {QStringLiteral("<SET @nosuch 1>"), QStringLiteral("<SET @nosuch 1>")},
        {longCommand, longCommand.left(77) + QStringLiteral("...")},
        {QStringLiteral("ab<BOGUS"), QString()},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        asked.clear();
        EXPECT_NE(RunSimple(processor, c.script).status, 0) << c.script.toStdString();
        bool reveal = false;
        answers = {platform::vbOK};
        processor.ShowErrorMessage(reveal);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].detail,
                  c.command.isEmpty() ? QString() : QStringLiteral("The command that failed: ") + c.command)
            << c.script.toStdString();
    }
}
