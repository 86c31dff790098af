#include "script/clsScriptProcessor.h"

#include "FakeEditScriptForm.h"
#include "FakeStoredFiles.h"
#include "script/ScriptErrors.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QList>

#include <memory>

using namespace script;

namespace {

struct ScriptRun {
    QByteArray bytes;
    int32_t status = 0;
};

ScriptRun RunSimple(clsScriptProcessor& processor, const char* script, int32_t loops = 1)
{
    ScriptRun run;
    int32_t length = 0;
    run.bytes = processor.SimpleIn(QString::fromLatin1(script), nullptr, run.status, length, loops, 0);
    return run;
}

// An editor window over a document's stored files, whose runs deliver their
// bytes through the event and whose requests of the host are kept.
class DocumentRun {
public:
    DocumentRun()
    {
        form.storedFiles = files;
        processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
        QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                         [this](const QByteArray& block, bool&) { output += block; });
        QObject::connect(&processor, &clsScriptProcessor::ExternalRequest,
                         [this](int32_t& code, QByteArray&, QByteArray&, int32_t&) {
                             if (code != clsScriptProcessor::RequestMainWindowHandle)
                                 requests.append(code);
                         });
    }

    int32_t Run(const char* script)
    {
        output.clear();
        requests.clear();
        form.text = QString::fromLatin1(script);
        return processor.FormIn(form, nullptr, clsScriptProcessor::RunOrdinary, false);
    }

    std::shared_ptr<RecordingStoredFiles> files = std::make_shared<RecordingStoredFiles>();
    FakeEditScriptForm form;
    clsScriptProcessor processor;
    QByteArray output;
    QList<int32_t> requests;
};

} // namespace

TEST(ScriptVariablesRunTest, StatementsAndExpressionsProduceTheirValues)
{
    const struct {
        const char* script;
        const char* hex;
    } cases[] = {
        {"<DECLARE @a 5><@a>", "05"},
        {"<DECLARE @a 5><VAR @a>", "05"},
        {"<DECLARE @a><@a>", ""},
        {"<[1+2]>", "03"},
        {"<[1+1] [1+2]>", "000002"},
        {"<[0-1]>", "ffffffff"},
        {"<[1 = 1]><[1 = 2]>", "ff00"},
        {"<DECLARE @a 5><[@a * 2]>", "0a"},
        {"<DECLARE @s \"AB\"><[$s & 'C']>", "414243"},
        {"<DECLARE @a 0x1234><(VAR @a) 4>", "00001234"},
        {"<DECLARE @a 7><SET @a><[@a + 1]>", "01"},
        {"<DECLARE @a 5><ISDECLARED @a><ISDECLARED @b>", "ff00"},
        // Names may be computed, the empty one too.
        {"<DECLARE \"@n\" 4><@n>", "04"},
        {"<DECLARE \"@\" 9><ISDECLARED \"@\">", "ff"},
        // Aliases: writes reach the target, re-targeting follows the new one.
        {"<DECLARE @a 1><ALIAS @b @a><SET @b 3><@a><ISALIAS @b><ISALIAS @a><ISALIAS @c>", "03ff0000"},
        {"<DECLARE @a 1><DECLARE @c 2><ALIAS @b @a><ALIAS @b @c><@b>", "02"},
        {"<DECLARE @a 1><ALIAS @b @a><ALIAS @c @b><SET @c 6><@b>", "06"},
        {"<DECLARE @a 1><ALIAS @.x @a><SET @.x 3><@a>", "03"},
        {"<DECLARE @t \"ab\"><APPEND @t \"xy\" 0x0D><@t>", "616278790d"},
        {"<DECLARE @q 0x22><APPEND @q \"abc\" 0x22><DEQUOTE @q>", "616263"},
        {"<DECLARE @q 0x2222><DEQUOTE @q>", ""},
        {"<DEQUOTE \"abc\" \"def\">", "646566"},
        {"<DECLARE @q 0x22><DEQUOTE @q><DEQUOTE @q \"x\">", "2278"},
        {"<DECLARE @a 1><DESTROY><ISDECLARED @a>", "00"},
        {"<DECLARE @a 1><ALIAS @b @a><DESTROY @a><ISDECLARED @b>", "00"},
        {"<DECLARE @a 1><DESTROY @a 0><ISDECLARED @a>", "00"},
        {"<DECLARE @a 1><DESTROY @a 1><ISDECLARED @a>", "00"},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, c.script);
        EXPECT_EQ(run.status, 0) << c.script << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(run.bytes.toHex(), QByteArray(c.hex)) << c.script;
    }
}

