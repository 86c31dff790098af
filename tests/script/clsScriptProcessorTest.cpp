#include "script/clsScriptProcessor.h"

#include "script/CommandTable.h"
#include "script/ScriptErrors.h"
#include "support/CoreFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>

using namespace script;

namespace {

struct ScriptRun {
    QByteArray bytes;
    int32_t status = 0;
    int32_t length = 0;
};

ScriptRun RunSimple(clsScriptProcessor& processor, const QString& script, int32_t loops = 1)
{
    ScriptRun run;
    run.bytes = processor.SimpleIn(script, nullptr, run.status, run.length, loops, 0);
    return run;
}

} // namespace

TEST(clsScriptProcessorTest, SimpleInTurnsTokensIntoBytes)
{
    const struct {
        const char* script;
        QByteArray bytes;
    } cases[] = {
        {"<65><0x41><65 2>", QByteArray::fromHex("41410041")},
        {"<300>", QByteArray::fromHex("012c")},
        {"<65 4>", QByteArray::fromHex("00000041")},
        {"<0X41 3>", QByteArray::fromHex("000041")},
        {"<4294967295>", QByteArray::fromHex("ffffffff")},
        {"<0>", QByteArray::fromHex("00")},
        {"<H 1B40>", QByteArray::fromHex("1b40")},
        {"<h ABC>", QByteArray::fromHex("0abc")},
        {"<SEQ 1b40>", QByteArray::fromHex("1b40")},
        {"<H \"1B40\">", QByteArray::fromHex("1b40")},
        {"<B 101>", QByteArray::fromHex("05")},
        {"<B 111111111>", QByteArray::fromHex("01ff")},
        {"<O 777>", QByteArray::fromHex("01ff")},
        {"<O 17>", QByteArray::fromHex("0f")},
        {"<esc>", QByteArray::fromHex("1b")},
        {"<EsC>", QByteArray::fromHex("1b")},
        {"<cr><lf>", QByteArray::fromHex("0d0a")},
        {"<CRLF>", QByteArray::fromHex("0d0a")},
        {"<nul><DEL><sp><LT><GT><tab><HT>", QByteArray::fromHex("007f203c3e0909")},
        {"AB\r\nC\tD", "ABCD"},
        {"A > B", "A > B"},
        {"Caf\u00e9", QByteArray::fromHex("436166e9")},
        {"<\"a b\">", "a b"},
        {"<''>", ""},
        {"<*>", ""},
        {"x<* a  free   comment >y", "xy"},
        {"<(65)>", QByteArray::fromHex("41")},
        {"<(65) 3>", QByteArray::fromHex("000041")},
        {"<(300 4) 2>", QByteArray::fromHex("0000012c")},
        {"<(H 1B40)>", QByteArray::fromHex("1b40")},
        {"<((65 2))>", QByteArray::fromHex("0041")},
        {"<(\"ab\") (4)>", QByteArray::fromHex("00006162")},
        {"<(ESC) 2>", QByteArray::fromHex("001b")},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, QString::fromUtf8(c.script));
        EXPECT_EQ(run.status, 0) << c.script << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(run.bytes.toHex(), c.bytes.toHex()) << c.script;
        EXPECT_EQ(run.length, c.bytes.size()) << c.script;
    }
}

// Lists longer than any buffer a handler may keep at hand, in the output and
// as an expression's value, an odd digit count among them.
TEST(clsScriptProcessorTest, LongByteListsKeepEveryByte)
{
    QByteArray hexDigits;
    while (hexDigits.size() < 1001)
        hexDigits += "0123456789abcdef";
    hexDigits.truncate(1001);
    QByteArray bits;
    for (int at = 0; bits.size() < 2051; ++at)
        bits += at % 3 == 0 ? '1' : '0';
    QByteArray fromBits;
    for (qsizetype end = bits.size(); end > 0; end -= 8) {
        const qsizetype start = std::max<qsizetype>(end - 8, 0);
        fromBits.prepend(char(bits.mid(start, end - start).toUInt(nullptr, 2)));
    }
    const QByteArray fromHex = QByteArray::fromHex("0" + hexDigits);
    const struct {
        QByteArray script;
        QByteArray bytes;
    } cases[] = {
        {"<H " + hexDigits + ">", fromHex},
        {"<(H " + hexDigits + ")>", fromHex},
        {"<B " + bits + ">", fromBits},
        {"<(B " + bits + ")>", fromBits},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, QString::fromLatin1(c.script));
        EXPECT_EQ(run.status, 0) << c.script.left(8).toStdString();
        EXPECT_EQ(run.bytes.toHex(), c.bytes.toHex()) << c.script.left(8).toStdString();
    }
}

