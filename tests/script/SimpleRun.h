#pragma once
// Runs a script through SimpleIn and checks its output, or a fault's code and marked text.

#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <gtest/gtest.h>

#include <QString>

struct ScriptRun {
    QByteArray bytes;
    int32_t status = 0;
};

inline ScriptRun RunSimple(clsScriptProcessor& processor, const QString& script)
{
    ScriptRun run;
    int32_t length = 0;
    int32_t loops = 1;
    run.bytes = processor.SimpleIn(script, nullptr, run.status, length, loops, 0);
    return run;
}

struct FaultCase {
    const char* script;
    int32_t status;
    int32_t location;
    int32_t length;
};

inline void ExpectFault(clsScriptProcessor& processor, const FaultCase& c)
{
    const ScriptRun run = RunSimple(processor, QString::fromLatin1(c.script));
    EXPECT_EQ(run.status, c.status) << c.script << " " << script::ErrorString(run.status).toStdString();
    EXPECT_EQ(processor.LastErrorLocation(), c.location) << c.script;
    EXPECT_EQ(processor.LastErrorLength(), c.length) << c.script;
}

struct OutputCase {
    const char* script;
    const char* output;
};

inline void ExpectOutput(clsScriptProcessor& processor, const OutputCase& c)
{
    const ScriptRun run = RunSimple(processor, QString::fromLatin1(c.script));
    EXPECT_EQ(run.status, 0) << c.script << " " << script::ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, QByteArray(c.output)) << c.script;
}
