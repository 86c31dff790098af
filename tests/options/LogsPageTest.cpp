// The Logs page of the Options window: what its fill shows, how a row is
// edited, and that what the user sets there is what the next Transmit logs.

#include "OptionsFixture.h"

#include "comm/clsCommuncationSettings.h"
#include "comm/clsDataLogger.h"
#include "core/SettingsFile.h"
#include "options/OptionsLogsPage.h"
#include "platform/FolderPicker.h"
#include "support/PseudoTerminal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The folder browser answers with the queued folders, then cancels.
class ScriptedFolderPicker {
public:
    ScriptedFolderPicker()
        : m_previous(platform::SetFolderPickerHandler([this](const QString& title, QWidget*) {
              titles.append(title);
              return answers.isEmpty() ? QString() : answers.takeFirst();
          }))
    {
    }
    ~ScriptedFolderPicker() { platform::SetFolderPickerHandler(m_previous); }
    ScriptedFolderPicker(const ScriptedFolderPicker&) = delete;
    ScriptedFolderPicker& operator=(const ScriptedFolderPicker&) = delete;

    QStringList answers;
    QStringList titles;

private:
    platform::FolderPickerHandler m_previous;
};

class LogsPageTest : public OptionsFixture {
protected:
    OptionsLogsPage& Page() { return *Open(frmOptions::TabLogs).logsPage; }
    clsCommuncationSettings& Settings() { return *connection->CommSettings; }

    // Selects the option row with that setting name as a click does.
    QTreeWidgetItem* Select(const QString& name)
    {
        QTreeWidget& list = *window->logsPage->lstLogOptions;
        const QList<QTreeWidgetItem*> rows = list.findItems(name, Qt::MatchExactly);
        if (rows.size() != 1)
            return nullptr;
        list.setCurrentItem(rows.first());
        return rows.first();
    }
    // Types the text into the edit box and presses Set.
    void SetValue(const QString& text)
    {
        OptionsLogsPage& page = *window->logsPage;
        page.txtTxtLogSet->setText(text);
        QTest::mouseClick(page.cmdLogSet, Qt::LeftButton);
    }
    // The rows' name and value columns, one line each.
    static QStringList Rows(const QTreeWidget& list)
    {
        QStringList rows;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            rows.append(list.topLevelItem(i)->text(OptionsLogsPage::ColumnName) + QLatin1Char('=') +
                        list.topLevelItem(i)->text(OptionsLogsPage::ColumnValue));
        return rows;
    }
    // The communication setting's element as the settings file holds it.
    static QString Stored(const QString& key, const QString& value)
    {
        return QStringLiteral("<Setting Name=\"%1\">%2</Setting>").arg(key, value.toHtmlEscaped());
    }
    static QStringList Items(const QComboBox& list)
    {
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items.append(list.itemText(i));
        return items;
    }

    ScriptedFolderPicker folders;
};