TEST(clsScriptProcessorTest, ErrorsStopTheRunAndMarkTheTextToBlame)
{
    const struct {
        const char* script;
        int32_t status;
        int32_t location;
        int32_t length; // as LastErrorLength reads it
    } cases[] = {
        {"<65 5>", ErrAboveMaximum, 4, 1},
        {"<65 0>", ErrBelowMinimum, 4, 1},
        {"<65 0x2>", ErrWrongParameterType, 4, 3},
        {"<65 x>", ErrWrongParameterType, 4, 1},
        {"<4294967296>", ErrOverflow, 1, 10},
        {"<65 2 3>", ErrTooManyParameters, 6, 1},
        {"<H 1B 40>", ErrTooManyParameters, 6, 2},
        {"<H>", ErrNotEnoughParameters, 1, 1},
        {"<B>", ErrNotEnoughParameters, 1, 1},
        {"AB<ESC x>", ErrTooManyParameters, 7, 1},
        {"<CRLF x>", ErrTooManyParameters, 6, 1},
        {"<'a' 'b'>", ErrTooManyParameters, 6, 2},
        {"<FOO bar>", ErrUnrecognizedCommand, 1, 7},
        {"<Q>", ErrUnrecognizedCommand, 1, 1},
        {"<(65 5)>", ErrAboveMaximum, 5, 1},
        {"<(65) 0>", ErrBelowMinimum, 6, 1},
        {"<(65) 1 2>", ErrTooManyParameters, 6, 3},
        {"<(FOO)>", ErrUnrecognizedCommand, 2, 3},
        {"<(65) (H 0102030405)>", ErrOverflow, 7, 12},
        {"<(65) (H 08000001)>", ErrOverflow, 7, 10},
        {"<(65) (0)>", ErrBelowMinimum, 7, 1},
        {"<(65) \"2\">", ErrWrongParameterType, 7, 1},
        {"AB<65", ErrPreviousCommandUnterminated, 3, 1},
        {"<65\r\n>", ErrLineEndInCommand, 0, 3},
        {"<@x>", ErrVariableNotDeclared, 2, 1},
        {"<VAR x>", ErrWrongParameterType, 5, 1},
        {"<(65) @w>", ErrVariableNotDeclared, 7, 1},
        {"<LOOPPRINTERS 1 '*'>", ErrInvalidInSimpleMode, 0, 20},
        // A printer command the run's profile (none here) does not offer.
        {"<CONFIGSLIP>", ErrNotSupportedByProfile, 1, 10},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, QString::fromLatin1(c.script));
        EXPECT_EQ(run.status, c.status) << c.script << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(processor.LastError(), c.status) << c.script;
        EXPECT_EQ(processor.LastErrorLocation(), c.location) << c.script;
        EXPECT_EQ(processor.LastErrorLength(), c.length) << c.script;
        EXPECT_TRUE(run.bytes.isEmpty()) << c.script;
        EXPECT_EQ(run.length, 0) << c.script;
    }
}

TEST(clsScriptProcessorTest, NestingIsBoundedByTheDispatchDepth)
{
    clsScriptProcessor processor;
    const auto nested = [](int depth) {
        return QString(QLatin1Char('<')) + QString(depth, QLatin1Char('(')) + QStringLiteral("65") +
               QString(depth, QLatin1Char(')')) + QLatin1Char('>');
    };
    const int deepest = clsScriptProcessor::MaxDispatchDepth - 1;
    ScriptRun run = RunSimple(processor, nested(deepest));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.bytes, "A");

    run = RunSimple(processor, nested(deepest + 1));
    EXPECT_EQ(run.status, ErrCallStackTooDeep);
    EXPECT_EQ(processor.LastErrorLocation(), 1 + deepest + 1) << "the innermost command";
    EXPECT_EQ(processor.LastErrorLength(), 2);

    run = RunSimple(processor, nested(5000));
    EXPECT_EQ(run.status, ErrCallStackTooDeep);
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<65>")).bytes, "A") << "the depth is given back";
}

