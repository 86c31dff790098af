#include "MainWindowFixture.h"

#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "editor/frmEdit.h"
#include "editor/frmProgress.h"
#include "emulator/FrmEmu.h"
#include "emulator/PrintoutPicture.h"
#include "emulator/clsEmulator.h"
#include "emulator/clsEmulatorSettings.h"
#include "emulator/frmEmuSensors.h"
#include "platform/WindowUnits.h"
#include "support/ScriptedFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>
#include <QtEndian>

namespace {

// The golden printouts sit beside these tests. To draw them again
// after a deliberate change of the rendering, run this suite once with
// QV_UPDATE_GOLDEN=1 and commit the changed files.
QString GoldenFile(const QString& name) { return QStringLiteral(QV_TESTS_DIR "/mainwindow/golden/") + name; }

QImage Page(const QByteArray& image, int32_t widthBytes, int32_t lines)
{
    QImage picture(widthBytes * 8, lines, QImage::Format_RGB32);
    for (int32_t y = 0; y < lines; ++y)
        for (int32_t x = 0; x < widthBytes * 8; ++x) {
            const bool black = (uint8_t(image.at(y * widthBytes + x / 8)) >> (7 - x % 8)) & 1;
            picture.setPixel(x, y, black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return picture;
}

// Bold "Hello" as the printer draws it with bold set as its default font attribute.
QImage BoldHelloReference()
{
    clsEmulator emulator;
    emulator.SetSendProgress(false);
    emulator.SetParameter(12, 0x80);
    QImage page;
    QObject::connect(&emulator, &clsEmulator::Printout, &emulator,
                     [&](const QByteArray& image, const QByteArray&, int32_t lines) {
                         page = Page(image, emulator.ImageBufferWidth(), lines);
                     });
    emulator.RecieveByteData(QByteArray("Hello\n\x1E"));
    return page;
}

QImage Golden(const QString& name, const QImage& reference)
{
    if (qEnvironmentVariableIsSet("QV_UPDATE_GOLDEN")) {
        EXPECT_TRUE(reference.save(GoldenFile(name)));
    }
    return QImage(GoldenFile(name)).convertToFormat(QImage::Format_RGB32);
}

// The rows of the window's command list once it shows everything reported.
int Rows(const FrmEmu* emulator)
{
    EXPECT_TRUE(QTest::qWaitFor([emulator] { return emulator->UpToDate(); }, 2000));
    return emulator->lstCommands->model()->rowCount();
}

// The first row whose description holds the text; invalid when none does.
QModelIndex RowDescribing(const FrmEmu* emulator, const QString& text)
{
    const QAbstractItemModel& rows = *emulator->lstCommands->model();
    for (int row = 0; row < Rows(emulator); ++row)
        if (rows.index(row, 3).data().toString().contains(text))
            return rows.index(row, 0);
    return {};
}

QAction* ItemOf(const QMenu* menu, const QString& text)
{
    for (QAction* item : menu->actions())
        if (item->text() == text)
            return item;
    return nullptr;
}

class EmulatorWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Scripts typed for a test are left unsaved when the program closes.
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return int(request.buttons == platform::MsgButtons::YesNoCancelToAll ? platform::vbNo : platform::vbOK);
        });
    }

    // The program with "Emulation Mode", chosen in the popup, as its transmit port.
    frmMain* StartOnTheEmulator()
    {
        frmMain* window = Start();
        if (!window)
            return nullptr;
        emit window->mnuTransmitPorts->aboutToShow();
        QAction* emulation = ItemOf(window->mnuTransmitPorts, QStringLiteral("Emulation Mode"));
        EXPECT_NE(emulation, nullptr);
        if (emulation)
            emulation->trigger();
        EXPECT_EQ(window->clsIO->CommSettings->TransmitPort(), QStringLiteral("Emulation Mode"));
        return window;
    }

    static void Transmit(frmMain* window, const QString& script)
    {
        frmEdit* editor = window->CreateNewEditForm();
        ASSERT_NE(editor, nullptr);
        editor->txtEdit->setPlainText(script);
        window->Transmit();
        const FrmEmu* emulator = window->EmulatorWindow();
        EXPECT_TRUE(QTest::qWaitFor([emulator] { return emulator->UpToDate(); }, 2000));
    }

    QList<platform::MessageRequest> asked;
    qvtest::ScriptedFileDialogs files;
};