TEST_F(LogsPageTest, AFolderAndNamePatternChosenOnThePageNameTheFileTheNextTransmitLogs)
{
    porttest::PseudoTerminal printer;
    ASSERT_FALSE(printer.SlavePath().isEmpty()) << "no pseudo-terminal";
    Settings().Handshaking = QStringLiteral("None");
    UsePort(printer.SlavePath(), true);
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());

    OptionsLogsPage& page = Page();
    EXPECT_TRUE(page.FraLoggingOptions->isHidden());
    page.cmbLogMode->setCurrentIndex(1);
    EXPECT_FALSE(page.FraLoggingOptions->isHidden());
    page.cmbLogFormat->setCurrentIndex(2);

    ASSERT_NE(Select(QStringLiteral("Log Directory")), nullptr);
    ASSERT_TRUE(page.cmdSelectDirectory->isVisibleTo(&page));
    folders.answers = {logs.path()};
    QTest::mouseClick(page.cmdSelectDirectory, Qt::LeftButton);
    EXPECT_EQ(folders.titles, QStringList(QStringLiteral("Select Log Directory")));
    EXPECT_EQ(page.txtTxtLogSet->text(), logs.path());
    QTest::mouseClick(page.cmdLogSet, Qt::LeftButton);

    ASSERT_NE(Select(QStringLiteral("Log Name Format")), nullptr);
    EXPECT_FALSE(page.cmdSelectDirectory->isVisibleTo(&page));
    const QDate before = QDate::currentDate();
    SetValue(QStringLiteral("Till_<DATE 8>"));
    ASSERT_NE(Select(QStringLiteral("Output Start Of Frame")), nullptr);
    SetValue(QStringLiteral("Sent:<CR><LF>"));
    ASSERT_TRUE(asked.isEmpty()) << qPrintable(asked.first().text);

    const QByteArray data("AB\x1B<C", 5);
    ASSERT_EQ(connection->WriteDataByt(data, int32_t(data.size()), false, false), 0);
    EXPECT_EQ(printer.Read(data.size()), data);

    const QStringList files = QDir(logs.path()).entryList(QDir::Files);
    QStringList expected;
    for (const QDate& day : {before, QDate::currentDate()})
        expected.append(QStringLiteral("Till_%1_0001_TX.log").arg(day.toString(QStringLiteral("MM-dd-yyyy"))));
    ASSERT_EQ(files.size(), 1) << qPrintable(files.join(QLatin1Char(' ')));
    EXPECT_TRUE(expected.contains(files.first())) << qPrintable(files.first());
    QFile log(logs.filePath(files.first()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Start of frame, the data in the notation format, end of frame.
    EXPECT_EQ(log.readAll(), QByteArray("Sent:\r\nAB<ESC><LT>C\r\n"));

    // Each choice is in the settings file at once.
    for (const auto& [key, value] :
         {std::pair{"LogMode", QStringLiteral("1")}, std::pair{"LogFormat", QStringLiteral("2")},
          std::pair{"LogDirectory", logs.path()}, std::pair{"LogNameFormat", QStringLiteral("Till_<DATE 8>")},
          std::pair{"LogOutDelimFormat", QStringLiteral("Sent:<CR><LF>")}})
        EXPECT_TRUE(SettingsFileText().contains(Stored(QLatin1String(key), value))) << key;
}

TEST_F(LogsPageTest, AModeTheListDoesNotOfferIsStoredAsDisabledAndReopeningAddsNothingTwice)
{
    Settings().LogMode = 7;
    Settings().LogFormat = 9;
    Settings().LogLiveFrameSep = -1;
    OptionsLogsPage& page = Page();
    EXPECT_EQ(page.cmbLogMode->currentText(), QStringLiteral("Logging Disabled"));
    EXPECT_TRUE(page.FraLoggingOptions->isHidden());
    EXPECT_EQ(Settings().LogMode(), 0);
    EXPECT_TRUE(SettingsFileText().contains(Stored(QStringLiteral("LogMode"), QStringLiteral("0"))));
    EXPECT_EQ(page.cmbLogFormat->currentIndex(), -1);
    EXPECT_TRUE(page.chkLiveFormats->isChecked());

    const QStringList modes = Items(*page.cmbLogMode);
    const QStringList formats = Items(*page.cmbLogFormat);
    const QStringList rows = Rows(*page.lstLogOptions);
    EXPECT_EQ(modes, (QStringList{QStringLiteral("Logging Disabled"), QStringLiteral("Log Transmit Only"),
                                  QStringLiteral("Log Receive Only"), QStringLiteral("Log Both, Single File"),
                                  QStringLiteral("Log Both, Separate Files")}));
    EXPECT_EQ(formats, (QStringList{QStringLiteral("Raw Binary Data"), QStringLiteral("Quorvel SEQ Hex Format"),
                                    QStringLiteral("Quorvel SmartASCII Format")}));
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows.first(), QStringLiteral("Log Name Format=Log_<DATE 8>_<TIME 8>"));
    EXPECT_EQ(rows.at(7), QStringLiteral("File Size Limit= 131072"));

    const QString settingsBefore = SettingsFileText();
    QTest::mouseClick(window->cmdClose, Qt::LeftButton);
    OptionsLogsPage& again = Page();
    EXPECT_EQ(Items(*again.cmbLogMode), modes);
    EXPECT_EQ(Items(*again.cmbLogFormat), formats);
    EXPECT_EQ(Rows(*again.lstLogOptions), rows);
    EXPECT_EQ(SettingsFileText(), settingsBefore);
}

TEST_F(LogsPageTest, TheFillShowsTheFirstRowAndTheVisibleColumnsAndStoresNothing)
{
    Settings().LogMode = 4;
    const QString before = SettingsFileText();
    OptionsLogsPage& page = Page();
    EXPECT_EQ(SettingsFileText(), before);
    EXPECT_EQ(page.cmbLogMode->currentIndex(), 4);
    EXPECT_EQ(page.cmbLogFormat->currentIndex(), 1);
    EXPECT_FALSE(page.FraLoggingOptions->isHidden());
    EXPECT_EQ(page.lstLogOptions->currentItem()->text(OptionsLogsPage::ColumnName), QStringLiteral("Log Name Format"));
    EXPECT_EQ(page.lblDesc->text(),
              QStringLiteral("Specifies the format for the log file names in standard Quorvel nomenclature."));
    EXPECT_EQ(page.txtTxtLogSet->text(), QStringLiteral("Log_<DATE 8>_<TIME 8>"));
    EXPECT_FALSE(page.cmdSelectDirectory->isVisibleTo(&page));

    const QHeaderView& header = *page.lstLogOptions->header();
    QStringList shown;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (!header.isSectionHidden(column))
            shown.append(page.lstLogOptions->headerItem()->text(column));
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Setting Name"), QStringLiteral("Value"), QStringLiteral("Default")}));
    EXPECT_EQ(header.logicalIndex(3), int(OptionsLogsPage::ColumnDesc));
}

