#include "script/clsScriptProcessor.h"

#include "FakeEditScriptForm.h"
#include "platform/CodePage1252.h"
#include "script/ScriptErrors.h"
#include "support/ConnectionFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

using namespace script;

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class clsScriptProcessorPortTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        UsePort(clsCommuncation::kEmulationMode, true);
        processor.setCommuncationsObject(connection.get());
    }

    QList<qsizetype> BlockSizes() const
    {
        QList<qsizetype> sizes;
        for (const QByteArray& block : emulatorBlocks)
            sizes.append(block.size());
        return sizes;
    }

    clsScriptProcessor processor;
};

TEST_F(clsScriptProcessorPortTest, PortOutputGoesOutInBlocksOfTheBufferSize)
{
    const QString plain(2500, QLatin1Char('p'));
    ASSERT_EQ(processor.ElementsIn(plain, nullptr, clsScriptProcessor::RunOrdinary, 1, 1024), 0);
    EXPECT_EQ(BlockSizes(), (QList<qsizetype>{1024, 1024, 452}));
    EXPECT_EQ(emulatorBlocks.join(), plain.toLatin1());

    emulatorBlocks.clear();
    ASSERT_EQ(processor.ElementsIn(QString(1023, QLatin1Char('p')) + QStringLiteral("<ESC>"), nullptr,
                                   clsScriptProcessor::RunOrdinary, 1, 1024),
              0);
    EXPECT_EQ(BlockSizes(), (QList<qsizetype>{1023, 1}));
    EXPECT_EQ(emulatorBlocks.back(), "\x1b");
}

TEST_F(clsScriptProcessorPortTest, AFailedWriteIsADeviceErrorAndACancelStaysACancel)
{
    UsePort(QString(), false);
    EXPECT_EQ(processor.ElementsIn(QStringLiteral("abc"), nullptr, clsScriptProcessor::RunOrdinary, 1, -1),
              ErrDeviceIO);
    EXPECT_EQ(processor.LastErrorLocation(), 3);
    EXPECT_EQ(processor.LastErrorLength(), 1);

    // A port that failed to open is the port's failure, even where the user
    // cancelled as it failed; a cancel on a port that opens stays a cancel.
    QObject::connect(connection.get(), &clsCommuncation::PortStatusChange, &processor, [this] { processor.Cancel(); });
    EXPECT_EQ(processor.ElementsIn(QStringLiteral("abc"), nullptr, clsScriptProcessor::RunOrdinary, 1, -1),
              ErrDeviceIO);
    EXPECT_TRUE(emulatorBlocks.isEmpty());
    UsePort(clsCommuncation::kEmulationMode, false);
    EXPECT_EQ(processor.ElementsIn(QStringLiteral("abc"), nullptr, clsScriptProcessor::RunOrdinary, 1, -1), ErrCanceled)
        << "cancelled while the write was under way";
}

TEST_F(clsScriptProcessorPortTest, TheSentByteCounterStartsAgainBeforeItWouldOverflow)
{
    const int32_t nearlyFull = std::numeric_limits<int32_t>::max() - 2;
    const struct {
        bool memory;
        int32_t before;
        int32_t after;
    } cases[] = {{false, 10, 14}, {false, nearlyFull, 4}, {true, 10, 14}, {true, nearlyFull, 4}};
    for (const auto& c : cases) {
        connection->BytesWritten = c.before;
        if (c.memory) {
            int32_t status = -1;
            int32_t length = 0;
            int32_t loops = 1;
            EXPECT_EQ(processor.SimpleIn(QStringLiteral("abcd"), nullptr, status, length, loops, 0), "abcd");
        } else {
            EXPECT_EQ(processor.ElementsIn(QStringLiteral("abcd"), nullptr, clsScriptProcessor::RunOrdinary, 1, -1), 0);
        }
        EXPECT_EQ(connection->BytesWritten, c.after) << c.memory << " " << c.before;
    }
}

TEST_F(clsScriptProcessorPortTest, FlushedBytesStayDeliveredWhenALaterCommandFails)
{
    const QString script = QString(1030, QLatin1Char('p')) + QStringLiteral("<FOO>");
    EXPECT_EQ(processor.ElementsIn(script, nullptr, clsScriptProcessor::RunOrdinary, 1, 1024), ErrUnrecognizedCommand);
    EXPECT_EQ(BlockSizes(), QList<qsizetype>{1024}) << "the 6 pending bytes are dropped";
}