TEST_F(EmulatorWindowTest, ATransmittedReceiptIsRetainedAndShownDotForDot)
{
    frmMain* window = StartOnTheEmulator();
    ASSERT_NE(window, nullptr);
    Transmit(window, QStringLiteral("<ESC>B<1>Hello<LF><RS>"));
    FrmEmu* emulator = window->EmulatorWindow();
    ASSERT_EQ(emulator->lngPrintCount(), 1);

    const QString name = emulator->strGetSelectionName();
    const QRegularExpressionMatch parts =
        QRegularExpression(QStringLiteral(R"(^([1-9]?\d):\d\d:\d\d (\d+)mm (\d+) items$)")).match(name);
    ASSERT_TRUE(parts.hasMatch()) << qPrintable(name);
    EXPECT_LT(parts.captured(1).toInt(), 24);
    const QImage shown = emulator->Viewer->Drawn();
    EXPECT_EQ(parts.captured(2).toInt(), shown.height() / 8);
    EXPECT_EQ(parts.captured(3).toInt(), Rows(emulator));
    EXPECT_GT(Rows(emulator), 0);
    EXPECT_EQ(emulator->cmbPrints->currentText(), name) << "the newest printout is selected";
    EXPECT_EQ(emulator->cmbPrints->count(), 1);

    const QImage golden = Golden(QStringLiteral("bold-hello.png"), BoldHelloReference());
    ASSERT_FALSE(golden.isNull());
    EXPECT_EQ(BoldHelloReference(), golden) << "the emulator draws bold text as it did";
    EXPECT_EQ(shown, golden) << "the window shows the page bold, dot for dot";
    EXPECT_EQ(emulator->Viewer->grab().toImage().convertToFormat(QImage::Format_RGB32), shown) << "and paints it so";

    // Bold as the font's default attribute, set by a parameter.
    Transmit(window, QStringLiteral("<ESC>&P<12><128>Hello<LF><RS>"));
    EXPECT_EQ(emulator->lngPrintCount(), 2);
    EXPECT_EQ(emulator->Viewer->Drawn(), golden) << "the window shows the newest page dot for dot";
    Close(window);
}

TEST_F(EmulatorWindowTest, ExportsWriteTheSelectedPrintoutsBytesAndPicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    frmMain* window = StartOnTheEmulator();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->mnuEmu, nullptr);
    QAction* exportBitmap = ItemOf(window->mnuEmu, QStringLiteral("Export Bitmap..."));
    QAction* exportBuffer = ItemOf(window->mnuEmu, QStringLiteral("Export Buffer..."));
    ASSERT_TRUE(exportBitmap && exportBuffer);

    asked.clear();
    exportBitmap->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("You must have a complete printout selected to export to a bitmap."));

    const QByteArray sent("Line\n\x1E", 6);
    Transmit(window, QStringLiteral("Line<LF><RS>"));
    FrmEmu* emulator = window->EmulatorWindow();
    ASSERT_EQ(emulator->lngPrintCount(), 1);

    const QString bitmap = folder.filePath(QStringLiteral("page.bmp"));
    files.Choose(bitmap);
    exportBitmap->trigger();
    ASSERT_FALSE(files.asked.isEmpty());
    EXPECT_EQ(files.asked.constLast().title, QStringLiteral("Save Emulator Bitmap File"));
    QFile file(bitmap);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bmp = file.readAll();
    file.close();
    const QImage shown = emulator->ShownPrintout();
    ASSERT_GE(bmp.size(), 62);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<int32_t>(bmp.constData() + 18), 640);
    EXPECT_EQ(qFromLittleEndian<int32_t>(bmp.constData() + 22), -shown.height());
    EXPECT_EQ(qFromLittleEndian<uint16_t>(bmp.constData() + 28), 1);
    ASSERT_EQ(bmp.size(), 62 + 80 * shown.height());
    EXPECT_EQ(Page(bmp.mid(62), 80, shown.height()), shown.convertToFormat(QImage::Format_RGB32))
        << "the file holds the page as shown, top line first";
    EXPECT_TRUE(Globals()->objSettings->objSaverLoader->GS(QStringLiteral("LastSaveEmuBMP")).endsWith("page.bmp"));

    const QString buffer = folder.filePath(QStringLiteral("page.prn"));
    files.Choose(buffer);
    exportBuffer->trigger();
    file.setFileName(buffer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), sent) << "exactly the bytes received";
    file.close();

    // A page being received is no complete printout.
    Transmit(window, QStringLiteral("Partial<LF>"));
    EXPECT_EQ(emulator->cmbPrints->currentText(), QStringLiteral("(Incomplete Printout)"));
    asked.clear();
    exportBuffer->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("You must have a complete printout selected to export to the buffer."));
    Close(window);
}

