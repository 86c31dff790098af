// The upload window on the offscreen platform: the kinds of the printer
// profile, the file lists kept across a restart, the list commands, the
// transfer of a listed file and the direct upload of stored files to a printer
// on a pseudo-terminal.

#include "maintenance/upload/frmUploadFile.h"

#include "app/Startup.h"
#include "comm/LoopbackPrinter.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsSingleStoredFileByt.h"
#include "maintenance/upload/DirectUpload.h"
#include "platform/InputBox.h"
#include "printer/clsPrinter.h"
#include "support/ConnectionFixture.h"
#include "support/PseudoTerminal.h"
#include "support/RecordingPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest/qtestspontaneevent.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int32_t kFirmwareFontsLogotypes = 0x01 | 0x02 | 0x04;

QStringList Kinds(const frmUploadFile& window)
{
    QStringList kinds;
    for (int i = 0; i < window.cboFileType->count(); ++i)
        kinds << window.cboFileType->itemText(i);
    return kinds;
}

QStringList Shown(const frmUploadFile& window)
{
    QStringList shown;
    for (int i = 0; i < window.lstFiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = window.lstFiles->topLevelItem(i);
        shown << item->text(0) + (item->isSelected() ? QStringLiteral("*") : QString());
    }
    return shown;
}

// Runs the action on the upload window once it waits between blocks.
void AtFirstPause(const std::function<void(frmUploadFile&)>& action)
{
    QTimer::singleShot(0, [action] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* upload = qobject_cast<frmUploadFile*>(window))
                action(*upload);
    });
}

// Closes the upload window as Escape does, once the window waits between blocks.
void EscapeAtFirstPause()
{
    AtFirstPause([](frmUploadFile& upload) { upload.reject(); });
}
} // namespace

class frmUploadFileTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        printer = std::make_shared<clsPrinter>();
        printer->setPrinterName(QStringLiteral("K6800"));
        printer->setPrinterGUID(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        printer->setLegacyInterfaceFlags(kFirmwareFontsLogotypes);
        printer->setLegacyInterfaceEnum(4);
        printer->setCanSelfTest(true);
        Globals()->objPrinters = {printer};
        Globals()->objCurrentPrinter = printer;
        BindGeneralSettings();
        Globals()->objSettings->PrinterType = printer->PrinterGUID();
        m_previousInput = platform::SetInputBoxHandler([this](const platform::InputBoxRequest& request) {
            prompts << request;
            return descriptions.isEmpty() ? request.defaultText : descriptions.takeFirst();
        });
    }
    void TearDown() override
    {
        platform::SetInputBoxHandler(m_previousInput);
        ConnectionFixture::TearDown();
    }
    void BindGeneralSettings()
    {
        Globals()->objSettings = std::make_shared<clsSettings>();
        Startup::BindSettings(*Globals()->objSettings, QStringLiteral("/Quorvel/generalsettings"));
    }
    // The program started again: the settings file read anew.
    void Restart()
    {
        bool created = false;
        ASSERT_TRUE(mdlGeneral::LoadSettings(created, false));
        BindGeneralSettings();
    }
    std::unique_ptr<frmUploadFile> Open()
    {
        auto window = std::make_unique<frmUploadFile>(UploadWindowHost{*connection});
        window->show();
        return window;
    }
    static void Choose(frmUploadFile& window, const QString& kind)
    {
        window.cboFileType->setCurrentIndex(window.cboFileType->findText(kind));
        emit window.cboFileType->activated(window.cboFileType->currentIndex());
    }
    QString MakeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A printer on a pseudo-terminal at the transmit port, taking blocks of blockSize bytes.
    void ConnectPrinter(int32_t blockSize)
    {
        ASSERT_FALSE(terminal.SlavePath().isEmpty());
        ASSERT_TRUE(terminal.MakeRaw());
        connection->CommSettings->SerialTransmitBlockSize = blockSize;
        connection->CommSettings->TransmitBlockSize = blockSize;
        UsePort(terminal.SlavePath(), true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    }

    // The section's descriptions as the settings file on disk holds them, selected ones marked "*".
    static QStringList Stored(const QString& section)
    {
        auto document = std::make_shared<pugi::xml_document>();
        EXPECT_TRUE(document->load_file(mdlGeneral::SettingsFilePath().toUtf8().constData()));
        QStringList names;
        for (const UploadFileList::Entry& entry : UploadFileList(document, QString()).Entries(section))
            names << entry.displayName + (entry.selected ? QStringLiteral("*") : QString());
        return names;
    }
    static void Select(frmUploadFile& window, int row)
    {
        window.lstFiles->clearSelection();
        window.lstFiles->topLevelItem(row)->setSelected(true);
    }
    // Drags the data over the list and drops it there.
    static void DropOn(frmUploadFile& window, QMimeData& data)
    {
        QWidget* target = window.lstFiles->viewport();
        const QPoint point = target->rect().center();
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    static void ClickColumn(frmUploadFile& window, int column)
    {
        emit window.lstFiles->header()->sectionClicked(column);
    }

    std::shared_ptr<clsPrinter> printer;
    QTemporaryDir folder;
    porttest::PseudoTerminal terminal;
    QStringList descriptions;
    QList<platform::InputBoxRequest> prompts;

private:
    platform::InputBoxHandler m_previousInput;
};

TEST_F(frmUploadFileTest, TheProfilesKindsAreOfferedAndAddedFilesAreFoundAfterARestart)
{
    QByteArray font(40, ' ');
    font.replace(5, 12, "  Big Bold  ");
    const QString big = MakeFile(QStringLiteral("big.hvf"), font);
    const QString small = MakeFile(QStringLiteral("small.hvf"), QByteArray(40, 'x'));
    {
        auto window = Open();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Upload File - K6800"));
        EXPECT_EQ(Kinds(*window), QStringList({"Firmware", "Font", "Logotype", "Raw Data"}));
        EXPECT_EQ(window->cboFileType->currentText(), QStringLiteral("Firmware"));
        EXPECT_EQ(window->btnErase->text(), QStringLiteral("&Print Self Test Page"));
        EXPECT_EQ(window->cmdView->text(), QStringLiteral("Show &Current Firmware"));

        Choose(*window, QStringLiteral("Font"));
        EXPECT_EQ(Globals()->objSettings->UploadFileType(), 1);
        EXPECT_FALSE(window->btnErase->isHidden());
        EXPECT_EQ(window->btnErase->text(), QStringLiteral("&Erase all Fonts"));
        EXPECT_TRUE(window->cmdView->isHidden());

        files.Choose(big);
        QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
        files.Choose(small);
        descriptions << QStringLiteral("  Small one ");
        QTest::mouseClick(window->cmdAdd, Qt::LeftButton);

        ASSERT_EQ(prompts.size(), 2);
        EXPECT_EQ(prompts[0].prompt, QStringLiteral("Enter a description for 'big.hvf':"));
        EXPECT_EQ(prompts[0].title, QStringLiteral("Add Font"));
        EXPECT_EQ(prompts[0].defaultText, QStringLiteral("Big Bold")) << "the font's name field, trimmed";
        ASSERT_EQ(files.asked.size(), 2);
        EXPECT_EQ(files.asked[0].title, QStringLiteral("Select Font file"));
        EXPECT_EQ(files.asked[0].filters[0].DisplayText(), QStringLiteral("Font Files (*.hvf)"));
        EXPECT_EQ(files.asked[1].initialFolder, big) << "the last file added to the kind";
        EXPECT_EQ(Shown(*window), QStringList({"Big Bold", "Small one*"}));
        EXPECT_EQ(window->lstFiles->topLevelItem(1)->text(1), small);
        window->reject();
    }
    Restart();
    auto window = Open();
    EXPECT_EQ(window->cboFileType->currentText(), QStringLiteral("Font")) << "the kind used last";
    EXPECT_EQ(Shown(*window), QStringList({"Big Bold", "Small one*"}));
    EXPECT_EQ(frmUploadFile::Tag(window->lstFiles->topLevelItem(0)), big);
    EXPECT_TRUE(shownRecords.isEmpty());
}

// A FIFO chosen as firmware is refused when its header is looked for: the
// window never waits for a writer.
TEST_F(frmUploadFileTest, AFifoChosenAsFirmwareIsAddedUnderItsNameWithoutWaitingForAWriter)
{
    const QString fifo = folder.filePath(QStringLiteral("firmware.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Lets a blocked open go on after a while, and tells that it had to.
    std::atomic<bool> added{false};
    std::atomic<bool> unblocked{false};
    std::thread writer([&] {
        for (int waited = 0; waited < 5000 && !added; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (added)
            return;
        const int end = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (end >= 0) {
            unblocked = true;
            ::close(end);
        }
    });
    auto window = Open();
    ASSERT_EQ(window->cboFileType->currentText(), QStringLiteral("Firmware"));
    files.Choose(fifo);
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    added = true;
    writer.join();

    EXPECT_FALSE(unblocked) << "the window waited for a writer to the FIFO";
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0].defaultText, QStringLiteral("firmware.bin"));
    window->reject();
}

TEST_F(frmUploadFileTest, SwitchingKindsWritesBackTheListLeftAndShowsEachKindsButtons)
{
    auto window = Open();
    Choose(*window, QStringLiteral("Logotype"));
    for (const char* name : {"one", "two"})
        window->AddFileToSettings(QLatin1String("/logos/") + QLatin1String(name), QString::fromLatin1(name),
                                  QStringLiteral("logotype"), true);
    window->ReloadFilesFromXML();
    EXPECT_EQ(Shown(*window), QStringList({"one", "two"}));
    EXPECT_FALSE(window->cmdView->isHidden());
    EXPECT_EQ(window->cmdView->text(), QStringLiteral("&View Logotype..."));
    EXPECT_EQ(window->btnErase->text(), QStringLiteral("&Erase all Logotypes"));

    window->lstFiles->topLevelItem(1)->setSelected(true);
    Choose(*window, QStringLiteral("Raw Data"));
    EXPECT_TRUE(window->cmdView->isHidden());
    EXPECT_TRUE(window->btnErase->isHidden());
    EXPECT_TRUE(Shown(*window).isEmpty());
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<File Display_Name=\"two\" Selected=\"True\">")))
        << "the selection of the list left was written back";

    Choose(*window, QStringLiteral("Logotype"));
    EXPECT_EQ(Shown(*window), QStringList({"one", "two*"}));
    EXPECT_FALSE(window->cmdView->isHidden());

    // A profile without self-test pages hides the firmware kinds' page button;
    // the XML family prints a configuration page.
    printer->setLegacyInterfaceFlags(0x81);
    window->lstFiles->clearSelection();
    window->Form_Activate();
    EXPECT_EQ(Kinds(*window), QStringList({"Firmware", "SPI Firmware", "Raw Data"}));
    printer->setCanSelfTest(false);
    Choose(*window, QStringLiteral("SPI Firmware"));
    EXPECT_TRUE(window->btnErase->isHidden());
    printer->setCanSelfTest(true);
    printer->setLegacyInterfaceEnum(11);
    Choose(*window, QStringLiteral("Firmware"));
    EXPECT_EQ(window->btnErase->text(), QStringLiteral("&Print Config Page"));
}