TEST_F(clsScriptProcessorPortTest, FormInRunsTheEditorScriptAgainstTheConnection)
{
    FakeEditScriptForm form;
    form.text = QStringLiteral("AB<67>");
    form.loop = true;
    form.loopText = QStringLiteral(" 3 passes");
    EXPECT_EQ(processor.FormIn(form, nullptr, clsScriptProcessor::RunOrdinary, false), 0);
    EXPECT_EQ(emulatorBlocks, (QList<QByteArray>{"ABC", "ABC", "ABC"}));

    emulatorBlocks.clear();
    form.loop = false;
    form.text = QStringLiteral("0123<66><FOO>");
    form.selStart = 4;
    form.selText = QStringLiteral("<66><FOO>");
    EXPECT_EQ(processor.FormIn(form, nullptr, clsScriptProcessor::RunOrdinary, true), ErrUnrecognizedCommand);
    EXPECT_EQ(processor.LastErrorLocation(), 9) << "counted in the whole text";
    EXPECT_TRUE(emulatorBlocks.isEmpty());

    form.selText.clear();
    form.text = QStringLiteral("xy");
    EXPECT_EQ(processor.FormIn(form, nullptr, clsScriptProcessor::RunOrdinary, true), 0);
    EXPECT_EQ(emulatorBlocks, QList<QByteArray>{"xy"}) << "no selection: the whole text";

    // A pragma refresh reads settings blocks only: nothing reaches the port.
    EXPECT_EQ(processor.FormIn(form, nullptr, clsScriptProcessor::RunPragmaRefresh, false), 0);
    EXPECT_EQ(emulatorBlocks, QList<QByteArray>{"xy"});
}

TEST(clsScriptProcessorTextTest, LineEndsAndTabsAreLeftOutWhereverTheyStand)
{
    // Low control bytes and bytes with the high bit set stay; CR, LF and TAB
    // go, at every offset of a text longer than a few words.
    const QByteArray text("ab\x01"
                          "cd\x0B\x0C"
                          "ef\x80\x8E\xFFgh ijklmnopqrstuvwxyz0123456789");
    clsScriptProcessor processor;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        for (const char dropped : {'\r', '\n', '\t'}) {
            QByteArray script = text;
            script.insert(at, dropped);
            int32_t status = -1;
            int32_t length = 0;
            int32_t loops = 1;
            const QByteArray output =
                processor.SimpleIn(platform::FromCp1252(script), nullptr, status, length, loops, 0);
            ASSERT_EQ(status, 0);
            ASSERT_EQ(output, text) << "at " << at << " byte " << int(dropped);
        }
    }
}

class clsScriptProcessorFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    clsScriptProcessor processor;
};

TEST_F(clsScriptProcessorFileTest, OutputLandsInTheFile)
{
    const QString path = folder.filePath(QStringLiteral("out.bin"));
    int32_t size = -1;
    int32_t loops = 2;
    processor.setBufferSize(64);
    const QString script = QStringLiteral("<H 1B40>") + QString(3000, QLatin1Char('t')) + QStringLiteral("<CR>");
    EXPECT_EQ(processor.SimpleInToFile(script, nullptr, path, size, loops), 0);
    const QByteArray pass = QByteArray::fromHex("1b40") + QByteArray(3000, 't') + "\r";
    EXPECT_EQ(ReadFile(path), pass + pass);
    EXPECT_EQ(size, 2 * pass.size());
    EXPECT_EQ(processor.BufferSize(), 64) << "the buffer size is put back";
    EXPECT_EQ(processor.OutputOption(), clsScriptProcessor::OutputPort);
}

TEST_F(clsScriptProcessorFileTest, TheFileHoldsWhatSimpleInReturnsBeyondOneBlock)
{
    QString script;
    while (script.size() < 3 * 0x100000)
        script += QStringLiteral(u"Caf\u00E9 \u20AC 12.50<CR><LF><ESC>!<8><H 1B4501>TOTAL<65 2><300>\r\n<SEQ 0A0A>\t");
    int32_t status = -1;
    int32_t length = -1;
    int32_t loops = 1;
    const QByteArray expected = processor.SimpleIn(script, nullptr, status, length, loops, 0);
    ASSERT_EQ(status, 0);
    ASSERT_GT(expected.size(), 0x100000) << "more than one block of the file output";

    const QString path = folder.filePath(QStringLiteral("large.bin"));
    int32_t size = -1;
    ASSERT_EQ(processor.SimpleInToFile(script, nullptr, path, size, loops), 0);
    EXPECT_EQ(size, expected.size());
    EXPECT_TRUE(ReadFile(path) == expected) << "the file differs from SimpleIn's output";
}

TEST_F(clsScriptProcessorFileTest, AFailedRunLeavesNoFileBehind)
{
    const QString path = folder.filePath(QStringLiteral("failed.bin"));
    int32_t size = -1;
    int32_t loops = 1;
    const QString script = QString(2 * 0x100000, QLatin1Char('f')) + QStringLiteral("<FOO>");
    EXPECT_EQ(processor.SimpleInToFile(script, nullptr, path, size, loops), ErrUnrecognizedCommand);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()) << "no temporary file either";
    EXPECT_EQ(processor.LastError(), ErrUnrecognizedCommand);

    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    EXPECT_EQ(processor.SimpleInToFile(script, nullptr, path, size, loops), ErrUnrecognizedCommand);
    EXPECT_EQ(ReadFile(path), "older");

    EXPECT_EQ(processor.SimpleInToFile(QStringLiteral("x"), nullptr, folder.filePath(QStringLiteral("no/such/dir")),
                                       size, loops),
              ErrFileCreation);
}
