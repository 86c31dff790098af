#include "SimpleRun.h"

#include "support/ConnectionFixture.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

using namespace script;

TEST(ScriptJumpsTest, LabelsAndJumps)
{
    const OutputCase cases[] = {
        {"<DECLARE @n 0>a<LABEL @top>b<SET @n [@n + 1]><IF [@n < 3]><GOTO @top><ENDIF>.", "abbb."},
        {"<GOTO 17>skipped|x", "x"},
        {"<GOTO scriptpos 27>skipped|x", "x"},
        // SCAN defines the labels further down, so that GOTO can jump forward.
        {"<SCAN><GOTO @end>skipped<LABEL @end>x", "x"},
        {"<SCAN>a<SCAN>b", "ab"},
        {"<SCAN><GOTO @end><RAW><LABEL @end>r<ENDRAW><LABEL @end>x", "x"},
        {"<SCAN><STRING 2 0x41>", "AA"},
        // Inside a function the label belongs to the function's text.
        {"<FUNCTION f><DECLARE @i 0><LABEL @again><SET @i [@i + 1]><[@i + 48]><IF [@i < 3]><GOTO @again><ENDIF>"
         "<ENDFUNCTION><CALL @f>",
         "123"},
        {"a<STOP>b", ""},
        {"<ASSERT><ASSERT 1 2 3><ASSERT [@none]>ok", "ok"},
        {"<TIMER PAUSE>ok", "ok"},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, QString::fromLatin1(c.script));
        const int32_t expected = QByteArray(c.script).contains("<STOP>") ? ErrCanceled : 0;
        EXPECT_EQ(run.status, expected) << c.script << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(run.bytes, expected == 0 ? QByteArray(c.output) : QByteArray()) << c.script;
    }
}

TEST(ScriptJumpsTest, FaultsMarkWhereTheyStand)
{
    const FaultCase cases[] = {
        {"<GOTO @top>", ErrVariableNotDeclared, 7, 3},
        {"<GOTO 11>", ErrAboveMaximum, 6, 2},
        {"<GOTO @v 10>", ErrWrongParameterType, 7, 1},
        {"<GOTO ELSEWHERE 0>", ErrWrongParameterType, 6, 9},
        {"<LABEL top>", ErrWrongParameterType, 7, 3},
        {"<LABEL @.1>", ErrReservedVariableName, 8, 2},
        {"<DECLARE @r (GOTO 0)>", ErrNotExpressionComponent, 12, 8},
        {"<SCAN>ok<LABEL @a><BOGUS>", ErrUnrecognizedCommand, 19, 5},
        {"<SCAN><RAW>", ErrEndNotFound, 7, 3},
        {"<TIMER GET 5>", ErrAboveMaximum, 11, 1},
        {"<REQUIRES FAST>", ErrUnrecognizedCommand, 10, 4},
        {"<REQUIRES 1 2>", ErrTooManyParameters, 12, 1},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases)
        ExpectFault(processor, c);
}

TEST(ScriptJumpsTest, TheStopwatchMeasuresInTheGivenUnit)
{
    clsScriptProcessor processor;
    int64_t now = 0;
    processor.setPerformanceCounter([&] { return now; });
    const auto get = [&](const char* command) {
        const QByteArray bytes = RunSimple(processor, QString::fromLatin1(command)).bytes;
        uint32_t value = 0;
        for (char b : bytes)
            value = value << 8 | uint8_t(b);
        return value;
    };
    now = 1'000'000'000;
    RunSimple(processor, QStringLiteral("<TIMER START>"));
    now += 2'500'000'000;
    EXPECT_EQ(get("<TIMER GET 2>"), 2u);
    EXPECT_EQ(get("<TIMER GET>"), 2500u);
    EXPECT_EQ(get("<TIMER GET 0>"), 2500000u);
    RunSimple(processor, QStringLiteral("<TIMER STOP>"));
    now += 7200'000'000'000;
    EXPECT_EQ(get("<TIMER GET 1>"), 2500u) << "a stopped watch keeps its time";
    RunSimple(processor, QStringLiteral("<TIMER START>"));
    now += 7200'000'000'000;
    EXPECT_EQ(get("<TIMER GET 3>"), 120u);
    EXPECT_EQ(get("<TIMER GET 4>"), 2u);
    EXPECT_EQ(get("<TIMER GET 0>"), 2147483647u) << "capped";
}

class ScriptRequiresTest : public ConnectionFixture {};

TEST_F(ScriptRequiresTest, AnUnmetRequirementEndsTheRunAsCancelled)
{
    clsScriptProcessor processor;
    answers = {platform::vbOK, platform::vbOK};
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<REQUIRES serial>x")).status, ErrCanceled);
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<REQUIRES 99 0 0>x")).status, ErrCanceled);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, "Execution of this script requires that you have a serial port selected. "
                             "Please check your port selection and re-execute the script.");
    EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(asked[1].text, "Execution of this script requires that you have Quorvel version 99.0.0 or higher. "
                             "Please contact Norvale Technologies to see if an update is available.");

    UsePort(clsCommuncation::kEmulationMode, true);
    processor.setCommuncationsObject(connection.get());
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<REQUIRES 1 0 0><REQUIRES BiDi>x")).status, 0);
    EXPECT_EQ(asked.size(), 2);
}