TEST_F(EmulatorWindowTest, AtTheFirstStartTypingALineAndTransmittingShowsItsPrintout)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->clsIO->CommSettings->TransmitPort(), QStringLiteral("Emulation Mode"));
    // The first timers of the shown window have run, as before a user's first key.
    QTest::qWait(1500);
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr) << "the script, not the emulator, has the keyboard";

    QTest::keyClicks(editor->txtEdit, QStringLiteral("Hello"));
    QAction* transmit = nullptr;
    for (QAction* action : window->tbrToolbar->actions())
        if (action->objectName() == QStringLiteral("Transmit"))
            transmit = action;
    ASSERT_NE(transmit, nullptr);
    ASSERT_TRUE(transmit->isEnabled());
    transmit->trigger();

    FrmEmu* emulator = window->EmulatorWindow();
    ASSERT_TRUE(QTest::qWaitFor([emulator] { return emulator->UpToDate(); }, 2000));
    EXPECT_EQ(emulator->lngPrintCount(), 1);
    ASSERT_NE(window->mdiArea->activeSubWindow(), nullptr);
    EXPECT_EQ(window->mdiArea->activeSubWindow()->widget(), emulator) << "the printout is shown";
    EXPECT_TRUE(transmit->isEnabled()) << "the next line can be sent while the printout is in front";
    Close(window);
}

TEST_F(EmulatorWindowTest, AnEnquiryIsAnsweredIntoTheReturnDataPanel)
{
    frmMain* window = StartOnTheEmulator();
    ASSERT_NE(window, nullptr);
    Globals()->objSettings->ReturnData = 1;
    window->txtReturnData->clear();
    // The paper-status enquiry of a printer with no fault answers ACK.
    Transmit(window, QStringLiteral("<ESC><ENQ><1>"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return window->txtReturnData->toPlainText().contains(QStringLiteral("Received (1 bytes)\n06"));
    })) << window->txtReturnData->toPlainText().toStdString();
    Close(window);
}

