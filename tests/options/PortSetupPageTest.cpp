// The Port Setup page over a real connection: a chosen line setting reaches
// the port at once, showing the page stores nothing, a port choice keeps the
// serial settings, and an alias entry runs its alias.

#include "OptionsFixture.h"

#include "accessory/AccessoryWindow.h"
#include "accessory/clsPragmaData.h"
#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "comm/clsCommuncationSettings.h"
#include "core/clsGlobalObjects.h"
#include "editor/frmEdit.h"
#include "options/OptionsPortSetupPage.h"
#include "options/ParallelModesPanel.h"
#include "options/PortSetupChoices.h"
#include "support/PseudoTerminal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include <termios.h>

#include <memory>
#include <vector>

namespace {

class PortSetupPageTest : public OptionsFixture {
protected:
    OptionsPortSetupPage& Page() { return *Open(frmOptions::TabPortSetup).portSetupPage; }

    // What choosing an entry from the drop-down does.
    static void Choose(QComboBox* list, const QString& entry)
    {
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

TEST_F(PortSetupPageTest, AChosenLineSpeedIsStoredAtOnceAndTheOpenPortTakesIt)
{
    porttest::PseudoTerminal terminal;
    if (terminal.SlavePath().isEmpty())
        GTEST_SKIP() << "no pseudo-terminal";
    connection->CommSettings->Handshaking = QStringLiteral("None");
    UsePort(terminal.SlavePath(), true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    termios attributes = terminal.Attributes();
    ASSERT_EQ(cfgetospeed(&attributes), speed_t(B9600));

    Choose(Page().cboBaudRate, QStringLiteral("19200"));
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"BaudRate\">19200</Setting>")));
    ASSERT_TRUE(connection->bolPortIsOpen);
    attributes = terminal.Attributes();
    EXPECT_EQ(cfgetospeed(&attributes), speed_t(B19200));

    Choose(Page().cboStopBits, QStringLiteral("2"));
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"StopBits\">2</Setting>")));
    attributes = terminal.Attributes();
    EXPECT_TRUE(attributes.c_cflag & CSTOPB);
    EXPECT_EQ(connection->CommSettings->TransmitPort(), terminal.SlavePath());
}

TEST_F(PortSetupPageTest, ShowingThePageKeepsAMissingPortAndStoresNothing)
{
    struct Case {
        QString port;
        bool leaveOpen;
        int shownIndex; // -1: no entry shows
    };
    const QList<Case> cases{
        {QStringLiteral("USB Printer: Unplugged K1 (SN:7)"), true, -1},
        {QStringLiteral("COM99:"), false, -1},
        {QStringLiteral("DRIVER: Removed Queue"), true, -1},
    };
    connection->CommSettings->Parity = QStringLiteral("O");
    connection->CommSettings->BaudRate = 11400;
    for (const Case& c : cases) {
        UsePort(c.port, c.leaveOpen);
        const QString before = SettingsFileText();
        OptionsPortSetupPage& page = Page();
        window->SSTab1->setCurrentIndex(frmOptions::TabGeneral);
        window->SSTab1->setCurrentIndex(frmOptions::TabPortSetup);
        EXPECT_EQ(SettingsFileText(), before) << c.port.toStdString();
        EXPECT_EQ(connection->CommSettings->TransmitPort(), c.port);
        EXPECT_EQ(page.cboTransmit->currentIndex(), c.shownIndex) << c.port.toStdString();
        EXPECT_FALSE(page.fraComm->isVisibleTo(&page) || page.parallelModes->isVisibleTo(&page) ||
                     page.fraNetwork->isVisibleTo(&page))
            << c.port.toStdString();
        EXPECT_EQ(page.cboParity->currentText(), QStringLiteral("Odd"));
        EXPECT_EQ(page.cboBaudRate->currentText(), QStringLiteral("11400"));
    }
    EXPECT_EQ(connection->CommSettings->Parity(), QStringLiteral("O"));
    EXPECT_EQ(connection->CommSettings->BaudRate(), 11400);
}