TEST(ScriptVariablesRunTest, FaultsAreRefusedAndMarked)
{
    const struct {
        const char* script;
        int32_t status;
        int32_t location;
        int32_t length;
    } cases[] = {
        {"<DECLARE @a><DECLARE @a>", ErrVariableAlreadyDeclared, 22, 1},
        {"<SET @a 1>", ErrVariableNotDeclared, 6, 1},
        {"<DECLARE @.x>", ErrReservedVariableName, 10, 2},
        {"<DECLARE @a 1><ALIAS @.x @a><DESTROY @.x>", ErrReservedVariableName, 38, 2},
        {"<DECLARE @a 1><DECLARE @c 2><ALIAS @a @c>", ErrTargetNotAlias, 36, 1},
        {"<DECLARE @a 1><ALIAS @b @nosuch>", ErrVariableNotDeclared, 25, 6},
        {"<DECLARE \"a\">", ErrInvalidVariableName, 10, 1},
        {"<DECLARE \"@a-b\">", ErrInvalidVariableName, 10, 4},
        {"<DECLARE>", ErrNotEnoughParameters, 1, 7},
        {"<DECLARE @a 1 2>", ErrTooManyParameters, 14, 1},
        {"<[1] (DECLARE @a)>", ErrNotExpressionComponent, 5, 12},
        {"<DECLARE @a 1><DESTROY @a 0x80000000>", ErrAboveMaximum, 26, 10},
        {"<DESTROY @a 1>", ErrVariableNotDeclared, 10, 1},
        {"<APPEND @a>", ErrNotEnoughParameters, 1, 6},
        {"<APPEND @a 1>", ErrVariableNotDeclared, 9, 1},
        {"<DEQUOTE 1 2 3>", ErrTooManyParameters, 9, 1},
        {"<VARADDR @a>", ErrVariableNotDeclared, 10, 1},
        {"<VAR @a 1>", ErrTooManyParameters, 8, 1},
        {"<VAR>", ErrNotEnoughParameters, 1, 3},
        {"<[@nosuch + 1]>", ErrVariableNotDeclared, 2, 11},
        {"<DECLARE @a 1><[@a + 'x']>", ErrWrongParameterType, 19, 5},
        {"<DECLARE @a \"abcde\"><[@a]>", ErrOverflow, 22, 2},
        // A script outside a document has nowhere to keep a STATIC value.
        {"<STATIC @n 1>", ErrCommandNotAvailable, 0, 13},
        {"<STATIC @n 1 a:b>", ErrMalformedParameter, 13, 3},
    };
    clsScriptProcessor processor;
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, c.script);
        EXPECT_EQ(run.status, c.status) << c.script << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(processor.LastErrorLocation(), c.location) << c.script;
        EXPECT_EQ(processor.LastErrorLength(), c.length) << c.script;
    }
}

TEST(ScriptVariablesRunTest, EveryPassStartsWithoutVariables)
{
    clsScriptProcessor processor;
    EXPECT_EQ(RunSimple(processor, "<DECLARE @a 1><@a>", 3).bytes.toHex(), QByteArray("010101"));
}

TEST(ScriptVariablesRunTest, StaticVariablesKeepTheirValueInTheDocument)
{
    DocumentRun document;
    EXPECT_EQ(document.Run("<STATIC @n 1><@n>"), 0);
    EXPECT_EQ(document.output.toHex(), QByteArray("01"));
    ASSERT_EQ(document.files->files.size(), 1);
    EXPECT_EQ(document.files->files[0]->Name(), QStringLiteral("@n"));
    EXPECT_EQ(document.requests, QList<int32_t>{clsScriptProcessor::RequestDocumentChanged});

    // The initial value is not taken again once the document holds the file.
    EXPECT_EQ(document.Run("<STATIC @n 1><SET @n 7>"), 0);
    EXPECT_TRUE(document.requests.isEmpty());
    EXPECT_EQ(document.Run("<STATIC @n 1><@n>"), 0);
    EXPECT_EQ(document.output.toHex(), QByteArray("07"));
    EXPECT_EQ(document.files->files.size(), 1);
}

TEST(ScriptVariablesRunTest, DestroyingAStaticVariableRemovesItsStoredFile)
{
    DocumentRun document;
    EXPECT_EQ(document.Run("<STATIC @s 1 shared><STATIC @t 2 shared><DESTROY @s 1>"), ErrAccessDenied);
    EXPECT_EQ(document.processor.LastErrorLocation(), 41);
    EXPECT_EQ(document.files->files.size(), 1);

    EXPECT_EQ(document.Run("<STATIC @s 1 shared><DESTROY @s 1><ISDECLARED @s>"), 0);
    EXPECT_EQ(document.output.toHex(), QByteArray("00"));
    EXPECT_TRUE(document.files->files.isEmpty());
    EXPECT_EQ(document.requests, QList<int32_t>{clsScriptProcessor::RequestDocumentChanged});
}

