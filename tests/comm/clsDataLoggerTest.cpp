#include "comm/clsDataLogger.h"
#include "comm/clsFIFOStack.h"
#include "core/SettingsFile.h"
#include "support/QtPrinters.h"
#include "support/Raises.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
constexpr int32_t kUnknownCommand = 0x1002;

// Expands the few commands the log settings use; the clock is the test's.
class FakeInterpreter final {
public:
    QDateTime now{QDate(2024, 5, 7), QTime(9, 5, 3)};

    QByteArray Convert(const QString& Script, int32_t& Status) const
    {
        QByteArray bytes;
        Status = 0;
        for (qsizetype pos = 0; pos < Script.size() && Status == 0;) {
            const qsizetype open = Script.indexOf(QLatin1Char('<'), pos);
            bytes += Script.mid(pos, open < 0 ? -1 : open - pos).toLatin1();
            if (open < 0)
                break;
            const qsizetype close = Script.indexOf(QLatin1Char('>'), open);
            const QByteArray command = close < 0 ? QByteArray() : Command(Script.mid(open + 1, close - open - 1));
            if (command.isNull())
                Status = kUnknownCommand;
            bytes += command;
            pos = close + 1;
        }
        if (Status != 0)
            bytes.clear();
        return bytes;
    }

private:
    QByteArray Command(const QString& command) const
    {
        if (command == QLatin1String("CR"))
            return "\r";
        if (command == QLatin1String("LF"))
            return "\n";
        if (command == QLatin1String("DATE 8"))
            return now.toString(QStringLiteral("MM-dd-yyyy")).toLatin1();
        if (command == QLatin1String("TIME 8"))
            return now.toString(QStringLiteral("hh-mm-ss")).toLatin1();
        return QByteArray();
    }
};

// The stamp of the default pattern at the fake clock's start.
QString Name(const QString& tail) { return QStringLiteral("Log_05-07-2024_09-05-03") + tail; }

QByteArray Letters(int count) { return QByteArray(count, 'x'); }

class DataLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Restart();
    }

    // A new logger over an empty folder.
    void Restart()
    {
        logger.reset();
        ASSERT_TRUE(QDir(folder.path()).removeRecursively());
        auto fake = std::make_shared<FakeInterpreter>();
        interpreter = fake.get();
        logger = std::make_unique<clsDataLogger>(
            [fake](const QString& text, int32_t& status) { return fake->Convert(text, status); });
        ASSERT_EQ(logger->SetLogDirectory(folder.path()), clsDataLogger::LogDone);
    }

    // Raw records between empty markers, so that a file holds exactly the data.
    void BareRawRecords()
    {
        ASSERT_EQ(logger->SetLogFormat(clsDataLogger::FormatRaw), 0);
        for (const auto set : {&clsDataLogger::SetRawModeOutputDelim, &clsDataLogger::SetRawModeInputDelim,
                               &clsDataLogger::SetRawModeRecordDelim})
            ASSERT_EQ((logger.get()->*set)(QString()), 0);
    }

    QString Path(const QString& name) const { return folder.filePath(name); }
    QStringList Files() const
    {
        QStringList names = QDir(folder.path()).entryList(QDir::Files);
        names.sort();
        return names;
    }
    // Every file's content, in the order of their names.
    QByteArray AllContent() const
    {
        QByteArray content;
        for (const QString& name : Files())
            content += Read(name);
        return content;
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    void MakeFile(const QString& name, const QByteArray& content, int daysOld = 0) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addDays(-daysOld), QFileDevice::FileModificationTime));
    }

    QTemporaryDir folder;
    FakeInterpreter* interpreter = nullptr;
    std::unique_ptr<clsDataLogger> logger;
};
} // namespace