TEST_F(PortSetupPageTest, APortWithoutItsOwnFrameLeavesTheFlowControlAlone)
{
    connection->CommSettings->Handshaking = QStringLiteral("Hardware (Quorvel)");
    UsePort(QStringLiteral("COM99:"), false);
    struct Case {
        QString entry;
        QString stored;
    };
    for (const Case& c : QList<Case>{{clsCommuncation::kEmulationMode, clsCommuncation::kEmulationMode},
                                     {PortSetupChoices::kNoneEntry, QString()}}) {
        OptionsPortSetupPage& page = Page();
        Choose(page.cboTransmit, c.entry);
        EXPECT_EQ(connection->CommSettings->TransmitPort(), c.stored);
        EXPECT_EQ(connection->CommSettings->Handshaking(), QStringLiteral("Hardware (Quorvel)"));
        EXPECT_FALSE(page.fraComm->isVisibleTo(&page) || page.parallelModes->isVisibleTo(&page) ||
                     page.fraNetwork->isVisibleTo(&page))
            << c.entry.toStdString();
    }
    EXPECT_FALSE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"Handshaking\">None")));
}

TEST_F(PortSetupPageTest, AModeBoxStoresItsBitsAndTellsWhenTheParallelPortIsAbsent)
{
    UsePort(QStringLiteral("LPT9:"), true);
    connection->CommSettings->ParReadNeg = int16_t(0x0100);
    OptionsPortSetupPage& page = Page();
    ParallelModesPanel& modes = *page.parallelModes;
    EXPECT_TRUE(modes.chkECP->isChecked()) << "an ECP bit shows the ECP box";
    EXPECT_EQ(connection->CommSettings->ParReadNeg(), 0x0780) << "and the group is asked whole";
    EXPECT_EQ(connection->CommSettings->ParWriteNeg(), 0x0781);

    modes.chkEPP->click();
    EXPECT_EQ(connection->CommSettings->ParReadNeg(), 0x07E0);
    EXPECT_EQ(connection->CommSettings->ParWriteNeg(), 0x07E1);
    EXPECT_EQ(modes.lblMessage->text(), QStringLiteral("Quorvel didn't try to negotiate, the port is closed."));
    modes.chkCent->click();
    EXPECT_EQ(connection->CommSettings->ParWriteNeg(), 0x07E0);
    EXPECT_FALSE(modes.chkCent->isChecked());

    connection->CommSettings->ParReadNeg = int16_t(4);
    connection->CommSettings->ParWriteNeg = int16_t(1);
    window->ActivationFill();
    EXPECT_FALSE(modes.chkECP->isChecked() || modes.chkEPP->isChecked()) << "the boxes follow the masks again";
    EXPECT_TRUE(modes.chkCent->isChecked());
    EXPECT_TRUE(modes.lblMessage->text().isEmpty());
}

// Hidden editor windows for the alias scripts, as the main window makes them.
class AliasEditors final : public AccessoryWindows {
public:
    AccessoryWindow* NewWindow() override { return editors.emplace_back(std::make_unique<frmEdit>()).get(); }
    int32_t OpenDirect(const QString& fileName, AccessoryWindow*& window, QString&) override
    {
        window = NewWindow();
        window->SetFilename(fileName);
        return 0;
    }
    int32_t SaveCollection(AccessoryWindow&) override { return 1; }
    void TakeBack(AccessoryWindow&) override {}

    std::vector<std::unique_ptr<frmEdit>> editors;
};

TEST_F(PortSetupPageTest, ChoosingAnAliasEntryRunsThatAliasAndStoresNoPortItself)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"Bench.qvc", "Shop.qvc"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<CONFIGSET 'TransmitPort' 'COM1:'>\r\n");
    }
    AliasEditors editors;
    clsREOManager manager(editors);
    const QString group = QStringLiteral("Port Aliases");
    manager.Register(group, folder.path(), clsREOFactory(clsREOFactory::PortAlias), nullptr);
    ASSERT_EQ(manager.LoadFolder(group), 0);
    ASSERT_EQ(manager.ObjectCount(group), 2);

    UsePort(clsCommuncation::kEmulationMode, false);
    window = std::make_unique<frmOptions>(*Globals(), *connection, mainWindow, &manager);
    OptionsPortSetupPage& page = Page();
    const QString before = SettingsFileText();
    for (const std::shared_ptr<clsREOObject>& alias : manager.OrderedList(group)) {
        const QString name = alias->PragmaData()->GetPragmaDataLogical(clsPragmaData::Name, true).toString();
        const int ran = mainWindow.ran;
        Choose(page.cboTransmit, QStringLiteral("Port Alias:") + name);
        EXPECT_EQ(mainWindow.ran, ran + 1) << name.toStdString();
        EXPECT_EQ(mainWindow.lastRun, dynamic_cast<frmEdit*>(alias->EditForm())) << name.toStdString();
    }
    EXPECT_EQ(SettingsFileText(), before);
    EXPECT_EQ(connection->CommSettings->TransmitPort(), clsCommuncation::kEmulationMode);
    window.reset();
}

} // namespace
