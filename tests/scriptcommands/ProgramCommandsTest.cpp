// Scripts start programs and end them, and call functions of libraries: a
// library of the tests' own, and the C library.

#include "../script/SimpleRun.h"
#include "platform/SystemErrors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace script;

namespace {

const QString kTarget = QStringLiteral(QV_CALL_TARGET);

uint32_t Unsigned(const QByteArray& bytes)
{
    uint32_t value = 0;
    for (const char byte : bytes)
        value = (value << 8) | uint8_t(byte);
    return value;
}

bool Exists(uint32_t processId) { return ::kill(pid_t(processId), 0) == 0 || errno != ESRCH; }

// Runs the script and gives the number it delivered.
uint32_t NumberFrom(clsScriptProcessor& processor, const QString& script)
{
    const ScriptRun run = RunSimple(processor, script);
    EXPECT_EQ(run.status, 0) << script.toStdString() << " " << ErrorString(run.status).toStdString();
    return Unsigned(run.bytes);
}

// PROCESSCLOSE of the process with the further parameters, nested.
QString CloseScript(uint32_t processId, const char* rest = "")
{
    return QStringLiteral("<(PROCESSCLOSE %1%2)>").arg(processId).arg(QLatin1String(rest));
}

} // namespace

TEST(ProgramCommandsTest, AProgramOutlivesItsScriptUntilItIsClosed)
{
    clsScriptProcessor processor;
    const uint32_t child = NumberFrom(processor, QStringLiteral("<(PROCESSEXECUTE \"sleep 30\")>"));
    ASSERT_NE(child, 0u);
    EXPECT_TRUE(Exists(child)) << "the run has ended, the program runs on";

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(NumberFrom(processor, CloseScript(child)), 255u);
    EXPECT_LT(timer.elapsed(), 5000) << "it ended on the polite request, long before the time-out";
    EXPECT_FALSE(Exists(child)) << "and it has been reaped";
    EXPECT_EQ(NumberFrom(processor, CloseScript(child, " 0")), 255u) << "an ended program is closed at once";
}

TEST(ProgramCommandsTest, AProgramThatIgnoresThePoliteRequestEndsOnlyByForce)
{
    QTemporaryDir folder;
    const QString ready = folder.filePath(QStringLiteral("ready"));
    const QString program = folder.filePath(QStringLiteral("stubborn"));
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ntrap '' TERM\n: > \"$1\"\nexec sleep 30\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    clsScriptProcessor processor;
    const uint32_t child = NumberFrom(processor, QStringLiteral("<(PROCESSEXECUTE \"%1 %2\")>").arg(program, ready));
    ASSERT_NE(child, 0u);
    for (int i = 0; i < 500 && !QFile::exists(ready); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(ready)) << "the program did not start";

    EXPECT_EQ(NumberFrom(processor, CloseScript(child, " 200")), 0u);
    EXPECT_TRUE(Exists(child));
    EXPECT_EQ(NumberFrom(processor, CloseScript(child, " 200 1")), 255u);
    EXPECT_FALSE(Exists(child));
}

TEST(ProgramCommandsTest, WhatCannotBeStartedOrIsNotOursIsLeftAlone)
{
    clsScriptProcessor processor;
    const ScriptRun missing = RunSimple(processor, QStringLiteral("<(PROCESSEXECUTE \"/no/such/program\")>"
                                                                  "<(PROCESSEXECUTE \"\")><PROCESSEXECUTE \"true\">"));
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.bytes.toHex(), "0000") << "a failed start delivers 0 and no error; stand-alone, nothing";
    EXPECT_EQ(NumberFrom(processor, CloseScript(1, " 0 1")), 0u) << "a process not started here is never signalled";
    const ScriptRun range = RunSimple(processor, QStringLiteral("<PROCESSCLOSE 1 65536>"));
    EXPECT_EQ(range.status, ErrAboveMaximum);
}