TEST_F(LogsPageTest, SetShowsWhatWasTypedOrRefusesWithTheMessageAndKeepsTheRow)
{
    OptionsLogsPage& page = Page();
    QTreeWidgetItem* width = Select(QStringLiteral("Hex Line Width"));
    ASSERT_NE(width, nullptr);
    SetValue(QStringLiteral("11"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(width->text(OptionsLogsPage::ColumnValue), QStringLiteral("11"));
    EXPECT_EQ(Settings().LogHexLineWidth(), 12);
    EXPECT_EQ(connection->objLogger->HexLineWidth, 11);

    QTreeWidgetItem* end = Select(QStringLiteral("End Of Frame"));
    ASSERT_NE(end, nullptr);
    SetValue(QStringLiteral("<NOSUCHCOMMAND>"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().text, QStringLiteral("The format specified was invalid. Please check the format."));
    EXPECT_EQ(asked.first().buttons, platform::MsgButtons::OK);
    EXPECT_EQ(end->text(OptionsLogsPage::ColumnValue), QStringLiteral("<CR><LF>"));
    EXPECT_EQ(page.txtTxtLogSet->text(), QStringLiteral("<NOSUCHCOMMAND>"));
    EXPECT_EQ(Settings().LogEndDelimFormat(), QStringLiteral("<CR><LF>"));

    const QString before = SettingsFileText();
    Select(QStringLiteral("File Line Limit"));
    SetValue(QStringLiteral("500"));
    const QString branchEnd = QStringLiteral("</commsettings>");
    EXPECT_EQ(SettingsFileText(),
              QString(before).replace(branchEnd,
                                      Stored(QStringLiteral("LogLineCountLimit"), QStringLiteral("500")) + branchEnd));
}

TEST_F(LogsPageTest, DefaultOnTheFolderRowMakesTheConfigurationLogsFolderAndACancelledBrowserChangesNothing)
{
    const QString defaultFolder = mdlGeneral::GetConfigurationFolder() + QStringLiteral("Logs");
    ASSERT_TRUE(QDir(defaultFolder).removeRecursively());
    Settings().LogDirectory = QStringLiteral("/elsewhere");
    OptionsLogsPage& page = Page();
    ASSERT_NE(Select(QStringLiteral("Log Directory")), nullptr);
    EXPECT_EQ(page.txtTxtLogSet->text(), QStringLiteral("/elsewhere"));
    QTest::mouseClick(page.cmdSelectDirectory, Qt::LeftButton);
    EXPECT_EQ(page.txtTxtLogSet->text(), QStringLiteral("/elsewhere"));

    QTest::mouseClick(page.cmdLogDefault, Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(page.txtTxtLogSet->text(), defaultFolder);
    EXPECT_TRUE(QDir(defaultFolder).exists());
    EXPECT_EQ(Settings().LogDirectory(), defaultFolder);
    EXPECT_EQ(connection->objLogger->LogDirectory(), defaultFolder);
}

TEST_F(LogsPageTest, ChoosingAModeShowsTheOptionsUnlessDisabledAndSplitsTheLogAtOnce)
{
    OptionsLogsPage& page = Page();
    const struct {
        int index;
        bool optionsShown;
        int32_t multiFile;
    } cases[] = {{3, true, 0}, {0, false, 1}, {4, true, 1}, {3, true, 0}, {2, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        page.cmbLogMode->setCurrentIndex(c.index);
        EXPECT_EQ(Settings().LogMode(), c.index);
        EXPECT_EQ(page.FraLoggingOptions->isHidden(), !c.optionsShown);
        EXPECT_EQ(connection->objLogger->MultiFile(), c.multiFile);
    }
    page.chkLiveFormats->setChecked(true);
    EXPECT_NE(Settings().LogLiveFrameSep(), 0);
    EXPECT_TRUE(connection->objLogger->UpdateDelimitersWithEachLog());
}

} // namespace
