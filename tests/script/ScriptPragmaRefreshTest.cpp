#include "FakeEditScriptForm.h"

#include "accessory/clsPragmaData.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

struct RefreshResult {
    int32_t status;
    QList<int32_t> announced;
};

RefreshResult Refresh(clsScriptProcessor& processor, clsPragmaData& pragma, const QString& script)
{
    FakeEditScriptForm form;
    form.pragma = &pragma;
    form.text = script;
    RefreshResult result{};
    const auto listening = QObject::connect(&pragma, &clsPragmaData::DataChange,
                                            [&](int32_t key, QVariant&) { result.announced.append(key); });
    result.status = processor.FormIn(form, nullptr, clsScriptProcessor::RunPragmaRefresh, false);
    QObject::disconnect(listening);
    return result;
}

} // namespace

TEST(ScriptPragmaRefreshTest, BlocksFillTheirKeysAndNothingElseRuns)
{
    struct Case {
        const char* script;
        int32_t key;
        QByteArray value;
    };
    const Case cases[] = {
        {"<PRAGMA NAME>Feed<ENDPRAGMA>", clsPragmaData::Name, "Feed"},
        {"<pragma name>a<LT>b<GT>c<endpragma>", clsPragmaData::Name, "a<b>c"},
        {"<PRAGMA ORDER><1><0><ENDPRAGMA>", clsPragmaData::Order, QByteArray("\x01\x00", 2)},
        {"<PRAGMA SILENT>\r\n<1>\r\n<ENDPRAGMA>", clsPragmaData::Silent, "\x01"},
        {"<PRAGMA>x<ENDPRAGMA>", clsPragmaData::None, "x"},
        {"<PRAGMA WHATEVER>y<ENDPRAGMA>", clsPragmaData::None, "y"},
        // Commands outside the blocks are only looked up, never run.
        {"<ESC><MSGBOX \"no\"><PRAGMA OPTION><7><ENDPRAGMA>z", clsPragmaData::Option, "\x07"},
        // An unfinished block ends with the script.
        {"<PRAGMA NAME>open", clsPragmaData::Name, "open"},
    };
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QByteArray sent;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& block, bool&) { sent += block; });
    for (const Case& c : cases) {
        clsPragmaData pragma;
        const RefreshResult result = Refresh(processor, pragma, QString::fromLatin1(c.script));
        EXPECT_EQ(result.status, 0) << c.script;
        EXPECT_EQ(pragma.GetPragmaData(c.key), c.value) << c.script;
    }
    EXPECT_TRUE(sent.isEmpty()) << "a refresh sends nothing anywhere";
    EXPECT_EQ(processor.OutputOption(), clsScriptProcessor::OutputEventBytes);
}

TEST(ScriptPragmaRefreshTest, TheOwnerHearsEachChangedKeyOnceAfterTheRun)
{
    clsScriptProcessor processor;
    clsPragmaData pragma;
    pragma.SetPragmaData(clsPragmaData::Option, "old");
    const RefreshResult result = Refresh(processor, pragma,
                                         QStringLiteral("<PRAGMA ORDER>1<ENDPRAGMA><PRAGMA NAME>A<ENDPRAGMA>"
                                                        "<PRAGMA ORDER>2<ENDPRAGMA>"));
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.announced, (QList<int32_t>{clsPragmaData::Name, clsPragmaData::Option, clsPragmaData::Order}));
    EXPECT_FALSE(pragma.IsPopulated(clsPragmaData::Option)) << "a key the script no longer sets is cleared";
    EXPECT_EQ(pragma.GetPragmaData(clsPragmaData::Order), "2") << "the last block of a key wins";
    EXPECT_TRUE(pragma.SignalChanges());
}

