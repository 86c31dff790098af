// The profile-driven parameter window on the offscreen platform: loading a
// profile, the editors and their refusals, the sets, the commands inserted
// into a script, the set files and the batch export.

#include "status/frmNewParameters.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "platform/InputBox.h"
#include "platform/PopupMenu.h"
#include "platform/WindowUnits.h"
#include "printer/clsPrinter.h"
#include "status/ParameterBatchExport.h"
#include "support/ConnectionFixture.h"
#include "support/PseudoTerminal.h"
#include "support/SettingsBranch.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QStringList kProfile = {
    "[PRINTER NUMBER]",
    "4711",
    "[NAME]",
    "Model X",
    "[PARAMETERS START]",
    "PARAMETER: 3",
    "NAME: Speed",
    "DESCRIPTION: How fast the paper moves.",
    "[VALUE]",
    "VALID: 10-20",
    "[VALUE END]",
    "PARAMETER: 4",
    "NAME: Mode",
    "DEFAULT: LIST",
    "[VALUE]",
    "VALID: *",
    "[VALUE END]",
    "[BINARY]",
    "COUNT: 2",
    "0",
    "Cutter",
    "3",
    "Beeper",
    "[BINARY END]",
    "[LIST]",
    "COUNT: 2",
    "1",
    "Fast",
    "2",
    "Slow",
    "[LIST END]",
    "PARAMETER: 12",
    "NAME: Timeout",
    "TWOBYTE",
    "[VALUE]",
    "VALID: 0-1000",
    "[VALUE END]",
    "PARAMETER: 20",
    "NAME: Serial number",
    "NOSET",
    "[PARAMETERS END]",
    "[SETS]",
    "SETCOUNT: 2",
    "[SET START]",
    "DESCRIPTION: Factory",
    "COUNT: 3",
    "3=15",
    "4=2",
    "12=600",
    "[SET END]",
    "[SET START]",
    "DESCRIPTION: Quick",
    "COUNT: 1",
    "3=11",
    "[SET END]",
    "[SETS END]",
    "[END]",
};

} // namespace

class NewParametersWindowTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        branch.Bind(*settings);
        Globals()->objSettings = settings;
        m_popups = platform::SetPopupMenuHandler([this](const platform::PopupMenuRequest& request) {
            popups.append(request);
            return popupChoices.isEmpty() ? 0 : popupChoices.takeFirst();
        });
        m_inputs = platform::SetInputBoxHandler([this](const platform::InputBoxRequest& request) {
            inputs.append(request);
            return inputAnswer;
        });
    }
    void TearDown() override
    {
        platform::SetPopupMenuHandler(m_popups);
        platform::SetInputBoxHandler(m_inputs);
        ConnectionFixture::TearDown();
    }

    std::unique_ptr<frmNewParameters> Open(const QStringList& profile = kProfile, int32_t openEditors = 1)
    {
        auto printer = std::make_shared<clsPrinter>();
        printer->setParameterSet(profile.join(QStringLiteral("\r\n")));
        auto window = std::make_unique<frmNewParameters>(
            *connection, printer, [this]() { return script.get(); }, openEditors);
        window->show();
        return window;
    }
    // Selects the list entry of the parameter.
    static void Select(frmNewParameters& window, int32_t number)
    {
        for (int row = 0; row < window.lstParameterList->count(); ++row)
            if (window.lstParameterList->item(row)->data(Qt::UserRole).toInt() == number)
                window.lstParameterList->setCurrentRow(row);
    }
    static QColor BoxColour(const QLineEdit* box) { return box->palette().color(QPalette::Base); }

    qvtest::SettingsBranch branch{"generalsettings"};
    std::shared_ptr<clsSettings> settings = std::make_shared<clsSettings>();
    std::unique_ptr<QPlainTextEdit> script = std::make_unique<QPlainTextEdit>();
    QList<platform::PopupMenuRequest> popups;
    QList<int32_t> popupChoices;
    QList<platform::InputBoxRequest> inputs;
    QString inputAnswer;

private:
    platform::PopupMenuHandler m_popups;
    platform::InputBoxHandler m_inputs;
};