TEST_F(EmulatorWindowTest, AFileSentDirectlyIsPrintedAndClosingOnlyHidesTheWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.filePath(QStringLiteral("receipt.prn"));
    QFile receipt(name);
    ASSERT_TRUE(receipt.open(QIODevice::WriteOnly));
    receipt.write("One\n\x1ETwo\n\x1E");
    receipt.close();
    frmMain* window = StartOnTheEmulator();
    ASSERT_NE(window, nullptr);
    files.Choose(name);
    ItemOf(window->mnuEmu, QStringLiteral("Send File Directly..."))->trigger();
    FrmEmu* emulator = window->EmulatorWindow();
    // An earlier send's words do not stay.
    window->stbStatus->showMessage(QStringLiteral("The send of old.prn was stopped: the emulator took 1 of 2 bytes."));
    EXPECT_TRUE(QTest::qWaitFor([window] { return window->IsAvailable(); }, 10000)) << "the send ends by itself";
    EXPECT_EQ(window->stbStatus->currentMessage(),
              QStringLiteral("The send of receipt.prn ended: the emulator took the whole file, 10 of 10 bytes."));
    EXPECT_EQ(emulator->lngPrintCount(), 2);
    EXPECT_EQ(emulator->cmbPrints->count(), 2);

    auto* frame = qobject_cast<QMdiSubWindow*>(emulator->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(window->EmulatorWindow(), emulator) << "the window lives on";
    QAction* show = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&View"))
            show = ItemOf(menu->menu(), QStringLiteral("&Emulation Window"));
    ASSERT_NE(show, nullptr);
    show->trigger();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(emulator->lngPrintCount(), 2) << "with the same printouts";
    Close(window);
}

// A long file goes block by block from the event loop: the progress line
// shows, and Cancel stops the send before the next block.
TEST_F(EmulatorWindowTest, CancelStopsAFileSentDirectlyBetweenTwoBlocks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.filePath(QStringLiteral("long.prn"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    constexpr qint64 kBlock = 64 * 1024;
    const QByteArray block = QByteArray("Line of a long uncut job\n").repeated(kBlock / 25 + 1).left(kBlock);
    for (int i = 0; i < 200; ++i)
        file.write(block);
    file.close();
    const qint64 total = 200 * kBlock;
    frmMain* window = StartOnTheEmulator();
    ASSERT_NE(window, nullptr);
    files.Choose(name);
    ItemOf(window->mnuEmu, QStringLiteral("Send File Directly..."))->trigger();

    frmProgress* progress = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (auto* line = qobject_cast<frmProgress*>(shown);
                    line && line->isVisible() && line->lblProgress->text().contains(" of "))
                    progress = line;
            return progress != nullptr;
        },
        10000))
        << "the progress line shows while the blocks go";
    EXPECT_FALSE(window->IsAvailable()) << "the send is the program's work";
    // A click into the main window must not bury the Cancel under it.
    EXPECT_EQ(progress->parentWidget(), window);
    ASSERT_NE(progress->windowHandle(), nullptr);
    EXPECT_EQ(progress->windowHandle()->transientParent(), window->windowHandle());
    QTest::mouseClick(progress->cmdCancel, Qt::LeftButton);
    const QString shownAtCancel = progress->lblProgress->text();

    ASSERT_TRUE(QTest::qWaitFor([window] { return window->IsAvailable(); }, 10000)) << "the send ends";
    const QString told = window->stbStatus->currentMessage();
    const QRegularExpressionMatch sent =
        QRegularExpression(QStringLiteral("^The send of long.prn was stopped: the emulator took (.+) of (.+) bytes.$"))
            .match(told);
    ASSERT_TRUE(sent.hasMatch()) << told.toStdString();
    EXPECT_EQ(sent.captured(2), QLocale().toString(total));
    EXPECT_TRUE(shownAtCancel.contains(sent.captured(1) + QStringLiteral(" of "))) << "no block after the Cancel";
    const qint64 taken = QLocale().toLongLong(sent.captured(1));
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, total);
    EXPECT_EQ(taken % kBlock, 0) << "whole blocks";
    Close(window);
}

// Closing during a send asks whether to stop it. A send that ends while the
// question waits takes the question down, and the close goes on.
TEST_F(EmulatorWindowTest, ASendThatEndsWhileTheCloseQuestionWaitsWithdrawsTheQuestion)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.filePath(QStringLiteral("job.prn"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(QByteArray("Line of a job\n").repeated(200000)) > 0);
    file.close();
    frmMain* started = StartOnTheEmulator();
    ASSERT_NE(started, nullptr);
    QPointer<frmMain> window(started);
    files.Choose(name);
    ItemOf(window->mnuEmu, QStringLiteral("Send File Directly..."))->trigger();
    ASSERT_FALSE(window->IsAvailable()) << "the send runs";

    const auto sending = [] {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (qobject_cast<frmProgress*>(shown) && shown->isVisible())
                return true;
        return false;
    };
    bool askedToStop = false;
    bool outlivedTheSend = false;
    platform::SetMessageBoxHandler([&](const platform::MessageRequest& request) {
        asked.append(request);
        if (!request.text.endsWith(QStringLiteral(" Stop it and close Quorvel?")))
            return int(request.buttons == platform::MsgButtons::YesNoCancelToAll ? platform::vbNo : platform::vbOK);
        askedToStop = true;
        // A box as the program shows one; its user looks away for as long as the send takes.
        QDialog question(window);
        QTimer look;
        QDeadlineTimer afterTheSend(QDeadlineTimer::Forever);
        QObject::connect(&look, &QTimer::timeout, &question, [&] {
            if (sending())
                return;
            if (afterTheSend.isForever())
                afterTheSend.setRemainingTime(2000);
            if (afterTheSend.hasExpired()) {
                outlivedTheSend = true;
                question.done(QDialog::Rejected);
            }
        });
        look.start(20);
        return int(question.exec() == QDialog::Accepted ? platform::vbYes : platform::vbNo);
    });

    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 30000)) << "the close goes on once the send ended";
    EXPECT_TRUE(askedToStop);
    EXPECT_FALSE(outlivedTheSend) << "the question stayed after the send it named had ended";
    if (window)
        Close(window);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* widget, int& paints) : m_paints(paints) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    int& m_paints;
};

