// Port aliases: the settings lines a new alias gets, and an alias made from the
// Port Setup page in the running program, listed among the ports, run, and deleted.

#include "../mainwindow/MainWindowFixture.h"
#include "OptionsFixture.h"

#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "accessory/frmManageREOObjects.h"
#include "comm/clsCommuncationSettings.h"
#include "core/clsSettings.h"
#include "editor/frmEdit.h"
#include "editor/frmUtilibarButtonSetup.h"
#include "options/OptionsPortSetupPage.h"
#include "options/PortAliasPanel.h"
#include "options/PortAliasScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

const QString kAliases = QStringLiteral("Port Aliases");

class PortAliasScriptTest : public OptionsFixture {
protected:
    clsCommuncationSettings& Settings() { return *connection->CommSettings; }
};

TEST_F(PortAliasScriptTest, KindLinesFollowTheStoredPortAndAdvancedLinesItsKind)
{
    Settings().BaudRate = 19200;
    Settings().Parity = QStringLiteral("Even");
    Settings().DataBits = 7;
    Settings().Handshaking = QStringLiteral("XON/XOFF");
    Settings().StopBits = 1.5f;
    Settings().ForceParNeg = true;
    Settings().ParWriteNeg = 3;
    Settings().Retries = 4;
    const struct {
        const char* port;
        bool advanced;
        const char* lines;
    } cases[] = {
        {"COM7:", false,
         "<CONFIGSET 'BaudRate' '19200' 1>\r\n<CONFIGSET 'Parity' 'Even' 1>\r\n<CONFIGSET 'DataBits' '7' 1>\r\n"
         "<CONFIGSET 'Handshaking' 'XON/XOFF' 1>\r\n<CONFIGSET 'StopBits' '1.5' 1>\r\n"
         "<CONFIGSET 'TransmitPort' 'COM7:'>\r\n"},
        {"LPT1:", true,
         "<CONFIGSET 'ForceParNeg' 'True' 1>\r\n<CONFIGSET 'ParReadNeg' '4' 1>\r\n<CONFIGSET 'ParWriteNeg' '3' 1>\r\n"
         "<CONFIGSET 'Retries' '4' 1>\r\n<CONFIGSET 'ParalleWriteTimeoutBase' '5000' 1>\r\n"
         "<CONFIGSET 'TransmitBlockSize' '8192' 1>\r\n<CONFIGSET 'ConcatenationTimer' '120' 1>\r\n"
         "<CONFIGSET 'TransmitPort' 'LPT1:'>\r\n"},
        {"USB Printer: Acme K1 (SN:1)", true,
         "<CONFIGSET 'TransmitBlockSize' '8192' 1>\r\n<CONFIGSET 'USBReadBlockSize' '1024' 1>\r\n"
         "<CONFIGSET 'USBReadTimeout' '250' 1>\r\n<CONFIGSET 'USBWriteTimeout' '0' 1>\r\n"
         "<CONFIGSET 'ConcatenationTimer' '120' 1>\r\n<CONFIGSET 'TransmitPort' 'USB Printer: Acme K1 (SN:1)'>\r\n"},
        {"TCP/IP:10.0.0.5:9100", false, "<CONFIGSET 'TransmitPort' 'TCP/IP:10.0.0.5:9100'>\r\n"},
        {"DRIVER: Label Printer", true, "<CONFIGSET 'TransmitPort' 'DRIVER: Label Printer'>\r\n"},
    };
    for (const auto& c : cases) {
        Settings().TransmitPort = QString::fromLatin1(c.port);
        const PortAliasScript script = PortAliasScripts::Build(Settings(), c.advanced);
        EXPECT_EQ(script.lines, QString::fromLatin1(c.lines)) << c.port;
        EXPECT_TRUE(script.refusal.isEmpty()) << c.port;
    }
}

TEST_F(PortAliasScriptTest, AValueThatWouldEndItsCommandIsRefused)
{
    const struct {
        const char* port;
        const char* parity;
        const char* community;
        bool advanced;
        const char* key;
    } cases[] = {
        {"DRIVER: Joe's printer", "None", "marlin", false, "TransmitPort"},
        {"DRIVER: A><BEEP", "None", "marlin", false, "TransmitPort"},
        {"COM1:", "None'><CONFIGSET 'TransmitPort' 'LPT1:", "marlin", false, "Parity"},
        {"TCP/IP:10.0.0.5:9100", "None", "ma'rlin", true, "GetCommunity"},
    };
    for (const auto& c : cases) {
        Settings().TransmitPort = QString::fromLatin1(c.port);
        Settings().Parity = QString::fromLatin1(c.parity);
        Settings().GetCommunity = QString::fromLatin1(c.community);
        const PortAliasScript script = PortAliasScripts::Build(Settings(), c.advanced);
        EXPECT_TRUE(script.lines.isEmpty()) << c.port;
        EXPECT_TRUE(script.refusal.contains(QLatin1String(c.key))) << script.refusal.toStdString();
        EXPECT_FALSE(script.refusal.contains(QStringLiteral("ma'rlin"))) << "a community name is never shown";
    }
    Settings().GetCommunity = QStringLiteral("ma'rlin");
    EXPECT_TRUE(PortAliasScripts::Build(Settings(), false).refusal.isEmpty()) << "only lines written are checked";
}