TEST(ProgramCommandsTest, LibraryFunctionsReturnTheirValue)
{
    clsScriptProcessor processor;
    const QString load = QStringLiteral("<DECLARE @l><SET @l (LIBLOAD \"%1\")>").arg(kTarget);
    const struct {
        const char* call;
        const char* hex;
    } cases[] = {
        {"<LIBCALL @l \"qv_none\">", "2a"},
        {"<LIBCALL @l \"qv_add\" 2 3>", "05"},
        {"<LIBCALL @l \"qv_order\" 1 2 3>", "7b"},
        {"<LIBCALL @l \"qv_minus_one\">", "ffffffff"},
        {"<LIBCALL @l \"qv_add\" 2147483647 1>", "80000000"},
        {"<LIBCALL @l \"qv_weigh29\" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1>", "01b3"},
        {"<DECLARE @c><SET @c (LIBLOAD \"libc.so.6\" 1)><LIBCALL @c \"abs\" 7>", "07"},
        // A variable's VARADDR hands the function the variable's text, which it may change.
        {"<DECLARE @s \"Mixed 9\"><LIBCALL @l \"qv_upper\" (VARADDR @s)><@s>", "07"
                                                                               "4d495845442039"},
    };
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, load + QLatin1String(c.call));
        EXPECT_EQ(run.status, 0) << c.call << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(run.bytes.toHex(), QByteArray(c.hex)) << c.call;
    }
}

TEST(ProgramCommandsTest, LibraryFaultsAreScriptErrors)
{
    clsScriptProcessor processor;
    const QString load = QStringLiteral("<DECLARE @l><SET @l (LIBLOAD \"%1\")>").arg(kTarget);
    const struct {
        const char* script;
        int32_t status;
        int32_t windowsError;
    } cases[] = {
        {"<LIBLOAD \"libquorvel-none.so\">", ErrWindows, platform::ERROR_MOD_NOT_FOUND},
        {"<LIBLOAD \"libc.so.6\" 2>", ErrAboveMaximum, 0},
        {"<LIBCALL @l \"qv_missing\">", ErrMalformedParameter, 0},
        {"<LIBCALL @l \"qv_add\" 1 4294967295>", ErrAboveMaximum, 0},
        {"<LIBCALL @l \"qv_weigh29\" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1>",
         ErrTooManyParameters, 0},
        {"<LIBCALL 77 \"qv_none\">", ErrInvalidHandle, 0},
        {"<LIBFREE @l><LIBCALL @l \"qv_none\">", ErrInvalidHandle, 0},
        {"<LIBFREE @l><LIBFREE @l>", ErrInvalidHandle, 0},
        {"<(LIBFREE @l)>", ErrNotExpressionComponent, 0},
    };
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, load + QLatin1String(c.script));
        EXPECT_EQ(run.status, c.status) << c.script << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(processor.LastWindowsError(), c.windowsError) << c.script;
    }
}

TEST(ProgramCommandsTest, LibrariesLeftLoadedAreFreedAtTheEndOfAPass)
{
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QByteArray sent;
    QStringList warnings;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& block, bool&) { sent += block; });
    QObject::connect(&processor, &clsScriptProcessor::WindowData,
                     [&](const QString& text, int32_t) { warnings.append(text); });
    const QString script = QStringLiteral("<LIBLOAD \"%1\"><LIBLOAD \"%1\"><LIBLOAD \"libc.so.6\">").arg(kTarget);
    ASSERT_EQ(processor.ElementsIn(script, nullptr, clsScriptProcessor::RunOrdinary, 2, 64), 0);
    EXPECT_EQ(sent.toHex(), "010102"
                            "030304")
        << "a second load keeps the first handle; no handle is given twice";
    EXPECT_EQ(warnings, QStringList(2, QStringLiteral("Warning: 2 library handles were left open at script "
                                                      "termination. They have been closed.\r\n")));
}
