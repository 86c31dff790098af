// The General page: what it shows of the settings and the connection, what each
// change stores and does to the port, and its folder buttons.

#include "OptionsFixture.h"
#include "SettingsChanges.h"

#include "comm/clsCommuncationSettings.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "options/GeneralOptions.h"
#include "options/OptionsGeneralPage.h"
#include "support/PseudoTerminal.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

using optionstest::ChangedSettings;

// Takes the URLs QDesktopServices is asked to open.
class UrlCatcher final : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

class GeneralPageTest : public OptionsFixture {
protected:
    OptionsGeneralPage& Page() { return *Open(frmOptions::TabGeneral).generalPage; }
    clsSettings& Settings() { return *Globals()->objSettings; }
    clsCommuncationSettings& Comm() { return *connection->CommSettings; }
};

TEST_F(GeneralPageTest, FillShowsEachSettingInItsBoxAndWritesNothing)
{
    UsePort(QStringLiteral("COM1:"), true);
    struct Row {
        const char* box;
        std::function<void(bool)> set;
    };
    const Row rows[] = {
        {"chkAutomaticallyConnect", [&](bool on) { Comm().USBAutoConnect = on; }},
        {"chkSupressHWF", [&](bool on) { Settings().SupressHWW = on; }},
        {"chkForceUSBSerial", [&](bool on) { Settings().ForceUSBSerial = on; }},
        {"chkAutoPoll", [&](bool on) { Comm().PollEnabled = on; }},
        {"chkLeavePortsOpen", [&](bool on) { Comm().LeavePortsOpen = on; }},
        {"ChkDisableStatus", [&](bool on) { Comm().DisableParallelStatusCheck = on; }},
        {"chkWin95", [&](bool on) { Settings().CompatibleMode = on; }},
        {"chkPollBeforeWrite", [&](bool on) { Comm().PollBeforeWrite = on; }},
    };
    for (const bool on : {true, false}) {
        for (const Row& row : rows)
            row.set(on);
        const QString before = SettingsFileText();
        OptionsGeneralPage& page = Page();
        for (const Row& row : rows) {
            auto* box = page.findChild<QCheckBox*>(QLatin1String(row.box));
            ASSERT_NE(box, nullptr) << row.box;
            EXPECT_EQ(box->isChecked(), on) << row.box;
        }
        EXPECT_EQ(SettingsFileText(), before);
    }
}

TEST_F(GeneralPageTest, PortKindBoxesShowTheClearBitsOfHidePortsWhateverElseIsSet)
{
    UsePort(QStringLiteral("COM1:"), false);
    struct Row {
        int32_t hidePorts;
        QList<int32_t> hidden;
    };
    const Row rows[] = {
        {0, {}},
        {64, {6}},
        {32, {}},      // file output has no box
        {0x1FF80, {}}, // bits 7 to 16
        {95, {0, 1, 2, 3, 4, 6}},
        {1 | 32 | 128, {0}},
    };
    for (const Row& row : rows) {
        Settings().HidePorts = row.hidePorts;
        const QString before = SettingsFileText();
        OptionsGeneralPage& page = Page();
        ASSERT_EQ(page.chkShowPorts.keys(), (QList<int32_t>{0, 1, 2, 3, 4, 6}));
        for (auto box = page.chkShowPorts.cbegin(); box != page.chkShowPorts.cend(); ++box)
            EXPECT_EQ(box.value()->isChecked(), !row.hidden.contains(box.key()))
                << "HidePorts " << row.hidePorts << " bit " << box.key();
        EXPECT_EQ(Settings().HidePorts(), row.hidePorts);
        EXPECT_EQ(SettingsFileText(), before);
    }
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(shownRecords.isEmpty());
}

TEST_F(GeneralPageTest, ClearingAndTickingAPortKindChangesOnlyItsBit)
{
    UsePort(QStringLiteral("COM1:"), false);
    Settings().HidePorts = 32 | 256;
    OptionsGeneralPage& page = Page();
    QString before = SettingsFileText();
    page.chkShowPorts[6]->click();
    EXPECT_EQ(ChangedSettings(before, SettingsFileText()),
              QStringList{QStringLiteral("generalsettings/HidePorts=%1").arg(32 | 256 | 64)});
    page.chkShowPorts[0]->click();
    EXPECT_EQ(Settings().HidePorts(), 32 | 256 | 64 | 1);
    page.chkShowPorts[6]->click();
    EXPECT_EQ(Settings().HidePorts(), 32 | 256 | 1);
    for (const int32_t bit : {1, 2, 3, 4, 6})
        page.chkShowPorts[bit]->click();
    EXPECT_EQ(Settings().HidePorts(), 32 | 256 | 95);
}

TEST_F(GeneralPageTest, EachPlainBoxStoresItsOneKey)
{
    UsePort(QStringLiteral("COM1:"), false);
    struct Row {
        const char* box;
        QString change; // the one entry ticking the box writes
    };
    const Row rows[] = {
        {"chkSupressHWF", QStringLiteral("generalsettings/SupressHWW=True")},
        {"chkForceUSBSerial", QStringLiteral("generalsettings/ForceUSBSerial=-1")},
        {"ChkDisableStatus", QStringLiteral("commsettings/DisableParallelStatusCheck=-1")},
        {"chkWin95", QStringLiteral("generalsettings/CompatibleMode=-1")},
        {"chkPollBeforeWrite", QStringLiteral("commsettings/PollBeforeWrite=-1")},
    };
    OptionsGeneralPage& page = Page();
    for (const Row& row : rows) {
        auto* box = page.findChild<QCheckBox*>(QLatin1String(row.box));
        ASSERT_NE(box, nullptr) << row.box;
        ASSERT_FALSE(box->isChecked()) << row.box;
        const QString before = SettingsFileText();
        box->click();
        EXPECT_EQ(ChangedSettings(before, SettingsFileText()), QStringList{row.change}) << row.box;
    }
    EXPECT_EQ(connection->CommSettings->TransmitPort(), QStringLiteral("COM1:"))
        << "a serial transmit port stays as it was when USB names change";
}