TEST(clsScriptProcessorTest, RunsAndPasses)
{
    clsScriptProcessor processor;
    int idleChecks = 0;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool&) { ++idleChecks; });

    ScriptRun run = RunSimple(processor, QString());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.bytes.isEmpty());
    EXPECT_EQ(idleChecks, 0) << "an empty script raises nothing";

    EXPECT_EQ(RunSimple(processor, QStringLiteral("A<66>"), 3).bytes, "ABABAB");
    EXPECT_TRUE(RunSimple(processor, QStringLiteral("A"), 0).bytes.isEmpty());
    EXPECT_EQ(RunSimple(processor, QStringLiteral("first")).bytes, "first");
    EXPECT_EQ(RunSimple(processor, QStringLiteral("second")).bytes, "second") << "only the last run's bytes";
    EXPECT_FALSE(processor.Running());
    EXPECT_EQ(processor.LoopCurrent(), 0);
    EXPECT_EQ(processor.LoopMax(), 0);

    const QByteArray long3 = QByteArray(3 * 1024 + 7, 'z');
    run = RunSimple(processor, QString::fromLatin1(long3));
    EXPECT_EQ(run.bytes, long3) << "several buffers in order";
    EXPECT_EQ(run.length, long3.size());
}

TEST(clsScriptProcessorTest, CancelFromIdleCheckStopsAtTheReadPosition)
{
    clsScriptProcessor processor;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool& cancel) { cancel = true; });
    const ScriptRun run = RunSimple(processor, QStringLiteral("AB<65>CD<66>"));
    EXPECT_EQ(run.status, ErrCanceled);
    EXPECT_EQ(processor.LastErrorLocation(), 6);
    EXPECT_TRUE(run.bytes.isEmpty());

    QObject::disconnect(&processor, &clsScriptProcessor::IdleCheck, nullptr, nullptr);
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<65>")).status, 0) << "the cancel is not kept";
}

TEST(clsScriptProcessorTest, CancelAfterTheLastCommandMarksInsideTheScript)
{
    clsScriptProcessor processor;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool& cancel) { cancel = true; });
    for (const QString& script : {QStringLiteral("AB<65>"), QStringLiteral("<65>")}) {
        EXPECT_EQ(RunSimple(processor, script).status, ErrCanceled) << script.toStdString();
        EXPECT_EQ(processor.LastErrorLocation(), script.size() - 1) << script.toStdString();
        EXPECT_EQ(processor.LastErrorLength(), 1) << script.toStdString();
    }
}

TEST(clsScriptProcessorTest, MemoryOutputIsBounded)
{
    clsScriptProcessor processor;
    const ScriptRun run = RunSimple(processor, QStringLiteral("<(65) 134217728>"));
    EXPECT_EQ(run.status, ErrMemoryAllocation);
    EXPECT_TRUE(run.bytes.isEmpty());
}

TEST(clsScriptProcessorTest, EventModesDeliverEachFlushedBlock)
{
    const struct {
        QString script;
        QList<qsizetype> blocks;
    } cases[] = {
        {QString(2500, QLatin1Char('a')), {1024, 1024, 452}},
        {QString(1023, QLatin1Char('a')) + QStringLiteral("<ESC>"), {1023, 1}},
        {QString(1000, QLatin1Char('a')) + QStringLiteral("<*>") + QString(100, QLatin1Char('b')), {1000, 100}},
        {QString(1100, QLatin1Char('a')), {1024, 76}},
        {QString(1022, QLatin1Char('a')) + QStringLiteral("<65 2>"), {1022, 2}},
        {QStringLiteral("<H ") + QString(2048, QLatin1Char('f')) + QLatin1Char('>'), {1024}},
        {QStringLiteral("a<B ") + QString(8 * 1030, QLatin1Char('1')) + QLatin1Char('>'), {1024, 7}},
    };
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QList<qsizetype> blocks;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& data, bool&) { blocks.append(data.size()); });
    for (const auto& c : cases) {
        blocks.clear();
        EXPECT_EQ(processor.ElementsIn(c.script, nullptr, clsScriptProcessor::RunOrdinary, 1, 1024), 0);
        EXPECT_EQ(blocks, c.blocks) << c.script.left(20).toStdString();
    }

    blocks.clear();
    const QString tooLong = QStringLiteral("<H ") + QString(2050, QLatin1Char('f')) + QLatin1Char('>');
    EXPECT_EQ(processor.ElementsIn(tooLong, nullptr, clsScriptProcessor::RunOrdinary, 1, 1024),
              ErrOutputBufferTooSmall);
    EXPECT_EQ(processor.LastErrorLocation(), 0);
    EXPECT_EQ(processor.LastErrorLength(), tooLong.size());

    QStringList texts;
    processor.setOutputOption(clsScriptProcessor::OutputEventText);
    QObject::connect(&processor, &clsScriptProcessor::DataOutStr, [&](const QString& data, bool& cancel) {
        texts.append(data);
        cancel = true;
    });
    EXPECT_EQ(processor.ElementsIn(QStringLiteral("Caf\u00e9<65>"), nullptr, 1, 1, -1), ErrCanceled);
    EXPECT_EQ(texts, QStringList{QStringLiteral("Caf\u00e9A")});
}