TEST(ScriptPragmaRefreshTest, ABlockOpenedInsideAnotherEndsWithTheFirstEndPragma)
{
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QByteArray sent;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& block, bool&) { sent += block; });
    clsPragmaData pragma;
    ASSERT_EQ(Refresh(processor, pragma,
                      QStringLiteral("<PRAGMA NAME>a<PRAGMA ORDER><1><ENDPRAGMA>b<PRAGMA OPTION><2><ENDPRAGMA>c"))
                  .status,
              0);
    EXPECT_EQ(pragma.GetPragmaData(clsPragmaData::Name), "a");
    EXPECT_EQ(pragma.GetPragmaData(clsPragmaData::Order), "\x01") << "the text after the inner block is no pragma data";
    EXPECT_EQ(pragma.GetPragmaData(clsPragmaData::Option), "\x02");
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(processor.OutputOption(), clsScriptProcessor::OutputEventBytes);
    // As in an ordinary run the first ENDPRAGMA closes the block; the second is
    // a command outside any block.
    ASSERT_EQ(
        Refresh(processor, pragma, QStringLiteral("<PRAGMA NAME>a<PRAGMA ORDER><1><ENDPRAGMA>b<ENDPRAGMA>c")).status,
        0);
    EXPECT_EQ(pragma.GetPragmaData(clsPragmaData::Order), "\x01");
    EXPECT_TRUE(sent.isEmpty());
}

TEST(ScriptPragmaRefreshTest, ATargetAroundAnInnerBlockGoesOnIntoItsVariableAndTheOuterKeyComesBack)
{
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    clsPragmaData pragma;
    ASSERT_EQ(Refresh(processor, pragma,
                      QStringLiteral("<PRAGMA NAME>a<DECLARE @t><TARGET @t>x<PRAGMA ORDER><1><ENDPRAGMA>y<ENDTARGET>"
                                     "<@t>z<ENDPRAGMA>"))
                  .status,
              0);
    EXPECT_EQ(pragma.GetPragmaData(clsPragmaData::Order), "\x01");
    EXPECT_EQ(pragma.GetPragmaData(clsPragmaData::Name), "axyz") << "the variable holds what its block sent";
    EXPECT_EQ(processor.OutputOption(), clsScriptProcessor::OutputEventBytes);
}

TEST(ScriptPragmaRefreshTest, ALockedKeyKeepsItsValue)
{
    clsScriptProcessor processor;
    clsPragmaData pragma;
    pragma.SetPragmaData(clsPragmaData::Silent, QByteArray("\x00\xFF", 2));
    pragma.SetLocked(clsPragmaData::Silent, true);
    ASSERT_EQ(Refresh(processor, pragma, QStringLiteral("<PRAGMA SILENT><0><ENDPRAGMA>")).status, 0);
    EXPECT_EQ(pragma.GetPragmaData(clsPragmaData::Silent), QByteArray("\x00\xFF", 2));
}

TEST(ScriptPragmaRefreshTest, FaultsInsideABlockEndTheRunWithTheirPlace)
{
    struct Case {
        const char* script;
        int32_t status;
        int32_t location;
    };
    const Case cases[] = {
        {"<PRAGMA NAME><FOO><ENDPRAGMA>", ErrUnrecognizedCommand, 14},
        {"<PRAGMA NAME extra more><ENDPRAGMA>", ErrTooManyParameters, 0},
        {"<PRAGMA \"x\">", ErrWrongParameterType, 9},
        {"<PRAGMA NAME>a<ENDTARGET><ENDPRAGMA>", ErrEndWithoutStarter, 14},
    };
    clsScriptProcessor processor;
    for (const Case& c : cases) {
        clsPragmaData pragma;
        EXPECT_EQ(Refresh(processor, pragma, QString::fromLatin1(c.script)).status, c.status) << c.script;
        if (c.location != 0) {
            EXPECT_EQ(processor.LastErrorLocation(), c.location) << c.script;
        }
    }
}

TEST(ScriptPragmaRefreshTest, ARefreshAnswersTheRequestForIt)
{
    clsScriptProcessor processor;
    ASSERT_EQ(processor.ElementsIn(QStringLiteral("<REFRESHPRAGMA>"), nullptr, clsScriptProcessor::RunOrdinary, 1, 64),
              0);
    ASSERT_TRUE(processor.NeedsPragmaRefresh());
    clsPragmaData pragma;
    EXPECT_EQ(Refresh(processor, pragma, QStringLiteral("<REFRESHPRAGMA x y>")).status, 0);
    EXPECT_FALSE(processor.NeedsPragmaRefresh());
}