TEST_F(frmUploadFileTest, ListCommandsKeepTheStoredListEqualToTheShownList)
{
    auto window = Open();
    Choose(*window, QStringLiteral("Raw Data"));
    for (const char* name : {"b", "c", "a"})
        window->AddFileToSettings(QLatin1String("/data/") + QLatin1String(name), QString::fromLatin1(name),
                                  QStringLiteral("rawdata"), true);
    window->ReloadFilesFromXML();
    const QString section = QStringLiteral("rawdata");

    Select(*window, 2);
    QTest::mouseClick(window->cmdDOwn, Qt::LeftButton);
    EXPECT_EQ(Shown(*window), QStringList({"b", "c", "a*"})) << "the last item stays last";
    EXPECT_EQ(Stored(section), QStringList({"b", "c", "a*"})) << "and the list is still written back";
    QTest::mouseClick(window->cmdUp, Qt::LeftButton);
    EXPECT_EQ(Stored(section), QStringList({"b", "a*", "c"}));
    EXPECT_EQ(frmUploadFile::Tag(window->lstFiles->topLevelItem(1)), QStringLiteral("/data/a"));

    ClickColumn(*window, 0);
    EXPECT_EQ(Stored(section), QStringList({"a*", "b", "c"}));
    ClickColumn(*window, 0);
    EXPECT_EQ(Stored(section), QStringList({"c", "b", "a*"}));
    ClickColumn(*window, 0);
    EXPECT_EQ(Stored(section), QStringList({"a*", "b", "c"}));

    // Renamed in place: the item's own entry takes the name at once.
    window->lstFiles->topLevelItem(1)->setText(0, QStringLiteral("beta"));
    EXPECT_EQ(Stored(section), QStringList({"a*", "beta", "c"}));

    Select(*window, 1);
    QTest::mouseClick(window->cmdRemove, Qt::LeftButton);
    EXPECT_EQ(Shown(*window), QStringList({"a", "c"}));
    EXPECT_EQ(Stored(section), QStringList({"a*", "c"}));

    window->lstFiles->clearSelection();
    QTest::mouseClick(window->cmdRemove, Qt::LeftButton);
    QTest::mouseClick(window->cmdUp, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, QStringLiteral("You must select a file to remove."));
    EXPECT_EQ(asked[1].text, QStringLiteral("You must select an item from the list to move before clicking the Up "
                                            "or Down button."));
    EXPECT_EQ(Stored(section), QStringList({"a", "c"}));
    EXPECT_TRUE(shownRecords.isEmpty());
}