TEST_F(DataLoggerTest, EachDirectionGetsANumberedFileThatContinuesAfterClosing)
{
    EXPECT_EQ(logger->LogOutput("AB", 2), 0);
    EXPECT_EQ(logger->LogInput("\x01", 1), 0);
    EXPECT_EQ(logger->LogOutput("C", 1), 0);
    EXPECT_TRUE(logger->LogsAreOpen());
    EXPECT_EQ(Files(), QStringList({Name("_0001_RX.log"), Name("_0001_TX.log")}));
    EXPECT_EQ(Read(Name("_0001_TX.log")), QByteArray("OUTPUT:\r\n<SEQ 4142>\r\n\r\nOUTPUT:\r\n<SEQ 43>\r\n\r\n"));
    EXPECT_EQ(Read(Name("_0001_RX.log")), QByteArray("INPUT:\r\n<SEQ 01>\r\n\r\n"));

    EXPECT_EQ(logger->CloseLogs(), 0);
    EXPECT_FALSE(logger->LogsAreOpen());
    EXPECT_EQ(logger->LogOutput("D", 1), 0);
    EXPECT_TRUE(QFileInfo::exists(Path(Name("_0002_TX.log"))));
}

TEST_F(DataLoggerTest, TheBodyFollowsTheRecordFormat)
{
    const struct {
        int32_t format;
        int32_t width;
        const char* hexDelim;
        QByteArray data;
        int32_t length;
        const char* extension;
        QByteArray body;
    } cases[] = {
        {0, 70, "<CR><LF>", QByteArray("A\0<", 3), 3, ".log", QByteArray("A\0<", 3)},
        {1, 10, "<CR><LF>", "\x01\x02\x03", 3, ".log", "<SEQ 0102>\r\n<SEQ 03>\r\n"},
        {1, 70, "", "\n", 1, ".log", "<SEQ 0A>\n"},
        {1, 70, "--<CR>", "A", 1, ".log", "<SEQ 41>--\r"},
        {1, 70, "<CR><LF>", "ABCD", 2, ".log", "<SEQ 4142>\r\n"},
        {1, 70, "<CR><LF>", "AB", 5, ".log", "<SEQ 4142>\r\n"},
        {1, 7, "<CR><LF>", "AB", 2, ".log", "<SEQ 41>\r\n<SEQ 42>\r\n"},
        {1, 70, "<CR><LF>", QByteArray(33, '\xAB'), 33, ".log",
         "<SEQ " + QByteArray(32, '\xAB').toHex().toUpper() + ">\r\n<SEQ AB>\r\n"},
        {2, 70, "<CR><LF>",
         QByteArray("\x00\x1A\x1B<>\x7F"
                    "A\xC8",
                    8),
         8, ".log", "<NUL><SUB><ESC><LT><GT><DEL>A\xC8"},
        {3, 70, "<CR><LF>", "A\r\n", 3, ".xml", "A\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.data.toHex().toStdString());
        Restart();
        BareRawRecords();
        ASSERT_EQ(logger->SetLogFormat(c.format), 0);
        ASSERT_EQ(logger->SetHexDelimFormat(QString::fromLatin1(c.hexDelim)), 0);
        logger->HexLineWidth = c.width;
        EXPECT_EQ(logger->LogOutput(c.data, c.length), 0);
        EXPECT_EQ(Files(), QStringList(Name(QStringLiteral("_0001_TX") + QLatin1String(c.extension))));
        EXPECT_EQ(Read(Files().value(0)), c.body);
    }
}

TEST_F(DataLoggerTest, ARecordThatWouldPassTheSizeLimitStartsTheNextFile)
{
    // 9-byte start marker and 2-byte end marker: a 49-byte record makes a
    // 60-byte file; the next record fits while 1 + 60 + length + 11 <= 100.
    const struct {
        int first;
        int second;
        QList<qint64> sizes;
    } cases[] = {
        {49, 28, {99}},
        {49, 29, {60, 40}},
        {120, 5, {131, 16}}, // an oversized record still goes into the empty first file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        Restart();
        ASSERT_EQ(logger->SetLogFormat(clsDataLogger::FormatRaw), 0);
        logger->lngMaxLogSize = 100;
        EXPECT_EQ(logger->LogOutput(Letters(c.first), c.first), 0);
        EXPECT_EQ(logger->LogOutput(Letters(c.second), c.second), 0);
        QList<qint64> sizes;
        for (const QString& name : Files())
            sizes.append(QFileInfo(Path(name)).size());
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(Files().last(), Name(QStringLiteral("_%1_TX.log").arg(c.sizes.size(), 4, 10, QLatin1Char('0'))));
    }
}

TEST_F(DataLoggerTest, TheLineLimitCountsCrLfPairsInEachPartOfARecord)
{
    ASSERT_EQ(logger->SetLogFormat(clsDataLogger::FormatRaw), 0);
    ASSERT_EQ(logger->SetRawModeInputDelim(QStringLiteral("Input:<CR><LF>")), 0);
    logger->lngMaxLineCount = 4;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(logger->LogInput("AB", 2), 0);
    EXPECT_EQ(Read(Name("_0001_RX.log")), QByteArray("Input:\r\nAB\r\nInput:\r\nAB\r\n"));
    EXPECT_EQ(Read(Name("_0002_RX.log")), QByteArray("Input:\r\nAB\r\n"));

    // A pair split between marker, body and end marker is no line.
    ASSERT_EQ(logger->SetRawModeInputDelim(QStringLiteral("In<CR>")), 0);
    ASSERT_EQ(logger->SetRawModeRecordDelim(QStringLiteral("<LF>")), 0);
    logger->lngMaxLineCount = 2;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(logger->LogInput("\nB\r", 3), 0);
    EXPECT_EQ(Files().size(), 2);
}

TEST_F(DataLoggerTest, AnEmptyRecordOpensTheFirstFileButWritesNothing)
{
    logger->lngMaxLogSize = 1;
    EXPECT_EQ(logger->LogOutput(QByteArray(), 0), 0);
    EXPECT_EQ(logger->LogOutput("XYZ", 0), 0);
    EXPECT_EQ(logger->LogOutput("XYZ", -5), 0);
    EXPECT_EQ(Files(), QStringList(Name("_0001_TX.log")));
    EXPECT_EQ(Read(Name("_0001_TX.log")), QByteArray());
}

TEST_F(DataLoggerTest, SingleFileModeKeepsBothDirectionsInOneFileThroughARoll)
{
    ASSERT_EQ(logger->SetMultiFile(0), 0);
    ASSERT_EQ(logger->SetLogFormat(clsDataLogger::FormatRaw), 0);
    EXPECT_EQ(logger->LogOutput("A", 1), 0);
    EXPECT_EQ(logger->LogInput("B", 1), 0);
    logger->lngMaxLogSize = 30; // 1 + 23 + 1 + 8 + 2 passes it
    EXPECT_EQ(logger->LogInput("C", 1), 0);
    EXPECT_EQ(logger->LogOutput("D", 1), 0);
    EXPECT_EQ(Files(), QStringList({Name("_0001.log"), Name("_0002.log")}));
    EXPECT_EQ(Read(Name("_0001.log")), QByteArray("OUTPUT:\r\nA\r\nINPUT:\r\nB\r\n"));
    EXPECT_EQ(Read(Name("_0002.log")), QByteArray("INPUT:\r\nC\r\nOUTPUT:\r\nD\r\n"));
}

TEST_F(DataLoggerTest, QueuedRecordsWaitForThePurgeOrAFullCache)
{
    BareRawRecords();
    logger->setCacheMode(true);
    EXPECT_EQ(logger->LogOutput("A", 1), 0);
    EXPECT_EQ(Read(Name("_0001_TX.log")), QByteArray());
    EXPECT_EQ(logger->PurgeCache(), 0);
    EXPECT_EQ(Read(Name("_0001_TX.log")), QByteArray("A"));

    for (int i = 0; i < clsFIFOStack::size; ++i)
        EXPECT_EQ(logger->LogOutput("b", 1), 0);
    EXPECT_EQ(Read(Name("_0001_TX.log")), QByteArray("A"));
    EXPECT_EQ(logger->LogOutput("c", 1), 0);
    EXPECT_EQ(Read(Name("_0001_TX.log")), "A" + QByteArray(clsFIFOStack::size, 'b'));
    EXPECT_TRUE(logger->CacheMode());
}

TEST_F(DataLoggerTest, QueuedRecordsAreWrittenWhenCachingEndsOrTheLoggerGoes)
{
    const std::function<void(std::unique_ptr<clsDataLogger>&)> endings[] = {
        [](std::unique_ptr<clsDataLogger>& l) { l->setCacheMode(false); },
        [](std::unique_ptr<clsDataLogger>& l) { l.reset(); },
        // Files closed while records wait are opened again for them.
        [](std::unique_ptr<clsDataLogger>& l) {
            l->CloseLogs();
            l->PurgeCache();
        },
    };
    for (const auto& end : endings) {
        Restart();
        BareRawRecords();
        logger->setCacheMode(true);
        EXPECT_EQ(logger->LogOutput("A", 1), 0);
        EXPECT_EQ(logger->LogInput("B", 1), 0);
        end(logger);
        EXPECT_EQ(AllContent(), QByteArray("BA"));
    }
}

TEST_F(DataLoggerTest, MarkersAreExpandedAgainForEachRecordOnlyWhenAsked)
{
    const struct {
        bool update;
        bool cache;
        QByteArray content;
    } cases[] = {
        {false, false, "09-05-03:A09-05-03:B"},
        {true, false, "09-05-03:A09-05-04:B"},
        {true, true, "09-05-03:A09-05-04:B"}, // a queued record keeps its markers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.update << c.cache);
        Restart();
        BareRawRecords();
        ASSERT_EQ(logger->SetRawModeOutputDelim(QStringLiteral("<TIME 8>:")), 0);
        logger->setUpdateDelimitersWithEachLog(c.update);
        logger->setCacheMode(c.cache);
        EXPECT_EQ(logger->LogOutput("A", 1), 0);
        interpreter->now = interpreter->now.addSecs(1);
        EXPECT_EQ(logger->LogOutput("B", 1), 0);
        EXPECT_EQ(logger->PurgeCache(), 0);
        EXPECT_EQ(Read(Name("_0001_TX.log")), c.content);
    }
}

TEST_F(DataLoggerTest, SettersRefuseWhatTheyCannotTakeAndKeepTheirValues)
{
    MakeFile(QStringLiteral("plain"), "x");
    EXPECT_EQ(logger->SetLogFormat(4), 3);
    EXPECT_EQ(logger->SetLogFormat(-1), 3);
    EXPECT_EQ(logger->LogFormat(), 1);
    EXPECT_EQ(logger->SetMultiFile(2), 3);
    EXPECT_EQ(logger->MultiFile(), 1);
    EXPECT_EQ(logger->SetHexDelimFormat(QStringLiteral("<BAD>")), 3);
    EXPECT_EQ(logger->HexDelimFormat(), QStringLiteral("<CR><LF>"));
    EXPECT_EQ(logger->SetRawModeRecordDelim(QStringLiteral("<CR")), 3);
    EXPECT_EQ(logger->RawModeRecordDelim(), QStringLiteral("<CR><LF>"));
    EXPECT_EQ(logger->SetRawModeOutputDelim(QStringLiteral("<BAD>")), 3);
    EXPECT_EQ(logger->RawModeOutputDelim(), QStringLiteral("OUTPUT:<CR><LF>"));
    EXPECT_EQ(logger->SetRawModeInputDelim(QStringLiteral("<BAD>")), 3);
    EXPECT_EQ(logger->RawModeInputDelim(), QStringLiteral("INPUT:<CR><LF>"));
    EXPECT_EQ(logger->SetLogNameFormat(QStringLiteral("Log_<BAD>")), 3);
    EXPECT_EQ(logger->LogNameFormat(), QStringLiteral("Log_<DATE 8>_<TIME 8>"));
    EXPECT_EQ(logger->SetLogDirectory(Path(QStringLiteral("plain/sub"))), 1);
    EXPECT_EQ(logger->SetLogDirectory(QString()), 1);
    EXPECT_EQ(logger->LogDirectory(), folder.path());
}

TEST_F(DataLoggerTest, ANamePatternThatLeavesTheFolderIsRefused)
{
    for (const char* pattern : {"../Log", "sub/Log_<TIME 8>", "sub\\Log", "..", "Log..<DATE 8>"}) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(logger->SetLogNameFormat(QString::fromLatin1(pattern)), clsDataLogger::LogBadArgument);
        EXPECT_EQ(logger->LogNameFormat(), QStringLiteral("Log_<DATE 8>_<TIME 8>"));
    }
    ASSERT_EQ(logger->SetLogNameFormat(QStringLiteral("Log.<TIME 8>")), clsDataLogger::LogDone);
    ASSERT_EQ(logger->LogOutput("A", 1), clsDataLogger::LogDone);
    EXPECT_EQ(Files(), QStringList(QStringLiteral("Log.09-05-03_0001_TX.log")));
}