// The window on its own, over the program's registry.
class EmulatorWindowAlone : public EmulatorWindowTest {
protected:
    void SetUp() override
    {
        EmulatorWindowTest::SetUp();
        window = Start();
        ASSERT_NE(window, nullptr);
        emulator = window->EmulatorWindow();
    }
    void TearDown() override
    {
        Close(window);
        EmulatorWindowTest::TearDown();
    }

    // Delivers the bytes and waits until the window shows what they changed.
    void Feed(const QByteArray& bytes)
    {
        emulator->ReceieveByteData(bytes, int32_t(bytes.size()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return emulator->UpToDate(); }, 2000));
    }

    frmMain* window = nullptr;
    FrmEmu* emulator = nullptr;
};

// Once the page being received is listed and selected, the view shows that
// page as choosing it does, not the printout before it.
TEST_F(EmulatorWindowAlone, TheSelectedIncompletePrintoutIsThePageShown)
{
    Feed("Page 1\n\x1E");
    const QImage finished = emulator->ShownPrintout();
    ASSERT_FALSE(finished.isNull());
    Feed(QByteArray("A line of a long job without a cut\n").repeated(200));
    ASSERT_EQ(emulator->cmbPrints->currentText(), QStringLiteral("(Incomplete Printout)"));
    const QImage shown = emulator->ShownPrintout();
    EXPECT_NE(shown, finished) << "not the page before";
    emit emulator->cmbPrints->activated(emulator->cmbPrints->currentIndex());
    EXPECT_EQ(emulator->ShownPrintout(), shown) << "what choosing the entry shows";
}

TEST_F(EmulatorWindowAlone, TheRingKeepsTheNewestPrintoutsAndListsThePageBeingReceived)
{
    Globals()->objEMUsettings->PrintsRetained = 3;
    emulator->ResetRetainedCount();
    for (int page = 1; page <= 5; ++page)
        Feed("Page " + QByteArray::number(page) + "\n\x1E");
    EXPECT_EQ(emulator->lngPrintCount(), 3);
    EXPECT_EQ(emulator->cmbPrints->count(), 3);
    EXPECT_EQ(emulator->cmbPrints->currentIndex(), 2);

    Feed("Next\n");
    EXPECT_EQ(emulator->cmbPrints->count(), 4);
    EXPECT_EQ(emulator->cmbPrints->itemText(3), QStringLiteral("(Incomplete Printout)"));
    const int rowsOfNext = Rows(emulator);
    EXPECT_GT(rowsOfNext, 0);
    Feed("More\n");
    EXPECT_EQ(emulator->cmbPrints->count(), 4) << "listed once per page";

    // An older printout shows its own rows; the new page's rows follow them.
    emulator->cmbPrints->setCurrentIndex(0);
    emit emulator->cmbPrints->activated(0);
    const int rowsOfOld = Rows(emulator);
    EXPECT_GT(rowsOfOld, 0);
    Feed("\x1E");
    EXPECT_EQ(emulator->cmbPrints->count(), 3);
    EXPECT_EQ(emulator->cmbPrints->currentIndex(), 2);

    Globals()->objEMUsettings->PrintsRetained = 2;
    emulator->ResetRetainedCount();
    EXPECT_EQ(emulator->lngPrintCount(), 2);
}