TEST_F(frmUploadFileTest, DroppedFilesAreAddedUnderTheirNames)
{
    auto window = Open();
    Choose(*window, QStringLiteral("Logotype"));
    const QStringList paths = {MakeFile(QStringLiteral("x.logo"), "x"), MakeFile(QStringLiteral("y.bmp"), "y")};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])});
    DropOn(*window, data);
    EXPECT_EQ(Shown(*window), QStringList({"x.logo", "y.bmp"})) << "no filter applies to a drop";
    EXPECT_EQ(Stored(QStringLiteral("logotype")), QStringList({"x.logo", "y.bmp"}));

    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.invalid/logo"))});
    DropOn(*window, web);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(
        asked[0].text.startsWith(QStringLiteral("The item you dropped in the upload file window was not a file.")));
    EXPECT_EQ(Shown(*window).size(), 2);
}

TEST_F(frmUploadFileTest, AListedFileIsSentWithItsProgressAndTheWindowReturnsToIdle)
{
    ConnectPrinter(1000);
    QByteArray bytes(2500, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    QString path = MakeFile(QStringLiteral("fw.bin"), bytes);
    auto window = Open();
    QList<UploadTransfer::FollowUp> followUps;
    QObject::connect(window.get(), &frmUploadFile::FileSent,
                     [&](UploadTransfer::FollowUp followUp) { followUps << followUp; });
    QStringList progress;
    QObject::connect(window->ProgressBar1, &QProgressBar::valueChanged,
                     [&](int value) { progress << QString::number(value); });

    std::unique_ptr<QFile> handle;
    EXPECT_EQ(window->UploadFileWithProgressUpdate(path, handle, true, true), 2);
    ASSERT_TRUE(handle);
    EXPECT_EQ(window->cmdBegin->text(), QStringLiteral("Begin Upload")) << "opening only changes nothing";
    EXPECT_EQ(window->UploadFileWithProgressUpdate(path, handle, false, true), 1);
    EXPECT_EQ(terminal.Read(bytes.size()), bytes);
    EXPECT_EQ(progress, QStringList({"8", "17", "22", "0"}));
    EXPECT_EQ(followUps, QList<UploadTransfer::FollowUp>({UploadTransfer::FollowUp::AfterLoadCheck}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(window->cmdBegin->text(), QStringLiteral("Begin Upload"));
    EXPECT_TRUE(window->lstFiles->isEnabled());
    EXPECT_TRUE(window->lblTotalBytes->text().isEmpty());
    EXPECT_FALSE(window->lblstatus->isHidden()) << "the window says how the upload ended";
    EXPECT_EQ(window->lblstatus->text(), QStringLiteral("Upload complete: ") +
                                             UploadTransfer::ByteCountText(bytes.size()) + QStringLiteral(" sent."));

    QString missing = folder.filePath(QStringLiteral("missing.bin"));
    EXPECT_EQ(window->UploadFileWithProgressUpdate(missing, handle, true, true), -1);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, QStringLiteral("Please wait for the presenter motor to spin, then click OK."))
        << "the after-load check follows the sent file";
    EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("An error occurred accessing the file \"") +
                                         folder.filePath(QStringLiteral("missing.bin")) +
                                         QStringLiteral("\". The error was: ")))
        << asked[1].text.toStdString();
    EXPECT_TRUE(missing.isEmpty());
}