TEST_F(DataLoggerTest, ChangingHowFilesAreMadeClosesThemAndTheSameValueDoesNot)
{
    const struct {
        const char* what;
        std::function<void(clsDataLogger&)> same;
        std::function<void(clsDataLogger&)> change;
    } cases[] = {
        {"format", [](clsDataLogger& l) { l.SetLogFormat(1); }, [](clsDataLogger& l) { l.SetLogFormat(2); }},
        {"multi-file", [](clsDataLogger& l) { l.SetMultiFile(1); }, [](clsDataLogger& l) { l.SetMultiFile(0); }},
        {"sequence", [](clsDataLogger& l) { l.setUseSequenceNumbers(true); },
         [](clsDataLogger& l) { l.setUseSequenceNumbers(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ASSERT_EQ(logger->LogOutput("A", 1), 0);
        c.same(*logger);
        EXPECT_TRUE(logger->LogsAreOpen());
        c.change(*logger);
        EXPECT_FALSE(logger->LogsAreOpen());
    }
}

TEST_F(DataLoggerTest, ANameOrPathThatCannotBeUsedIsRefusedWhenTheFileOpens)
{
    const struct {
        QString pattern;
        QString subfolder;
        int32_t code;
    } cases[] = {
        {QStringLiteral("Log:<TIME 8>"), QString(), clsDataLogger::LogBadFileName},
        {QString(300, QLatin1Char('x')), QString(), clsDataLogger::LogBadFileName},
        {QStringLiteral("Log"), QStringLiteral("a|b"), clsDataLogger::LogBadPath},
        {QString(), QString(), clsDataLogger::LogNoNamePattern},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.left(20).toStdString() + " " + c.subfolder.toStdString());
        Restart();
        ASSERT_EQ(logger->SetLogNameFormat(c.pattern), 0);
        ASSERT_EQ(logger->SetLogDirectory(Path(c.subfolder)), 0);
        EXPECT_EQ(logger->LogOutput("A", 1), c.code);
        EXPECT_FALSE(logger->LogsAreOpen());
    }
}

TEST_F(DataLoggerTest, NewFoldersAndLogsAreReadableByTheirUserOnly)
{
    constexpr QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_EQ(logger->SetLogDirectory(Path(QStringLiteral("Logs/serial"))), 0);
    ASSERT_EQ(logger->LogOutput("A", 1), 0);
    logger.reset();
    EXPECT_EQ(QFile::permissions(Path(QStringLiteral("Logs"))) & others, 0);
    EXPECT_EQ(QFile::permissions(Path(QStringLiteral("Logs/serial"))) & others, 0);
    const QStringList logs = QDir(Path(QStringLiteral("Logs/serial"))).entryList(QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(QFile::permissions(Path(QStringLiteral("Logs/serial/")) + logs.first()) &
                  ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(DataLoggerTest, AFileThatCannotBeCreatedIsAResult)
{
    const QString gone = Path(QStringLiteral("gone"));
    ASSERT_EQ(logger->SetLogDirectory(gone), 0);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_EQ(logger->LogOutput("A", 1), clsDataLogger::LogWriteFailed);
    EXPECT_FALSE(logger->LogsAreOpen());
    ASSERT_TRUE(QDir().mkpath(gone));
    EXPECT_EQ(logger->LogOutput("A", 1), 0);
}

TEST_F(DataLoggerTest, MissingFolderLevelsAreMadeWithEitherSeparator)
{
    const QString nested = folder.path() + QStringLiteral("\\a\\b/c");
    EXPECT_EQ(logger->SetLogDirectory(nested), 0);
    EXPECT_EQ(logger->LogDirectory(), nested);
    EXPECT_EQ(logger->LogOutput("A", 1), 0);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("a/b/c/") + Name("_0001_TX.log"))));
}

TEST_F(DataLoggerTest, AnExistingFileIsNeverWrittenOver)
{
    const struct {
        bool sequence;
        QString taken;
        QString made;
    } cases[] = {
        {true, Name("_0001_TX.log"), Name("_0002_TX.log")},
        {false, Name("_TX.log"), Name("_0001_TX.log")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made.toStdString());
        Restart();
        logger->setUseSequenceNumbers(c.sequence);
        MakeFile(c.taken, "older log that must stay");
        EXPECT_EQ(logger->LogOutput("A", 1), 0);
        EXPECT_EQ(Read(c.taken), QByteArray("older log that must stay"));
        EXPECT_EQ(Read(c.made), QByteArray("OUTPUT:\r\n<SEQ 41>\r\n\r\n"));
    }
}

TEST_F(DataLoggerTest, TheFolderLimitDeletesOnlyTheOldestOfTheLoggersOwnFiles)
{
    const QString oldest = QStringLiteral("Log_01-02-2023_10-11-12_0001_TX.log");
    const QString readOnly = QStringLiteral("Log_01-02-2023_10-11-12_0002_TX.log");
    const QString older = QStringLiteral("Log_01-02-2023_10-11-12_0001_RX.log");
    MakeFile(QStringLiteral("notes.txt"), Letters(400), 10);
    MakeFile(QStringLiteral("Log_notes.log"), Letters(400), 9);
    MakeFile(oldest, Letters(50), 8);
    MakeFile(readOnly, Letters(50), 7);
    ASSERT_TRUE(QFile::setPermissions(Path(readOnly), QFileDevice::ReadOwner));
    MakeFile(older, Letters(50), 6);
    logger->lngMaxDirSize = 100;

    EXPECT_EQ(logger->LogOutput("A", 1), 0);
    QStringList expected{older, readOnly, QStringLiteral("Log_notes.log"), Name("_0001_TX.log"),
                         QStringLiteral("notes.txt")};
    expected.sort();
    EXPECT_EQ(Files(), expected);

    // Only the open file and a read-only one remain above the limit: the next
    // file opens anyway.
    logger->lngMaxDirSize = 1;
    EXPECT_EQ(logger->LogInput("B", 1), 0);
    expected.removeOne(older);
    expected.append(Name("_0001_RX.log"));
    expected.sort();
    EXPECT_EQ(Files(), expected);
}

TEST_F(DataLoggerTest, AfterFile9999TheNumberingStartsAgainUnderANewStamp)
{
    logger->lngMaxDirSize = 0;
    for (int i = 0; i < 9999; ++i) {
        ASSERT_EQ(logger->LogOutput(QByteArray(), 0), 0);
        logger->CloseLogs();
    }
    EXPECT_TRUE(QFileInfo::exists(Path(Name("_9999_TX.log"))));
    interpreter->now = interpreter->now.addSecs(1);
    EXPECT_EQ(logger->LogOutput(QByteArray(), 0), 0);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("Log_05-07-2024_09-05-04_0001_TX.log"))));
}