// Deliveries that follow each other within a frame are drawn together: the last
// page is drawn once the stream pauses, and a page after the pause is drawn too.
TEST_F(EmulatorWindowAlone, AStreamOfPagesEndsDrawnWithItsLastPage)
{
    int paints = 0;
    PaintCounter counter(emulator->Viewer, paints);
    // Counted from the last delivery on: a slow build may draw every page of the
    // stream, a fast one holds them for the frame's end.
    for (int page = 1; page <= 5; ++page) {
        if (page > 1)
            QCoreApplication::processEvents();
        const QByteArray bytes = "Page " + QByteArray::number(page) + "\n\x1E";
        emulator->ReceieveByteData(bytes, int32_t(bytes.size()));
    }
    const int whileStreaming = paints;
    EXPECT_TRUE(QTest::qWaitFor([&] { return emulator->UpToDate() && paints > whileStreaming; }, 2000))
        << "the stream's end is drawn";

    QTest::qWait(100);
    const int beforeNext = paints;
    Feed("Next\n\x1E");
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > beforeNext; }, 2000)) << "a page after a pause is drawn";
}

// A page longer than the emulator keeps: the buffer file holds what was kept,
// and the box and the list say how much of the page it lacks.
TEST_F(EmulatorWindowAlone, ExportBufferOfACutRecordSaysWhatTheFileLacks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    emulator->objEmulator->SetInputQueueLimit(64);
    const QByteArray page = QByteArray("A line of a page longer than the record\n").repeated(10) + "\x1E";
    Feed(page);
    ASSERT_EQ(emulator->lngPrintCount(), 1);
    const QString listed = emulator->cmbPrints->currentText();
    EXPECT_TRUE(listed.startsWith(emulator->strGetSelectionName())) << listed.toStdString();

    const QString buffer = folder.filePath(QStringLiteral("cut.prn"));
    files.Choose(buffer);
    asked.clear();
    ItemOf(window->mnuEmu, QStringLiteral("Export Buffer..."))->trigger();
    QFile file(buffer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    EXPECT_EQ(kept, page.right(64)) << "the newest bytes of the page, as many as the emulator keeps";
    const QString lacking = QLocale().toString(page.size() - kept.size());
    ASSERT_EQ(asked.size(), 1) << "the export says the file is no whole copy";
    EXPECT_EQ(asked[0].text, QStringLiteral("%1 holds the last %2 bytes the emulator received for this page; it lacks "
                                            "the page's first %3 bytes. The emulator keeps at most 64 bytes of a "
                                            "page (its input queue) and drops the oldest of a longer one.")
                                 .arg(QDir::toNativeSeparators(buffer), QLocale().toString(kept.size()), lacking));
    EXPECT_EQ(listed,
              emulator->strGetSelectionName() + QStringLiteral(" (record cut: first %1 bytes not kept)").arg(lacking));

    // A page the record holds whole exports without a word.
    Feed("Short\n\x1E");
    asked.clear();
    files.Choose(folder.filePath(QStringLiteral("whole.prn")));
    ItemOf(window->mnuEmu, QStringLiteral("Export Buffer..."))->trigger();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(emulator->cmbPrints->currentText(), emulator->strGetSelectionName());
}

TEST_F(EmulatorWindowAlone, TheFeedKeyFollowsTheLeftButtonAndLatchesWithTheRight)
{
    clsEmulator& printer = *emulator->objEmulator;
    QTest::mousePress(emulator->chkFeed, Qt::LeftButton);
    EXPECT_TRUE(printer.SensorStatus() & clsEmulator::FeedButton);
    QTest::mouseRelease(emulator->chkFeed, Qt::LeftButton);
    EXPECT_FALSE(printer.SensorStatus() & clsEmulator::FeedButton);
    QTest::mousePress(emulator->chkFeed, Qt::RightButton);
    QTest::mouseRelease(emulator->chkFeed, Qt::RightButton);
    EXPECT_TRUE(printer.SensorStatus() & clsEmulator::FeedButton);
    QTest::mousePress(emulator->chkFeed, Qt::RightButton);
    EXPECT_FALSE(printer.SensorStatus() & clsEmulator::FeedButton);
}

// The lamp shows the emulator's LED: steady while all is well, flashing on an error.
TEST_F(EmulatorWindowAlone, TheLampFollowsTheLed)
{
    const auto lamp = [this](const char* colour) {
        return QTest::qWaitFor([&] { return emulator->Shape1->styleSheet().contains(QLatin1String(colour)); }, 2000);
    };
    EXPECT_TRUE(lamp("#ffff00"));
    emulator->objEmulator->SetErrorStatus(1, true);
    EXPECT_TRUE(lamp("#808000"));
    EXPECT_TRUE(lamp("#ffff00"));
}

TEST_F(EmulatorWindowAlone, PowerClearsTheCommandsAndConfigAsksForTheEmulatorPort)
{
    Feed("Kept\n\x1E");
    ASSERT_GT(Rows(emulator), 0);
    emulator->cmdHardReset->click();
    EXPECT_EQ(Rows(emulator), 0);
    EXPECT_EQ(emulator->lngPrintCount(), 1);

    // No port, where the first start chose the emulator.
    window->clsIO->CommSettings->TransmitPort = QString();
    window->clsIO->ChangePortName(QString());
    asked.clear();
    bool optionsAsked = false;
    QObject::connect(emulator, &FrmEmu::OptionsRequested, [&optionsAsked] { optionsAsked = true; });
    emulator->BtnConfig->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("You must have the emulator selected as your transmitting port in order "
                                            "to configure its settings."));
    EXPECT_FALSE(optionsAsked);
}