TEST_F(NewParametersWindowTest, LoadingListsTheProfileAndAppliesTheFirstSet)
{
    auto window = Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Parameter Settings - Model X"));
    ASSERT_EQ(window->lstParameterList->count(), 4);
    EXPECT_EQ(window->lstParameterList->item(1)->text(), QStringLiteral("004\tMode"));
    EXPECT_EQ(window->lstParameterList->currentRow(), 0);
    EXPECT_EQ(window->txtDesc->toPlainText(), QStringLiteral("How fast the paper moves."));
    ASSERT_EQ(window->cmbSets->count(), 2);
    EXPECT_EQ(window->cmbSets->currentText(), QStringLiteral("Factory"));
    EXPECT_EQ(window->Values()[12], 600);
    EXPECT_EQ(window->txtValue->text(), QStringLiteral("15"));
    EXPECT_EQ(window->txtByteValue->text(), QStringLiteral("15"));
    EXPECT_EQ(window->lblresultingvalue->text(), QStringLiteral("15"));
    EXPECT_EQ(window->CmdPrintSlip->text(), QStringLiteral("Print Self Test"));
    EXPECT_TRUE(window->cmdInsert->isEnabled());
    EXPECT_EQ(window->StatusText(), QStringLiteral("Ready."));

    Select(*window, 4);
    EXPECT_TRUE(window->TabStrips[1]->isChecked()) << "DEFAULT: LIST opens on the List tab";
    EXPECT_EQ(window->TabFrames->currentIndex(), 1);
    EXPECT_EQ(window->lstList->currentItem()->text(), QStringLiteral("Slow"));
    EXPECT_TRUE(window->TabStrips[2]->isEnabled());

    Select(*window, 20);
    EXPECT_TRUE(window->TabStrips[0]->isChecked()) << "a parameter without a list shows the Value tab";
    EXPECT_FALSE(window->txtByteValue->isVisible());
    EXPECT_FALSE(window->cmdSetOneDefault->isVisible());
    EXPECT_FALSE(window->cmdUploadOne->isEnabled());
    EXPECT_FALSE(window->cmdInsertOne->isEnabled());
    EXPECT_TRUE(window->txtValue->isReadOnly());

    auto none = Open({"[PARAMETERS START]", "PARAMETER: 1", "[PARAMETERS END]"}, 0);
    EXPECT_EQ(none->windowTitle(), QStringLiteral("Parameter Settings"));
    EXPECT_FALSE(none->cmbSets->isEnabled());
    EXPECT_FALSE(none->cmdInsert->isEnabled());
}

TEST_F(NewParametersWindowTest, EachEditorRefusesAnOutOfRangeValueWithItsBalloonAndKeepsTheWorkingValue)
{
    branch.Put(QStringLiteral("RQLParameters_DisableRangeCheck"), QStringLiteral("True"));
    auto window = Open();
    ASSERT_TRUE(window->EnforceLimits());
    EXPECT_TRUE(window->FileIndex[2]->isChecked());
    const QColor normal = BoxColour(window->txtValue);
    const QColor refused = platform::ColorFromStored(0xBBBBFF, window->palette());

    window->txtValue->setText(QStringLiteral("25"));
    EXPECT_TRUE(window->ValueBalloonShown);
    EXPECT_EQ(window->ValueBalloon.Title, QStringLiteral("Invalid Value"));
    EXPECT_EQ(window->ValueBalloon.Text,
              QStringLiteral("Please check the description for the valid range for this value."));
    EXPECT_EQ(BoxColour(window->txtValue), refused);
    EXPECT_EQ(window->Values()[3], 15);

    window->txtValue->setText(QStringLiteral("12"));
    EXPECT_FALSE(window->ValueBalloonShown);
    EXPECT_EQ(BoxColour(window->txtValue), normal);
    EXPECT_EQ(window->Values()[3], 12);
    EXPECT_EQ(window->txtByteValue->text(), QStringLiteral("12"));

    window->txtByteValue->setText(QStringLiteral("30"));
    EXPECT_TRUE(window->ByteBalloonShown);
    EXPECT_EQ(window->ByteBalloon.Title, QStringLiteral("Value Out of Range"));
    EXPECT_EQ(window->ByteBalloon.Text, QStringLiteral("The valid range for this value is 10..20."));
    EXPECT_EQ(window->Values()[3], 12);
    window->txtByteValue->setText(QStringLiteral("40000"));
    EXPECT_EQ(window->ByteBalloon.Title, QStringLiteral("Overflow Value"));
    window->txtByteValue->setText(QStringLiteral("19"));
    EXPECT_FALSE(window->ByteBalloonShown);
    EXPECT_EQ(window->Values()[3], 19);
    EXPECT_EQ(window->txtValue->text(), QStringLiteral("19"));

    Select(*window, 4);
    window->TabStrips[2]->click();
    window->cmbBinary->setCurrentIndex(1);
    window->optBinaryState[1]->click();
    EXPECT_EQ(window->Values()[4], 10) << "bit 3 set in 2";
    EXPECT_EQ(window->lblresultingvalue->text(), QStringLiteral("10"));
    window->TabStrips[1]->click();
    window->lstList->setCurrentRow(0);
    EXPECT_EQ(window->Values()[4], 1);

    Select(*window, 3);
    Select(*window, 4);
    EXPECT_TRUE(window->TabStrips[1]->isChecked()) << "the tab last shown comes back";

    window->FileIndex[2]->trigger();
    Select(*window, 3);
    window->txtByteValue->setText(QStringLiteral("200"));
    EXPECT_EQ(window->Values()[3], 200) << "without the limits a byte parameter takes its whole width";
    window->CmdClose->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(branch.TextInFile(QStringLiteral("RQLParameters_DisableRangeCheck")), QStringLiteral("False"));
}