TEST(ScriptVariablesRunTest, ScriptParametersBecomeReservedVariables)
{
    const struct {
        const char* parameters;
        const char* script;
        const char* hex;
        const char* report;
    } cases[] = {
        {"", "<@.ParmCount><ISDECLARED @.1>", "0000", ""},
        {"65 \"AB\" 'C'", "<@.1><@.2><@.3><@.ParmCount>",
         "41414243"
         "03",
         ""},
        {"-1", "<@.1>", "ffffffff", ""},
        {"4294967294", "<@.1>", "fffffffe", ""},
        {"&H41 &O101 2.9", "<@.1><@.2><@.3>", "414102", ""},
        {"1  2", "<@.1><@.2><@.3><@.ParmCount>", "010203", ""},
        {"0", "<@.1><@.ParmCount>", "01", "Parameter number 1 was invalid. The string was:0\r\n"},
        {"1 4294967295", "<@.2><@.ParmCount>", "02",
         "Parameter number 2 was outside the valid range. The string was:4294967295\r\n"},
        {"\"", "<@.1>", "", "Parameter number 1 was invalid. The string was:\"\r\n"},
        {"\"AB %1", "<@.ParmCount>", "02",
         "Parameter number 1 was invalid. The string was:\"AB\r\n"
         "Parameter number 2 was invalid. The string was:%1\r\n"},
    };
    for (const auto& c : cases) {
        clsScriptProcessor processor;
        QString report;
        QObject::connect(&processor, &clsScriptProcessor::WindowData, [&](const QString& text, int32_t colour) {
            report += text;
            EXPECT_EQ(colour, 255) << c.parameters;
        });
        processor.ParmSet(QString::fromLatin1(c.parameters));
        const ScriptRun run = RunSimple(processor, c.script);
        EXPECT_EQ(run.status, 0) << c.parameters << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(run.bytes.toHex(), QByteArray(c.hex)) << c.parameters;
        EXPECT_EQ(report, QString::fromLatin1(c.report)) << c.parameters;
    }
}

TEST(ScriptVariablesRunTest, ScriptParametersCannotBeChangedOrDestroyed)
{
    const struct {
        const char* script;
        int32_t status;
        const char* hex;
    } cases[] = {
        {"<SET @.1 5>", ErrReservedVariableNotAlias, ""},
        {"<APPEND @.1 5>", ErrReservedVariableNotAlias, ""},
        {"<DESTROY @.1>", ErrReservedVariableName, ""},
        {"<DESTROY><DESTROY @.1 0><@.1>", 0, "07"},
        {"<ALIAS @.1 @.ParmCount>", ErrTargetNotAlias, ""},
        // Written through an alias, the value lasts only as long as the pass.
        {"<ALIAS @p @.1><SET @p 9><@.1>", 0, "09"},
        {"<@.1>", 0, "07"},
    };
    clsScriptProcessor processor;
    processor.ParmSet(QStringLiteral("7"));
    for (const auto& c : cases) {
        const ScriptRun run = RunSimple(processor, c.script);
        EXPECT_EQ(run.status, c.status) << c.script << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(run.bytes.toHex(), QByteArray(c.hex)) << c.script;
    }
}

TEST(ScriptVariablesRunTest, TextsBecomeUtf8)
{
    EXPECT_EQ(clsScriptProcessor::ToUTF8(0x41).toHex(), "41");
    EXPECT_EQ(clsScriptProcessor::ToUTF8(0xE9).toHex(), "c3a9");
    EXPECT_EQ(clsScriptProcessor::ToUTF8(0x20AC).toHex(), "e282ac");
    EXPECT_EQ(clsScriptProcessor::UniStrToUTF8(QString()), QByteArray());
    EXPECT_EQ(clsScriptProcessor::UniStrToUTF8(QStringLiteral("a\u00e9\u20ac")).toHex(), "61c3a9e282ac");
    // A character outside the basic plane is one four-byte sequence.
    EXPECT_EQ(clsScriptProcessor::UniStrToUTF8(QString::fromUcs4(U"x\U0001F600")).toHex(), "78f09f9880");
    const QChar loneHalf(char16_t(0xD83D));
    EXPECT_EQ(clsScriptProcessor::UniStrToUTF8(QString(loneHalf) + u'a').toHex(), "eda0bd61");
}