TEST_F(PortAliasScriptTest, TheBoxRemembersItsChoiceOnlyWhenTheUserClicksIt)
{
    Globals()->objSettings->PAAddAdvanced = 1;
    const QString before = SettingsFileText();
    PortAliasPanel& panel = *Open(frmOptions::TabPortSetup).portSetupPage->aliases;
    EXPECT_TRUE(panel.chkAdvOopts->isChecked());
    EXPECT_EQ(SettingsFileText(), before) << "the fill stores nothing";
    EXPECT_FALSE(panel.cmdCreateAlias->isEnabled()) << "no accessory folders, nowhere to keep an alias";
    EXPECT_FALSE(panel.fraAlias->isVisibleTo(window.get()));
    QTest::mouseClick(panel.chkAdvOopts, Qt::LeftButton);
    EXPECT_EQ(Globals()->objSettings->PAAddAdvanced(), 0);
    QTest::mouseClick(panel.chkAdvOopts, Qt::LeftButton);
    EXPECT_EQ(Globals()->objSettings->PAAddAdvanced(), -1);
}

// Acts on the dialog of that class as soon as it is the modal window.
template <typename Dialog> void WhenShown(std::function<void(Dialog&)> act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(20);
}

class PortAliasProgramTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return answers.isEmpty() ? int(platform::vbOK) : answers.takeFirst();
        });
        window = Start();
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(Globals()->AliasPath.isEmpty());
        clsCommuncationSettings& settings = *window->clsIO->CommSettings;
        settings.LeavePortsOpen = false;
        settings.TransmitPort = QStringLiteral("COM7:");
        settings.BaudRate = 19200;
        settings.Parity = QStringLiteral("Even");
        settings.DataBits = 7;
        settings.Handshaking = QStringLiteral("None");
        settings.StopBits = 2.0f;
        options = window->OptionsWindow();
        options->ActivationFill();
        panel = options->portSetupPage->aliases;
    }
    void TearDown() override
    {
        Close(window);
        MainWindowTest::TearDown();
    }
    // Creates the alias "Bench printer" in the file name through the manager's dialogs, or cancels them;
    // beforeSettings runs when the manager has saved the new script with its set-up and the settings
    // lines are added, before they are saved.
    void Create(const QString& name, bool cancel, const std::function<void()>& beforeSettings = {})
    {
        WhenShown<frmManageREOObjects>([name, cancel](frmManageREOObjects& dialog) {
            dialog.txtNewFileName->setText(name);
            (cancel ? dialog.cmdCancel : dialog.cmdOK)->click();
        });
        if (!cancel)
            WhenShown<frmUtilibarButtonSetup>([beforeSettings](frmUtilibarButtonSetup& dialog) {
                dialog.txtName->setText(QStringLiteral("Bench printer"));
                if (beforeSettings)
                    OnceSettingsLinesAdded(beforeSettings);
                dialog.cmdOK->click();
            });
        panel->cmdCreateAlias->click();
    }
    // The settings lines are the first text the panel adds to the saved script.
    static void OnceSettingsLinesAdded(const std::function<void()>& action)
    {
        auto pending = std::make_shared<bool>(true);
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* editor = qobject_cast<frmEdit*>(widget))
                QObject::connect(editor, &frmEdit::PropertyChanged, editor, [editor, action, pending](int32_t) {
                    if (*pending && editor->Text().contains(QStringLiteral("<CONFIGSET"))) {
                        *pending = false;
                        action();
                    }
                });
    }
    QAction* PortMenuEntry(const QString& text) const
    {
        emit window->mnuTransmitPorts->aboutToShow();
        for (QAction* item : window->mnuTransmitPorts->actions())
            if (item->text() == text)
                return item;
        return nullptr;
    }

    frmMain* window = nullptr;
    frmOptions* options = nullptr;
    PortAliasPanel* panel = nullptr;
    QList<platform::MessageRequest> asked;
    QList<int> answers;
};