TEST(clsScriptProcessorTest, PropertiesRefuseChangesWhileRunning)
{
    clsScriptProcessor processor;
    processor.setBufferSize(1);
    EXPECT_EQ(processor.BufferSize(), 4) << "a number always fits";
    EXPECT_THROW(processor.setOutputOption(5), std::exception);

    int refusals = 0;
    int idleChecks = 0;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool&) {
        ++idleChecks;
        EXPECT_TRUE(processor.Running());
        try {
            processor.setBufferSize(64);
        } catch (const std::exception&) {
            ++refusals;
        }
        try {
            processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
        } catch (const std::exception&) {
            ++refusals;
        }
    });
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<65>")).bytes, "A");
    EXPECT_GE(idleChecks, 1);
    EXPECT_EQ(refusals, 2 * idleChecks);
    EXPECT_EQ(processor.OutputOption(), clsScriptProcessor::OutputPort) << "SimpleIn puts the mode back";
}

TEST(clsScriptProcessorTest, ARunStartedFromAnEventOfARunIsRefused)
{
    clsScriptProcessor processor;
    QTemporaryDir folder;
    QList<int32_t> inner;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool&) {
        inner.append(RunSimple(processor, QStringLiteral("<66>")).status);
        int32_t size = 0;
        int32_t loops = 1;
        inner.append(
            processor.SimpleInToFile(QStringLiteral("x"), nullptr, folder.filePath(QStringLiteral("f")), size, loops));
        inner.append(processor.ElementsIn(QStringLiteral("x"), nullptr, 1, 1, -1));
    });
    const ScriptRun run = RunSimple(processor, QStringLiteral("AB<65>CD"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.bytes, "ABACD") << "the outer run is undisturbed";
    ASSERT_FALSE(inner.isEmpty());
    EXPECT_EQ(inner, QList<int32_t>(inner.size(), ErrNotReady));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("f"))));
}

class clsScriptProcessorLookupTest : public CoreFixture {};

TEST_F(clsScriptProcessorLookupTest, CommandIdsComeFromTheHandlers)
{
    clsScriptProcessor processor;
    for (const Keyword& keyword : Keywords()) {
        const QString name = QString::fromLatin1(keyword.name.data(), qsizetype(keyword.name.size()));
        EXPECT_EQ(processor.GetCIDfromCMDString(name), keyword.commandId) << keyword.name;
        EXPECT_EQ(processor.GetCIDfromCMDString(name.toLower()), keyword.commandId) << keyword.name;
    }
    const struct {
        const char* name;
        int32_t commandId;
    } cases[] = {
        {"msgbox", 1308}, {"CRLF", 0},    {"NOT", 1362},   {"h", 1344},  {"SEQ", 1323},
        {"65", 1336},     {"0x41", 1336}, {"\"a\"", 1338}, {"@v", 1337}, {"(x", 1339},
        {"[x", 1425},     {"VAR", 1448},  {"bogus", 0},    {"", 1341},   {"*", 1341},
    };
    for (const auto& c : cases)
        EXPECT_EQ(processor.GetCIDfromCMDString(QString::fromLatin1(c.name)), c.commandId) << c.name;
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<esc>")).bytes, "\x1b") << "a lookup runs nothing";
}

TEST_F(clsScriptProcessorLookupTest, LookupIsRefusedWhileRunning)
{
    clsScriptProcessor processor;
    QList<int32_t> during;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck,
                     [&](bool&) { during.append(processor.GetCIDfromCMDString(QStringLiteral("MSGBOX"))); });
    EXPECT_EQ(RunSimple(processor, QStringLiteral("<65>")).bytes, "A");
    ASSERT_FALSE(during.isEmpty());
    EXPECT_EQ(during, QList<int32_t>(during.size(), 0));
    ASSERT_EQ(shownRecords.size(), during.size());
    EXPECT_TRUE(shownRecords.front().contains(QStringLiteral("Cannot get CID while script is running.")))
        << shownRecords.front().toStdString();
    EXPECT_EQ(processor.GetCIDfromCMDString(QStringLiteral("MSGBOX")), 1308);
}