TEST(DataLoggerWithoutInterpreterTest, RefusesNotationAndLogsNothing)
{
    clsDataLogger logger(nullptr);
    EXPECT_EQ(logger.LogDirectory(), mdlGeneral::GetConfigurationFolder() + QStringLiteral("Logs"));
    EXPECT_TRUE(QFileInfo(logger.LogDirectory()).isDir());
    EXPECT_EQ(logger.SetRawModeRecordDelim(QStringLiteral("<CR>")), clsDataLogger::LogBadArgument);
    EXPECT_EQ(logger.SetLogNameFormat(QStringLiteral("Log")), clsDataLogger::LogBadArgument);
    EXPECT_EQ(logger.LogOutput("A", 1), clsDataLogger::LogNoNamePattern);
    EXPECT_FALSE(logger.LogsAreOpen());
}

TEST(FIFOStackTest, HoldsAtMost100RecordsAndGivesThemBackOldestFirst)
{
    clsFIFOStack stack;
    EXPECT_EQ(stack.State(), clsFIFOStack::StateEmpty);
    EXPECT_FALSE(stack.Pop());
    for (int32_t i = 1; i <= clsFIFOStack::size; ++i) {
        stack.Push(clsLogItem{i, clsLogItem::WriteOutput, {}, {}, {}});
        EXPECT_EQ(stack.State(), i < clsFIFOStack::size ? clsFIFOStack::StateHolding : clsFIFOStack::StateFull);
    }
    EXPECT_TRUE(qvtest::Raises([&] { stack.Push(clsLogItem{}); }, 6, QStringLiteral("clsFIFOStack"),
                               QStringLiteral("Overflow")));
    for (int32_t i = 1; i <= clsFIFOStack::size; ++i)
        EXPECT_EQ(stack.Pop()->lngDataLen, i);
    EXPECT_EQ(stack.State(), clsFIFOStack::StateEmpty);
}