TEST_F(NewParametersWindowTest, LeavingABoxShowsTheLastAcceptedValueAgainUnlessTheListTakesTheFocus)
{
    auto window = Open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QColor normal = BoxColour(window->txtValue);
    window->txtValue->setFocus();
    window->txtValue->setText(QStringLiteral("300"));
    ASSERT_TRUE(window->ValueBalloonShown);
    window->lstParameterList->setFocus();
    EXPECT_EQ(window->txtValue->text(), QStringLiteral("300")) << "the list shows its parameter afresh itself";
    window->txtValue->setFocus();
    window->cmbSets->setFocus();
    EXPECT_EQ(window->txtValue->text(), QStringLiteral("15"));
    EXPECT_EQ(BoxColour(window->txtValue), normal);
    EXPECT_EQ(window->Values()[3], 15);
}

TEST_F(NewParametersWindowTest, ChoosingASetChangesOnlyTheNumbersItNames)
{
    auto window = Open();
    window->Values()[12] = 700;
    window->cmbSets->setCurrentIndex(1);
    emit window->cmbSets->activated(1);
    EXPECT_EQ(window->Values()[3], 11);
    EXPECT_EQ(window->Values()[12], 700);
    EXPECT_EQ(window->txtValue->text(), QStringLiteral("11"));
}

TEST_F(NewParametersWindowTest, CommandsGoIntoTheActiveScriptInBinaryAndInTextForm)
{
    auto window = Open();
    script->setPlainText(QStringLiteral("before after"));
    QTextCursor selection = script->textCursor();
    selection.setPosition(7);
    selection.setPosition(12, QTextCursor::KeepAnchor);
    script->setTextCursor(selection);
    Select(*window, 12);
    window->cmdInsertOne->click();
    EXPECT_EQ(script->toPlainText(), QStringLiteral("before <ESC>&P<12><600 2><* Timeout>\n\n"))
        << "the command takes the selection's place";

    script->clear();
    popupChoices = {2};
    window->cmdInsert->click();
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups[0].items[0].caption, QStringLiteral("Insert Parameters With Names"));
    EXPECT_EQ(script->toPlainText(), QStringLiteral("<ESC>&P<03><015><* Speed>\n<ESC>&P<04><002><* Mode>\n"
                                                    "<ESC>&P<12><600 2><* Timeout>\n\n"));

    script->clear();
    popupChoices = {3};
    window->cmdInsert->click();
    EXPECT_EQ(script->toPlainText(), QString()) << "600 has no place in a one-byte block";
    EXPECT_EQ(asked.last().text, QStringLiteral("Parameter 12 (Timeout) holds 600, which does not fit in 1 byte of "
                                                "its command. Nothing was inserted."));

    QStringList text = kProfile;
    text.insert(4, QStringLiteral("[OPTIONS]"));
    text.insert(5, QStringLiteral("OPTIONMODE: MRXMASCII"));
    text.insert(6, QStringLiteral("[END OPTIONS]"));
    auto textMode = Open(text);
    EXPECT_FALSE(textMode->CmdPrintSlip->isEnabled());
    script->clear();
    textMode->MnuInsert_Click(1);
    EXPECT_EQ(script->toPlainText(), QStringLiteral("!C<CR><LF>\n!H P 3 15<CR><LF>\n!H P 4 2<CR><LF>\n"
                                                    "!H P 12 600<CR><LF>\n!H P 20 0<CR><LF>\n\n"));

    script.reset();
    window->cmdInsertOne->click();
    EXPECT_EQ(asked.size(), 1) << "without a script window nothing is inserted and nothing said";
}

