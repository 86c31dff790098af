// The log options as the Logs page edits them, over a connection's settings
// and its running data logger: the rows, the checks of a typed value, and every
// accepted change reaching both at once.

#include "options/LogOptionsEditor.h"
#include "app/InterpreterNotation.h"
#include "comm/clsCommuncationSettings.h"
#include "comm/clsDataLogger.h"
#include "core/SettingsFile.h"
#include "support/ConnectionFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

class LogOptionsEditorTest : public ConnectionFixture {
protected:
    clsCommuncationSettings& Settings() { return *connection->CommSettings; }
    clsDataLogger& Logger() { return *connection->objLogger; }
    LogOptionsEditor Editor() { return LogOptionsEditor(Settings(), Logger()); }
};

TEST_F(LogOptionsEditorTest, TheTenRowsShowTheirValuesAndDefaults)
{
    Settings().LogFileSizeLimit = 0;
    Settings().LogDirSizeLimit = -3;
    const struct {
        const char* key;
        const char* name;
        QString value;
        QString defaultText;
    } expected[] = {
        {"LNF", "Log Name Format", QStringLiteral("Log_<DATE 8>_<TIME 8>"), QStringLiteral("Log_<DATE 8>_<TIME 8>")},
        {"DIR", "Log Directory", mdlGeneral::GetConfigurationFolder() + QStringLiteral("Logs"),
         mdlGeneral::GetConfigurationFolder() + QStringLiteral("Logs")},
        {"HLW", "Hex Line Width", QStringLiteral("70"), QStringLiteral("70")},
        {"HLS", "Hex Line Separator", QStringLiteral("<CR><LF>"), QStringLiteral("<CR><LF>")},
        {"OSF", "Output Start Of Frame", QStringLiteral("Output:<CR><LF>"), QStringLiteral("Output:<CR><LF>")},
        {"ISF", "Input Start Of Frame", QStringLiteral("Input:<CR><LF>"), QStringLiteral("Input:<CR><LF>")},
        {"EOF", "End Of Frame", QStringLiteral("<CR><LF>"), QStringLiteral("<CR><LF>")},
        {"FSL", "File Size Limit", QStringLiteral(" 0"), QStringLiteral("131072")},
        {"FLL", "File Line Limit", QStringLiteral(" 0"), QStringLiteral("0")},
        {"DSL", "Directory Size Limit", QStringLiteral("-3"), QStringLiteral("5242880")},
    };
    const QList<LogOptionsEditor::Row> rows = Editor().Rows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(rows[i].key, QLatin1String(expected[i].key));
        EXPECT_EQ(rows[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(rows[i].value, expected[i].value);
        EXPECT_EQ(rows[i].defaultText, expected[i].defaultText);
        EXPECT_FALSE(rows[i].description.isEmpty());
    }
    EXPECT_EQ(rows[1].description, QStringLiteral("Specifies the directory that the Quorvel creates log files in. "));
}

TEST_F(LogOptionsEditorTest, ANumberIsTakenOnlyInsideItsRangeAndReachesTheSettingAndTheLogger)
{
    // What a refused value leaves in the setting and the logger.
    constexpr int32_t kKept = 77;
    const QString hexRange =
        QStringLiteral("The valid range for this value is 10 to 32,768, in steps of 2. Please check your entry.");
    const QString sizeRange = QStringLiteral(
        "The valid range for this value is 24,576 to 67,108,864, or zero for disabled. Please check your entry.");
    const QString lineRange = QStringLiteral(
        "The valid range for this value is 100 to 1,000,000, or zero for disabled. Please check your entry.");
    const QString folderRange = QStringLiteral("The valid range for this value is 4,194,304 to 2,147,483,648, or zero "
                                               "for disabled. Please check your entry.");
    const struct {
        const char* key;
        const char* text;
        LongSetting clsCommuncationSettings::*setting;
        int32_t clsDataLogger::*logged;
        QString refusal; // empty when taken
        int32_t stored;  // in the setting afterwards
        int32_t given;   // to the logger
    } cases[] = {
        {"HLW", "11", &clsCommuncationSettings::LogHexLineWidth, &clsDataLogger::HexLineWidth, {}, 12, 11},
        {"HLW", "32768", &clsCommuncationSettings::LogHexLineWidth, &clsDataLogger::HexLineWidth, {}, 32768, 32768},
        {"HLW", "10.5", &clsCommuncationSettings::LogHexLineWidth, &clsDataLogger::HexLineWidth, {}, 10, 10},
        {"HLW", "9", &clsCommuncationSettings::LogHexLineWidth, &clsDataLogger::HexLineWidth, hexRange, kKept, kKept},
        {"HLW", "32769", &clsCommuncationSettings::LogHexLineWidth, &clsDataLogger::HexLineWidth, hexRange, kKept,
         kKept},
        {"HLW", "0", &clsCommuncationSettings::LogHexLineWidth, &clsDataLogger::HexLineWidth, hexRange, kKept, kKept},
        {"FSL", "0", &clsCommuncationSettings::LogFileSizeLimit, &clsDataLogger::lngMaxLogSize, {}, 0, 0},
        {"FSL", "  0 ", &clsCommuncationSettings::LogFileSizeLimit, &clsDataLogger::lngMaxLogSize, {}, 0, 0},
        {"FSL",
         "67108864",
         &clsCommuncationSettings::LogFileSizeLimit,
         &clsDataLogger::lngMaxLogSize,
         {},
         67108864,
         67108864},
        {"FSL",
         "30000 bytes",
         &clsCommuncationSettings::LogFileSizeLimit,
         &clsDataLogger::lngMaxLogSize,
         {},
         30000,
         30000},
        {"FSL", "24575", &clsCommuncationSettings::LogFileSizeLimit, &clsDataLogger::lngMaxLogSize, sizeRange, kKept,
         kKept},
        {"FSL", "00", &clsCommuncationSettings::LogFileSizeLimit, &clsDataLogger::lngMaxLogSize, sizeRange, kKept,
         kKept},
        {"FSL", "0.0", &clsCommuncationSettings::LogFileSizeLimit, &clsDataLogger::lngMaxLogSize, sizeRange, kKept,
         kKept},
        {"FSL", "", &clsCommuncationSettings::LogFileSizeLimit, &clsDataLogger::lngMaxLogSize, sizeRange, kKept, kKept},
        {"FSL", "none", &clsCommuncationSettings::LogFileSizeLimit, &clsDataLogger::lngMaxLogSize, sizeRange, kKept,
         kKept},
        {"FLL",
         "1000000",
         &clsCommuncationSettings::LogLineCountLimit,
         &clsDataLogger::lngMaxLineCount,
         {},
         1000000,
         1000000},
        {"FLL", "1000001", &clsCommuncationSettings::LogLineCountLimit, &clsDataLogger::lngMaxLineCount, lineRange,
         kKept, kKept},
        {"FLL", "99", &clsCommuncationSettings::LogLineCountLimit, &clsDataLogger::lngMaxLineCount, lineRange, kKept,
         kKept},
        {"DSL",
         "2147483647",
         &clsCommuncationSettings::LogDirSizeLimit,
         &clsDataLogger::lngMaxDirSize,
         {},
         2147483647,
         2147483647},
        {"DSL", "4194303", &clsCommuncationSettings::LogDirSizeLimit, &clsDataLogger::lngMaxDirSize, folderRange, kKept,
         kKept},
        {"DSL", "2147483648", &clsCommuncationSettings::LogDirSizeLimit, &clsDataLogger::lngMaxDirSize, folderRange,
         kKept, kKept},
        {"DSL", "1e30", &clsCommuncationSettings::LogDirSizeLimit, &clsDataLogger::lngMaxDirSize, folderRange, kKept,
         kKept},
        {"DSL", "-4194304", &clsCommuncationSettings::LogDirSizeLimit, &clsDataLogger::lngMaxDirSize, folderRange,
         kKept, kKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " '" + c.text + "'");
        Settings().*c.setting = kKept;
        Logger().*c.logged = kKept;
        const std::optional<QString> refusal = Editor().SetOption(QLatin1String(c.key), QString::fromLatin1(c.text));
        EXPECT_EQ(refusal.value_or(QString()), c.refusal);
        EXPECT_EQ((Settings().*c.setting)(), c.stored);
        EXPECT_EQ(Logger().*c.logged, c.given);
        EXPECT_EQ(Settings().GetSetting((Settings().*c.setting).Key()), QString::number((Settings().*c.setting)()));
    }
}

TEST_F(LogOptionsEditorTest, ATextIsStoredOnlyWhenTheLoggerTakesIt)
{
    const QString format = QStringLiteral("The format specified was invalid. Please check the format.");
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    QFile plain(temporary.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    const QString newFolder = temporary.filePath(QStringLiteral("a/b"));
    const struct {
        const char* key;
        QString text;
        TextSetting clsCommuncationSettings::*setting;
        std::function<QString(const clsDataLogger&)> logged;
        QString refusal;
    } cases[] = {
        {"OSF",
         QStringLiteral("Sent<CR>"),
         &clsCommuncationSettings::LogOutDelimFormat,
         &clsDataLogger::RawModeOutputDelim,
         {}},
        {"OSF", QStringLiteral("<NOSUCHCOMMAND>"), &clsCommuncationSettings::LogOutDelimFormat,
         &clsDataLogger::RawModeOutputDelim, format},
        {"ISF",
         QStringLiteral("Got<LF>"),
         &clsCommuncationSettings::LogInDelimFormat,
         &clsDataLogger::RawModeInputDelim,
         {}},
        {"EOF", QStringLiteral("<NOSUCHCOMMAND>"), &clsCommuncationSettings::LogEndDelimFormat,
         &clsDataLogger::RawModeRecordDelim, format},
        {"HLS",
         QStringLiteral("<LF>"),
         &clsCommuncationSettings::LogHexLineDelimFormat,
         &clsDataLogger::HexDelimFormat,
         {}},
        {"LNF",
         QStringLiteral("Shop_<TIME 8>"),
         &clsCommuncationSettings::LogNameFormat,
         &clsDataLogger::LogNameFormat,
         {}},
        {"LNF", QStringLiteral("../Shop"), &clsCommuncationSettings::LogNameFormat, &clsDataLogger::LogNameFormat,
         format},
        {"DIR", newFolder, &clsCommuncationSettings::LogDirectory, &clsDataLogger::LogDirectory, {}},
        {"DIR", temporary.filePath(QStringLiteral("plain/sub")), &clsCommuncationSettings::LogDirectory,
         &clsDataLogger::LogDirectory,
         QStringLiteral("The directory specified was invalid. Please try another directory.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text.toStdString());
        const QString storedBefore = (Settings().*c.setting)();
        const QString loggedBefore = c.logged(Logger());
        const std::optional<QString> refusal = Editor().SetOption(QLatin1String(c.key), c.text);
        EXPECT_EQ(refusal.value_or(QString()), c.refusal);
        EXPECT_EQ((Settings().*c.setting)(), c.refusal.isEmpty() ? c.text : storedBefore);
        EXPECT_EQ(c.logged(Logger()), c.refusal.isEmpty() ? c.text : loggedBefore);
    }
    EXPECT_TRUE(QDir(newFolder).exists());
}

TEST_F(LogOptionsEditorTest, ModeFormatAndLiveMarkersReachTheRunningLogger)
{
    const struct {
        int32_t mode;
        int32_t multiFile;
    } modes[] = {{3, 0}, {4, 1}, {3, 0}, {1, 1}, {0, 1}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        Editor().SetMode(m.mode);
        EXPECT_EQ(Settings().GetSetting(QStringLiteral("LogMode")), QString::number(m.mode));
        EXPECT_EQ(Logger().MultiFile(), m.multiFile);
    }
    for (const int32_t format : {0, 2, 1}) {
        Editor().SetFormat(format);
        EXPECT_EQ(Settings().GetSetting(QStringLiteral("LogFormat")), QString::number(format));
        EXPECT_EQ(Logger().LogFormat(), format);
    }
    for (const bool on : {true, false}) {
        Editor().SetLiveFrameMarkers(on);
        EXPECT_EQ(Settings().LogLiveFrameSep() != 0, on);
        EXPECT_EQ(Logger().UpdateDelimitersWithEachLog(), on);
    }
}

TEST_F(LogOptionsEditorTest, WhatThePageSetIsInForceAgainAfterTheNextStart)
{
    LogOptionsEditor editor = Editor();
    editor.SetMode(3);
    editor.SetFormat(2);
    editor.SetLiveFrameMarkers(true);
    ASSERT_FALSE(editor.SetOption(QStringLiteral("HLW"), QStringLiteral("20")));
    ASSERT_FALSE(editor.SetOption(QStringLiteral("FSL"), QStringLiteral("30000")));
    ASSERT_FALSE(editor.SetOption(QStringLiteral("OSF"), QStringLiteral("Sent<CR>")));

    // A new logger starts from its own defaults until the connection applies the settings.
    connection->SetNotationConverter(InterpreterNotation());
    connection->LoadAllSettings();
    const clsDataLogger& logger = Logger();
    EXPECT_EQ(logger.MultiFile(), 0);
    EXPECT_EQ(logger.LogFormat(), 2);
    EXPECT_TRUE(logger.UpdateDelimitersWithEachLog());
    EXPECT_EQ(logger.HexLineWidth, 20);
    EXPECT_EQ(logger.lngMaxLogSize, 30000);
    EXPECT_EQ(logger.RawModeOutputDelim(), QStringLiteral("Sent<CR>"));
}

} // namespace