TEST_F(frmUploadFileTest, ClosingDuringATransferCancelsItAndClosesAfterIt)
{
    ConnectPrinter(4);
    QString path = MakeFile(QStringLiteral("raw.bin"), QByteArray(64, 'r'));
    auto window = Open();
    std::unique_ptr<QFile> handle;
    EscapeAtFirstPause();
    EXPECT_EQ(window->UploadFileWithProgressUpdate(path, handle, false, true), 1);
    EXPECT_TRUE(window->isVisible()) << "the window stays while the caller's handler runs";
    EXPECT_FALSE(connection->CancelPrint());
    EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(terminal.ReadAvailable(), QByteArray());
    EXPECT_TRUE(asked.isEmpty()) << "Escape asks nothing";
}

// The title bar's close during an upload asks with its three answers; Yes
// stops the upload and tells what the printer took, as a run's Cancel does.
TEST_F(frmUploadFileTest, ClosingAnUploadAsksAndYesTellsWhatThePrinterTook)
{
    LoopbackPrinter slow({LoopbackPrinter::Ending::None, 0, 64, 0});
    ASSERT_NE(slow.Port(), 0) << "no loopback listener";
    RecordingPanel panel;
    Globals()->objMainWindow = &panel;
    connection->CommSettings->TransmitBlockSize = 16 * 1024;
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(slow.Port()), true);
    QString path = MakeFile(QStringLiteral("raw.bin"), QByteArray(4 << 20, 'r'));
    auto window = Open();
    std::unique_ptr<QFile> handle;
    answers = {platform::vbYes};
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (slow.Received() < 64 * 1024)
            return;
        closer.stop();
        // As the window system delivers it: sendEvent would take it for the program's own.
        QCloseEvent titleBarClose;
        QSpontaneKeyEvent::setSpontaneous(&titleBarClose);
        qApp->notify(window.get(), &titleBarClose);
    });
    closer.start();
    EXPECT_EQ(window->UploadFileWithProgressUpdate(path, handle, false, true), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("There is a print operation in progress. Do you want to cancel it?"));
    EXPECT_EQ(asked[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); })) << "the window closes after the transfer";
    ASSERT_TRUE(WaitFor([&] { return slow.Finished() == 1; })) << "the stop ended the connection";
    EXPECT_LT(slow.Received(), 4 << 20);
    EXPECT_EQ(panel.StoppedOutputCounts(), QList<qint64>{slow.Received()}) << qPrintable(panel.lines.join(u'|'));
    Globals()->objMainWindow = nullptr;
}

TEST_F(frmUploadFileTest, AFamily10TransferGivesThePortSettingsBackOnEveryWayOut)
{
    printer->setLegacyInterfaceEnum(10);
    connection->setPollEnabled(true);
    connection->CommSettings->LeavePortsOpen = false;
    const auto restored = [&] { return connection->PollEnabled() && !connection->CommSettings->LeavePortsOpen(); };
    const QString userFile = SettingsFileText();
    {
        auto window = Open();
        QString missing = folder.filePath(QStringLiteral("missing.hex"));
        std::unique_ptr<QFile> handle;
        EXPECT_EQ(window->UploadFileWithProgressUpdate(missing, handle, true, false), -1);
        EXPECT_TRUE(restored()) << "a file that did not open";
        QString path = MakeFile(QStringLiteral("fw.hex"), "fw");
        EXPECT_EQ(window->UploadFileWithProgressUpdate(path, handle, true, false), 2);
        EXPECT_FALSE(connection->PollEnabled());
        EXPECT_TRUE(connection->CommSettings->LeavePortsOpen());
        EXPECT_EQ(SettingsFileText(), userFile) << "what a program killed now would leave";
    }
    EXPECT_TRUE(restored()) << "a window closed between opening and sending";
    EXPECT_EQ(SettingsFileText(), userFile);
}