TEST_F(NewParametersWindowTest, ASavedSetFileLoadsBackEqualAndABrokenOneChangesNothing)
{
    QTemporaryDir folder;
    auto window = Open();
    window->Values()[3] = 17;
    window->Values()[12] = 999;
    files.Choose(folder.filePath(QStringLiteral("shop")));
    inputAnswer = QStringLiteral("Shop floor");
    window->FileIndex[0]->trigger();
    const QString saved = folder.filePath(QStringLiteral("shop.pra"));
    ASSERT_TRUE(QFile::exists(saved));
    ASSERT_EQ(inputs.size(), 1);
    EXPECT_EQ(inputs[0].prompt, QStringLiteral("Please enter a description for this parameter set."));

    auto other = Open();
    EXPECT_EQ(other->Values()[3], 15);
    files.Choose(saved);
    other->FileIndex[1]->trigger();
    EXPECT_TRUE(asked.isEmpty()) << "a file of this printer with one set loads without a question";
    ASSERT_EQ(other->cmbSets->count(), 3);
    EXPECT_EQ(other->cmbSets->currentText(), QStringLiteral("Shop floor"));
    for (const int32_t number : {3, 4, 12, 20})
        EXPECT_EQ(other->Values()[size_t(number)], window->Values()[size_t(number)]) << number;
    EXPECT_EQ(other->txtValue->text(), QStringLiteral("17"));

    const QString broken = folder.filePath(QStringLiteral("broken.pra"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[Parameter Export]\r\n[Sets]\r\nSetCount: 1\r\n[Set Start]\r\nCount: 2\r\n3=1\r\n300=1\r\n[Set End]\r\n");
    file.close();
    const ParameterValueTable before = other->Values();
    files.Choose(broken);
    other->FileIndex[1]->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text,
              QStringLiteral("This parameter set file is damaged (line 7: a parameter number lies outside "
                             "0 to 255). No parameter sets were loaded."));
    EXPECT_EQ(other->Values(), before);
    EXPECT_EQ(other->cmbSets->count(), 3);

    auto stranger = Open(QStringList(kProfile).replaceInStrings(QStringLiteral("4711"), QStringLiteral("4712")));
    answers = {platform::vbNo};
    files.Choose(saved);
    stranger->FileIndex[1]->trigger();
    EXPECT_EQ(asked.last().text,
              QStringLiteral("This parameter set file was not designed for this printer, it was "
                             "designed for a Model X (GUID mismatch). Do you want to load it anyway?"));
    EXPECT_EQ(stranger->cmbSets->count(), 2);
    EXPECT_EQ(stranger->Values()[3], 15);
}

TEST_F(NewParametersWindowTest, TheBatchExportNeedsASerialOrParallelConnection)
{
    auto window = Open();
    window->FileIndex[4]->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("You can only export a batch file if you are currently connected to a "
                                            "printer via the serial or parallel interface."));
    EXPECT_TRUE(files.asked.isEmpty());
}

TEST_F(NewParametersWindowTest, TheExportedShellScriptSendsTheValuesToThePrinterAndTheBatchFileNamesThePort)
{
    if (!QFile::exists(QStringLiteral("/bin/sh")))
        GTEST_SKIP() << "no POSIX shell";
    porttest::PseudoTerminal printer;
    ASSERT_TRUE(printer.MakeRaw());
    UsePort(printer.SlavePath(), true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    QTemporaryDir folder;
    const QString shellScript = folder.filePath(QStringLiteral("send.sh"));
    const QString dataFile = folder.filePath(QStringLiteral("data.dat"));
    auto window = Open();
    window->Values()[12] = 100; // one byte for each parameter in the data file
    files.Choose(shellScript);
    window->FileIndex[4]->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].text.endsWith(ParameterBatchExport::kFormsNotice));
    EXPECT_EQ(asked[1].text, QStringLiteral("Export to '") + shellScript + QStringLiteral("' and '") + dataFile +
                                 QStringLiteral("' complete."));
    QFile written(dataFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray data = written.readAll();
    EXPECT_TRUE(data.startsWith(QByteArray("\x1b&P\x00\x03\x14\x0f\x02", 8))) << data.toHex().toStdString();

    // Run by the user from another folder, the script sends the data file to the printer's device.
    QProcess shell;
    shell.setWorkingDirectory(QDir::rootPath());
    shell.start(QStringLiteral("/bin/sh"), {shellScript});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(printer.Read(data.size()), data);

    // The batch file names the port as the port list stores a described one.
    connection->CommSettings->TransmitPort = QStringLiteral("COM1: (/dev/ttyS0)");
    const QString batch = folder.filePath(QStringLiteral("send.bat"));
    files.Choose(batch);
    asked.clear();
    answers = {platform::vbOK, platform::vbYes};
    window->FileIndex[4]->trigger();
    ASSERT_EQ(asked.size(), 3) << "the notice, replacing data.dat, done";
    QFile batchFile(batch);
    ASSERT_TRUE(batchFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(batchFile.readAll(), QByteArray("copy /B data.dat COM1"));
}

TEST_F(NewParametersWindowTest, TheStatusBarTakesTheColourAndReturnsToReady)
{
    auto window = Open();
    window->SetStatusText(QStringLiteral("Values retrieved successfully."));
    window->ShowStatusColour(56320);
    EXPECT_EQ(window->StatusBar1->palette().color(QPalette::Window), QColor(0, 220, 0));
    EXPECT_EQ(window->TimerStTimer->interval(), 5000);
    QMetaObject::invokeMethod(window->TimerStTimer, "timeout", Qt::DirectConnection);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Ready."));
    EXPECT_NE(window->StatusBar1->palette().color(QPalette::Window), QColor(0, 220, 0));
}