TEST_F(EmulatorWindowAlone, NoticesOfTheEmulatedFlashReachTheReturnDataPanel)
{
    window->txtReturnData->clear();
    Feed(QByteArray("\x1B&\x04", 3));
    const QString panel = window->txtReturnData->toPlainText();
    const int at = panel.indexOf(QStringLiteral("The emulated printer's flash memory was stored to disk"));
    ASSERT_GE(at, 0) << qPrintable(panel);
    QTextCursor cursor(window->txtReturnData->document());
    cursor.setPosition(at + 1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0xC0, 0xFF));
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(EmulatorWindowAlone, APrintoutTallerThanThePictureIsShownCutWithOneMessage)
{
    window->txtReturnData->clear();
    emulator->objEmulator->SetSendProgress(false);
    Feed(QByteArray("x\n").repeated(800) + "\x1E");
    ASSERT_EQ(emulator->lngPrintCount(), 1);
    ASSERT_GT(emulator->strGetSelectionName().section(QLatin1Char(' '), 1, 1).chopped(2).toInt() * 8, 16384);
    EXPECT_EQ(emulator->ShownPrintout().height(), 16384);
    EXPECT_EQ(window->txtReturnData->toPlainText().count(QStringLiteral("The emulated printout was too large to be "
                                                                        "displayed. Only the first 16384 pixel lines "
                                                                        "are shown.")),
              1);
}

// Choosing a row marks its area; a click on the picture chooses the row whose area holds it.
TEST_F(EmulatorWindowAlone, RowsAndAreasChooseEachOther)
{
    Globals()->objEMUsettings->AlphaLevel = 255;
    Globals()->objEMUsettings->Color = 0x0000FF;
    Feed("Area\n\x1E");
    const QModelIndex drawn = RowDescribing(emulator, QStringLiteral("converted to text"));
    ASSERT_TRUE(drawn.isValid());
    emulator->lstCommands->setCurrentIndex(drawn);
    emit emulator->lstCommands->clicked(drawn);
    const QImage marked = emulator->Viewer->Drawn();
    const QImage clean = emulator->ShownPrintout().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(marked.convertToFormat(QImage::Format_RGB32), clean) << "the area is marked";

    emulator->lstCommands->setCurrentIndex(QModelIndex());
    emulator->lstCommands->clearSelection();
    // The middle of the marked area, in the view.
    int left = marked.width(), top = marked.height(), right = 0, bottom = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) == qRgb(255, 0, 0)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right);
    const QPoint middle((left + right) / 2 + emulator->Viewer->x(), (top + bottom) / 2 + emulator->Viewer->y());
    QTest::mousePress(emulator->Container, Qt::LeftButton, {}, middle);
    EXPECT_EQ(emulator->lstCommands->currentIndex(), drawn);
}