TEST_F(PortAliasProgramTest, ANewAliasIsListedAmongThePortsAndRunningItPutsTheSettingsBack)
{
    QSignalSpy changed(panel, &PortAliasPanel::AliasesChanged);
    Create(QStringLiteral("bench"), true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(window->objREOManager->ObjectCount(kAliases), 0);
    EXPECT_TRUE(QDir(Globals()->AliasPath).isEmpty());

    Create(QStringLiteral("bench"), false);
    ASSERT_EQ(changed.count(), 1);
    ASSERT_EQ(window->objREOManager->ObjectCount(kAliases), 1);
    const std::shared_ptr<clsREOObject> alias = window->objREOManager->OrderedList(kAliases)[0];
    auto* editor = dynamic_cast<frmEdit*>(alias->EditForm());
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isVisible()) << "the script stays hidden until Edit";
    const QString settingsLines = QStringLiteral(
        "<CONFIGSET 'BaudRate' '19200' 1>\r\n<CONFIGSET 'Parity' 'Even' 1>\r\n<CONFIGSET 'DataBits' '7' 1>\r\n"
        "<CONFIGSET 'Handshaking' 'None' 1>\r\n<CONFIGSET 'StopBits' '2' 1>\r\n<CONFIGSET 'TransmitPort' 'COM7:'>\r\n");
    EXPECT_EQ(editor->Text(), QStringLiteral("<PRAGMA NAME>Bench printer<ENDPRAGMA>") + settingsLines);
    EXPECT_FALSE(editor->Changed()) << "the settings lines are saved in the alias's file";

    // The program started again reads the alias back from its file.
    Close(window);
    window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->objREOManager->ObjectCount(kAliases), 1);
    auto* loaded = dynamic_cast<frmEdit*>(window->objREOManager->OrderedList(kAliases)[0]->EditForm());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Text(), QStringLiteral("<PRAGMA NAME>Bench printer<ENDPRAGMA>") + settingsLines);

    clsCommuncationSettings& settings = *window->clsIO->CommSettings;
    settings.TransmitPort = QStringLiteral("COM1:");
    settings.BaudRate = 9600;
    settings.Parity = QStringLiteral("None");
    settings.StopBits = 1.0f;
    QAction* entry = PortMenuEntry(QStringLiteral("Bench printer"));
    ASSERT_NE(entry, nullptr) << "the alias is listed among the ports";
    entry->trigger();
    EXPECT_EQ(QString(settings.TransmitPort), QStringLiteral("COM7:"));
    EXPECT_EQ(settings.BaudRate(), 19200);
    EXPECT_EQ(QString(settings.Parity), QStringLiteral("Even"));
    EXPECT_EQ(settings.StopBits(), 2.0f);
}

TEST_F(PortAliasProgramTest, EditShowsTheChosenAliasAndDeleteRemovesItOnlyWhenConfirmed)
{
    Create(QStringLiteral("bench"), false);
    ASSERT_EQ(window->objREOManager->ObjectCount(kAliases), 1);
    const std::shared_ptr<clsREOObject> alias = window->objREOManager->OrderedList(kAliases)[0];
    options->Context().colAliasEntries.insert(3, alias);
    panel->PortChosen(2);
    EXPECT_TRUE(panel->fraAlias->isHidden());
    panel->PortChosen(3);
    EXPECT_FALSE(panel->fraAlias->isHidden());

    QSignalSpy hide(panel, &PortAliasPanel::HideOptionsRequested);
    panel->cmdEditAlias->click();
    EXPECT_EQ(hide.count(), 1);
    EXPECT_TRUE(dynamic_cast<frmEdit*>(alias->EditForm())->isVisible());

    QSignalSpy changed(panel, &PortAliasPanel::AliasesChanged);
    answers = {platform::vbNo};
    panel->cmdDeleteAlias->click();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(window->objREOManager->ObjectCount(kAliases), 1);
    answers = {platform::vbYes};
    panel->cmdDeleteAlias->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(window->objREOManager->ObjectCount(kAliases), 0);
    EXPECT_FALSE(QFile::exists(Globals()->AliasPath + QStringLiteral("/bench.qvc")));
}

TEST_F(PortAliasProgramTest, ASettingsLineSaveThatFailsIsReported)
{
    // A folder in the script file's place: the second save cannot replace it.
    const QString script = Globals()->AliasPath + QStringLiteral("/bench.qvc");
    Create(QStringLiteral("bench"), false, [&] {
        ASSERT_TRUE(QFile::remove(script));
        ASSERT_TRUE(QDir().mkdir(script));
    });
    EXPECT_TRUE(QDir().rmdir(script));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(
        asked.last().text.startsWith(QStringLiteral("The alias was created, but its settings could not be saved")))
        << asked.last().text.toStdString();
}

} // namespace