TEST_F(frmUploadFileTest, StoredFilesAreUploadedDirectlyWithTheirResultCode)
{
    ConnectPrinter(4);
    clsSingleStoredFileByt file;
    file.SetUncompressedData(QByteArray("0123456789"));
    file.SetGeneralLongValue(77);
    file.SetGeneralByteArrayAsString(QStringLiteral("kept"));
    const UploadWindowHost host{*connection};

    EXPECT_EQ(SendStoredFileToUploadWindow(host, file, QStringLiteral("Test Slip")), 0);
    EXPECT_EQ(terminal.Read(10), QByteArray("0123456789"));
    EXPECT_EQ(file.GeneralLongValue(), 77);
    EXPECT_EQ(file.GeneralByteArrayAsString(), QStringLiteral("kept"));

    EscapeAtFirstPause();
    EXPECT_EQ(SendStoredFileToUploadWindow(host, file, QStringLiteral("Test Slip")), 2);
    EXPECT_EQ(terminal.ReadAvailable(), QByteArray());
    EXPECT_FALSE(connection->CancelPrint());
    QString button;
    AtFirstPause([&](frmUploadFile& upload) {
        button = upload.cmdBegin->text();
        QTest::mouseClick(upload.cmdBegin, Qt::LeftButton);
    });
    EXPECT_EQ(SendStoredFileToUploadWindow(host, file, QStringLiteral("Test Slip")), 2);
    EXPECT_EQ(button, QStringLiteral("Cancel"));
    EXPECT_EQ(terminal.ReadAvailable(), QByteArray());

    clsSingleStoredFileByt empty;
    EXPECT_EQ(SendStoredFileToUploadWindow(host, empty, QStringLiteral("Nothing")), 0);

    QString header = MakeFile(QStringLiteral("body.prn"), "BODY");
    EXPECT_EQ(LoadFileIntoStoredFile(host, header, QStringLiteral("Body"), QByteArray("HEADXX"), 4), 0);
    EXPECT_EQ(terminal.Read(8), QByteArray("HEADBODY"));
    QString missing = QStringLiteral("%app%no-such-file.prn");
    EXPECT_EQ(LoadFileIntoStoredFile(host, missing, QStringLiteral("None"), QByteArray(), 0), 1);
    EXPECT_FALSE(missing.startsWith(QStringLiteral("%app%"))) << "the caller receives the expanded name";

    terminal.CloseMaster();
    ASSERT_TRUE(WaitFor([&] { return !connection->bolPortIsOpen || statusChanges > 0; }));
    answers = {platform::vbCancel, platform::vbCancel, platform::vbCancel};
    EXPECT_EQ(SendStoredFileToUploadWindow(host, file, QStringLiteral("Test Slip")), 4);
}

TEST_F(frmUploadFileTest, ADirectUploadAskedForDuringAnotherIsRefusedAsAFailure)
{
    ConnectPrinter(4);
    const UploadWindowHost host{*connection};
    clsSingleStoredFileByt first;
    first.SetUncompressedData(QByteArray("FIRST"));
    clsSingleStoredFileByt second;
    second.SetUncompressedData(QByteArray("SECOND"));
    int32_t secondResult = -1;
    QTimer::singleShot(0, [&] { secondResult = SendStoredFileToUploadWindow(host, second, QStringLiteral("2")); });
    EXPECT_EQ(SendStoredFileToUploadWindow(host, first, QStringLiteral("1")), 0);
    EXPECT_EQ(secondResult, 4);
    EXPECT_EQ(terminal.Read(5), QByteArray("FIRST")) << "nothing of the second is mixed in";
    EXPECT_EQ(terminal.ReadAvailable(), QByteArray());
}