// Dragging the splitter up makes the command list taller and keeps its height at once.
TEST_F(EmulatorWindowAlone, TheSplitterSharesTheHeightAndKeepsTheShare)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(emulator->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->resize(700, 600);
    const int before = emulator->lstCommands->height();
    ASSERT_GT(before, 0);
    QTest::mousePress(emulator->imgSplitter, Qt::LeftButton, {}, QPoint(5, 1));
    QTest::mouseMove(emulator->imgSplitter, QPoint(5, -9));
    QTest::mouseRelease(emulator->imgSplitter, Qt::LeftButton, {}, QPoint(5, -9));
    EXPECT_EQ(emulator->lstCommands->height(), before + 10);
    EXPECT_EQ(platform::PixelsFromTwips(Globals()->objEMUsettings->ProgressHeight()), before + 10);

    // A drag that would leave the view no room is refused.
    QTest::mousePress(emulator->imgSplitter, Qt::LeftButton, {}, QPoint(5, 1));
    QTest::mouseMove(emulator->imgSplitter, QPoint(5, -2000));
    QTest::mouseRelease(emulator->imgSplitter, Qt::LeftButton, {}, QPoint(5, -2000));
    EXPECT_EQ(emulator->lstCommands->height(), before + 10);
}

TEST_F(EmulatorWindowAlone, TheSensorsDialogLinksItsBoxesAndAppliesOnOK)
{
    clsEmulator& printer = *emulator->objEmulator;
    printer.SetErrorStatus(3, true);
    printer.SetSensor(clsEmulator::PaperOut);
    printer.SetErrorStatus(11, true);
    frmEmuSensors dialog(printer);
    EXPECT_TRUE(dialog.ChkErrors.at(3)->isChecked());
    EXPECT_TRUE(dialog.ChkSensors.at(clsEmulator::PaperOut)->isChecked());
    EXPECT_TRUE(dialog.optOneTime.at(11)->isChecked());

    dialog.ChkSensors.at(clsEmulator::HeadLifted)->setChecked(true);
    EXPECT_TRUE(dialog.ChkErrors.at(4)->isChecked());
    dialog.ChkErrors.at(4)->setChecked(false);
    EXPECT_FALSE(dialog.ChkSensors.at(clsEmulator::HeadLifted)->isChecked());
    dialog.ChkErrors.at(2)->setChecked(true);
    EXPECT_TRUE(dialog.ChkSensors.at(clsEmulator::CutterNotHome)->isChecked());

    // Leaving the temperature box checks over-temperature from it; a value out of range keeps the focus.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.txtTemp->setFocus();
    dialog.txtTemp->setText(QStringLiteral("90"));
    QTest::keyClick(dialog.txtTemp, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.ChkErrors.at(6)->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtTemp);
    dialog.txtTemp->setText(QStringLiteral("30"));
    QTest::keyClick(dialog.txtTemp, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.ChkErrors.at(6)->isChecked());
    EXPECT_NE(QApplication::focusWidget(), dialog.txtTemp);

    dialog.optNoOneTime->setChecked(true);
    dialog.ChkErrors.at(6)->setChecked(true);
    dialog.txtTemp->setText(QStringLiteral("40"));
    dialog.cmdAccept->click();
    EXPECT_TRUE(printer.ErrorStatus(2));
    EXPECT_TRUE(printer.ErrorStatus(3));
    EXPECT_FALSE(printer.ErrorStatus(11)) << "no one-time error chosen clears the pending one";
    EXPECT_FALSE(printer.ErrorStatus(6)) << "the temperature, applied last, decides";
    EXPECT_EQ(printer.HeadTemp(), 40);
    EXPECT_EQ(printer.SensorStatus(), clsEmulator::WideMediaGuide | clsEmulator::NarrowMediaGuide |
                                          clsEmulator::PaperOut | clsEmulator::CutterNotHome)
        << "the media guides of the sensed width stay";
}

} // namespace