TEST_F(GeneralPageTest, PollingAndAutoConnectGoToTheConnection)
{
    UsePort(QStringLiteral("COM1:"), false);
    OptionsGeneralPage& page = Page();
    ASSERT_TRUE(page.chkAutoPoll->isChecked());
    page.chkAutoPoll->click();
    EXPECT_FALSE(connection->PollEnabled());
    EXPECT_EQ(connection->CommSettings->objSaverLoader->GS(QStringLiteral("PollEnabled")), QStringLiteral("0"));

    // Auto-connect needs ports left open: the connection refuses it, the box shows the click.
    page.chkAutomaticallyConnect->click();
    EXPECT_TRUE(page.chkAutomaticallyConnect->isChecked());
    EXPECT_FALSE(connection->USBAutoConnect());
    Page();
    EXPECT_FALSE(page.chkAutomaticallyConnect->isChecked()) << "the next fill shows what was stored";
}

class LeavePortsOpenTest : public GeneralPageTest {
protected:
    void SetUp() override
    {
        GeneralPageTest::SetUp();
        ASSERT_FALSE(terminal.SlavePath().isEmpty()) << "no pseudo-terminal";
    }
    porttest::PseudoTerminal terminal;
};

TEST_F(LeavePortsOpenTest, StoresTheChoiceAndReopensThePortOnlyWhenLeftOpen)
{
    struct Row {
        bool leftOpen;
        bool autoConnect;
        QList<int> answers;
        bool boxAfter;
        bool storedAfter;
        bool openAfter;
    };
    const Row rows[] = {
        {true, false, {}, false, false, false},               // cleared: closed, nothing reopened
        {false, false, {}, true, true, true},                 // ticked: open again
        {true, true, {platform::vbCancel}, true, true, true}, // Cancel keeps everything
        {true, true, {platform::vbOK}, false, false, false},  // OK drops auto-connect too
    };
    for (const Row& row : rows) {
        UsePort(terminal.SlavePath(), row.leftOpen);
        Comm().USBAutoConnect = row.autoConnect;
        static_cast<void>(connection->QueryOpenPorts(true));
        ASSERT_EQ(connection->bolPortIsOpen, row.leftOpen);
        OptionsGeneralPage& page = Page();
        answers = row.answers;
        asked.clear();
        page.chkLeavePortsOpen->click();
        EXPECT_EQ(page.chkLeavePortsOpen->isChecked(), row.boxAfter);
        EXPECT_EQ(Comm().LeavePortsOpen(), row.storedAfter);
        EXPECT_EQ(connection->bolPortIsOpen, row.openAfter);
        EXPECT_EQ(asked.size(), row.autoConnect ? 1 : 0);
        if (row.autoConnect) {
            EXPECT_EQ(asked[0].title, QStringLiteral("Cannot use USB Auto Connect when Leave Ports Open is disabled"));
            EXPECT_EQ(asked[0].buttons, platform::MsgButtons::OKCancel);
            EXPECT_EQ(Comm().USBAutoConnect(), row.answers[0] == platform::vbCancel);
        }
        connection->ClosePorts(true);
    }
}

TEST_F(GeneralPageTest, NothingToMigrateLeavesTheMigrationButtonDisabled)
{
    UsePort(QStringLiteral("COM1:"), false);
    const QString before = SettingsFileText();
    OptionsGeneralPage& page = Page();
    EXPECT_FALSE(page.cmdMigrate->isEnabled());
    EXPECT_TRUE(page.cmdMigrate->isHidden()) << "a button that can do nothing is not offered";
    EXPECT_TRUE(page.chkSupressHWF->isHidden()) << "no hardware wizard to suppress here";
    EXPECT_EQ(page.cmdMigrate->text(), QStringLiteral("Migrate Registry Settings"));
    EXPECT_EQ(SettingsFileText(), before);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(GeneralPageTest, FolderButtonsOpenAnExistingFolderAndReportAMissingOne)
{
    UsePort(QStringLiteral("COM1:"), false);
    UrlCatcher catcher;
    OptionsGeneralPage& page = Page();
    page.cmdOpenShellToLocalAppData->click();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(QDir(catcher.opened[0].toLocalFile()), QDir(mdlGeneral::GetConfigurationFolder()));
    EXPECT_TRUE(asked.isEmpty());

    QTemporaryDir parent;
    const QString missing = parent.path() + QStringLiteral("/gone; rm -rf x/");
    int opens = 0;
    GeneralOptions::OpenFolder(missing, [&](const QString&) { return ++opens, true; });
    EXPECT_EQ(opens, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.contains(QDir::toNativeSeparators(missing))) << qPrintable(asked[0].text);

    asked.clear();
    GeneralOptions::OpenFolder(parent.path(), [](const QString&) { return false; });
    ASSERT_EQ(asked.size(), 1) << "a folder the system would not open is reported";
}

} // namespace

#include "GeneralPageTest.moc"
