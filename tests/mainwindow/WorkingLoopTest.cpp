// The working loop as a user meets it: type a script, pick a network printer,
// transmit, and read its answer in the return-data panel.

#include "app/ProgramMain.h"
#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "core/PickFromList.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/DocumentResources.h"
#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "editor/clsDragDropAttachment.h"
#include "editor/frmEdit.h"
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"
#include "script/commands/frmExecuteScript.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

bool WaitFor(const std::function<bool()>& condition, int limitMs = 5000)
{
    QDeadlineTimer deadline(limitMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class WorkingLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(mdlGeneral::GetConfigurationFolder()).removeRecursively();
        QDir().mkpath(mdlGeneral::GetConfigurationFolder());
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return answers.isEmpty() ? int(platform::vbOK) : answers.takeFirst();
        });
        // The printer answers whatever it gets with its status line.
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        QObject::connect(&printer, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = printer.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                const QByteArray data = peer->readAll();
                received += data;
                peer->write("READY\r");
            });
        });
        ASSERT_EQ(ProgramMain::Main(*qApp, arguments), -1);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<frmMain*>(widget))
                window = candidate;
        ASSERT_NE(window, nullptr);
        // This test folder has no description files: the start-up said so.
        asked.clear();
    }
    void TearDown() override
    {
        if (window) {
            window->clsIO->CommSettings->LeavePortsOpen = false;
            // What a test typed is thrown away.
            answers = {platform::vbNoToAll};
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(window.isNull()) << "the program ended";
        platform::SetMessageBoxHandler({});
    }

    // As the port popup takes a port into use.
    void UsePort(const QString& port)
    {
        window->clsIO->CommSettings->TransmitPort = port;
        window->clsIO->ChangePortName(port);
    }
    // The network printer this fixture listens as.
    QString PrinterPort() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()); }

    QAction* Transmit() const
    {
        for (QAction* action : window->tbrToolbar->actions())
            if (action->objectName() == QStringLiteral("Transmit"))
                return action;
        return nullptr;
    }

    static frmExecuteScript* ProgressWindow()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* progress = qobject_cast<frmExecuteScript*>(widget))
                return progress;
        return nullptr;
    }

    // The command line of the start.
    QStringList arguments;
    QTcpServer printer;
    QByteArray received;
    QPointer<frmMain> window;
    QList<platform::MessageRequest> asked;
    QList<int> answers;
};

} // namespace

TEST_F(WorkingLoopTest, TypeTransmitAndReadTheAnswer)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr) << "a new document waits at start-up";
    EXPECT_EQ(editor->DisplayName(), QStringLiteral("Data Window 1"));
    ASSERT_NE(Transmit(), nullptr);

    UsePort(PrinterPort());
    window->clsIO->CommSettings->LeavePortsOpen = true;
    Globals()->objSettings->ReturnData = 1;
    // The first start's introduction is typed over.
    QTest::keyClick(editor->txtEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor->txtEdit, QStringLiteral("Hello<CR><LF><h 1B40>"));
    Transmit()->trigger();

    EXPECT_TRUE(WaitFor([&] { return received.size() >= 9; }));
    EXPECT_EQ(received.toHex(' '), "48 65 6c 6c 6f 0d 0a 1b 40");
    // The printer answers "READY" and CR; the panel shows it in hexadecimal.
    EXPECT_TRUE(WaitFor([&] {
        return window->txtReturnData->toPlainText().contains(QStringLiteral("52 45 41 44 59 0D"));
    })) << window->txtReturnData->toPlainText().toStdString();
    EXPECT_TRUE(asked.isEmpty()) << (asked.isEmpty() ? std::string() : asked[0].text.toStdString());
}

TEST_F(WorkingLoopTest, TransmitToASerialDeviceAndToTheEmulator)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("Hello<CR><LF><h 1B40>"));

    porttest::PseudoTerminal terminal;
    ASSERT_FALSE(terminal.SlavePath().isEmpty());
    UsePort(terminal.SlavePath());
    Transmit()->trigger();
    EXPECT_EQ(terminal.Read(9).toHex(' '), "48 65 6c 6c 6f 0d 0a 1b 40");

    QByteArray emulated;
    QObject::connect(window->clsIO.get(), &clsCommuncation::EmulationDataOutByt,
                     [&](const QByteArray& data, int32_t length) { emulated += data.left(length); });
    UsePort(clsCommuncation::kEmulationMode);
    Transmit()->trigger();
    EXPECT_EQ(emulated.toHex(' '), "48 65 6c 6c 6f 0d 0a 1b 40");
    EXPECT_TRUE(asked.isEmpty()) << (asked.isEmpty() ? std::string() : asked[0].text.toStdString());
}

TEST_F(WorkingLoopTest, AScriptErrorIsShownAndItsTextSelected)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    UsePort(PrinterPort());
    const struct {
        const char* script;
        int32_t status;
        const char* selected;
    } cases[] = {
        {"first line\r\n<BOGUS>", script::ErrUnrecognizedCommand, "BOGUS"},
        {"ok<65>\r\n<66 x>", script::ErrWrongParameterType, "x"},
        {"ok<65>\r\n<66 >", script::ErrSpaceBeforeClosingBracket, ">"},
    };
    for (const auto& c : cases) {
        asked.clear();
        editor->SetText(QString::fromLatin1(c.script));
        Transmit()->trigger();
        ASSERT_EQ(asked.size(), 1) << c.script;
        EXPECT_TRUE(asked[0].text.startsWith(script::ErrorString(c.status))) << asked[0].text.toStdString();
        EXPECT_EQ(asked[0].title, QStringLiteral("Quorvel Script Runtime Error"));
        EXPECT_EQ(editor->SelText(), QString::fromLatin1(c.selected)) << c.script;
    }
    EXPECT_TRUE(received.isEmpty()) << "nothing was sent";
}

TEST_F(WorkingLoopTest, ClosingWithAnUnsavedDocumentAsksAndCancelKeepsTheProgram)
{
    window->ActiveEditor()->SetText(QStringLiteral("unsaved"));
    answers = {platform::vbCancel};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Do you want to save changes to Data Window 1?"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(Globals(), nullptr) << "the program goes on";
}

TEST_F(WorkingLoopTest, CloseAllAsksOncePerChangedDocumentUnlessAnsweredForAll)
{
    const auto makeChanged = [this](int count) {
        for (int n = 0; n < count; ++n)
            window->CreateNewEditForm()->SetText(QStringLiteral("text"));
    };
    window->ActiveEditor()->SetText(QStringLiteral("first"));
    makeChanged(2);
    const int open = int(window->mdiArea->subWindowList().size());
    answers = {platform::vbCancel};
    EXPECT_FALSE(window->Close_All());
    EXPECT_EQ(window->mdiArea->subWindowList().size(), open) << "Cancel keeps every document";

    // Without a way to save, Yes keeps the document rather than lose it.
    answers = {platform::vbYes};
    EXPECT_FALSE(window->Close_All());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].title, QStringLiteral("Save Changes"));
    EXPECT_EQ(asked[1].buttons, platform::MsgButtons::YesNoCancelToAll);

    asked.clear();
    answers = {platform::vbNoToAll};
    EXPECT_TRUE(window->Close_All());
    EXPECT_EQ(asked.size(), 1) << "one answer for all changed documents";
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
}

TEST_F(WorkingLoopTest, ACommandOfThePanelGoesIntoTheDocument)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    QTreeWidgetItem* category = window->lstCommands->topLevelItem(0);
    ASSERT_NE(category, nullptr);
    ASSERT_GT(category->childCount(), 0);
    emit window->lstCommands->itemDoubleClicked(category->child(0), 0);
    EXPECT_FALSE(editor->Text().isEmpty());
    EXPECT_TRUE(editor->Changed());
}

TEST_F(WorkingLoopTest, TheProgressWindowCountsTheBytesOfThisRun)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(ProgressWindow(), nullptr);
    UsePort(PrinterPort());
    editor->SetText(QString(1199, QLatin1Char('A')) + QStringLiteral("<65>"));
    for (int run = 0; run < 2; ++run) {
        Transmit()->trigger();
        EXPECT_EQ(ProgressWindow()->BufferCaption(), QStringLiteral("1,200 bytes written.")) << "run " << run;
    }
    EXPECT_TRUE(WaitFor([&] { return received.size() >= 2400; }));
    QLocale::setDefault(saved);
}

TEST_F(WorkingLoopTest, EscapeOnTheProgressWindowCancelsTheRunWithoutAnErrorBox)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    frmExecuteScript* progress = ProgressWindow();
    ASSERT_NE(progress, nullptr);
    UsePort(PrinterPort());
    editor->SetText(QStringLiteral("<65><66><67><68><69><70>"));
    int checks = 0;
    const QMetaObject::Connection pressing =
        QObject::connect(window->objScriptProcessor.get(), &clsScriptProcessor::IdleCheck, [&](bool&) {
            if (checks++ == 0)
                QTest::keyClick(progress, Qt::Key_Escape);
        });
    Transmit()->trigger();
    QObject::disconnect(pressing);
    EXPECT_EQ(window->objScriptProcessor->LastError(), script::ErrCanceled);
    EXPECT_TRUE(asked.isEmpty()) << (asked.isEmpty() ? std::string() : asked[0].title.toStdString());
    EXPECT_EQ(window->StatusText(), QStringLiteral("The user canceled the operation"));
    EXPECT_FALSE(progress->isVisible()) << "the window goes with the run";
    EXPECT_TRUE(Transmit()->isEnabled()) << "the next run can start";
}

namespace {
// A collection file holding the script, written as the program saves one.
QString WriteCollection(const QString& path, const QString& script)
{
    FakeCollectionForm saved;
    saved.script = script;
    clsQuorvelCollection collection;
    collection.SetForm(&saved);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(collection.GetSaveReadyData()) <= 0)
        return QString();
    return path;
}

} // namespace

// A second start with a file hands it to this copy, whose timer opens it in a
// window of its own; a file that cannot be read is reported and opens nothing.
TEST_F(WorkingLoopTest, AFileHandedOverBySecondStartOpensHere)
{
    Globals()->objSettings->CreateNewInstance = false;
    QTemporaryDir folder;
    const QString job = WriteCollection(folder.filePath(QStringLiteral("job.qvc")), QStringLiteral("Handed<CR>over"));
    ASSERT_FALSE(job.isEmpty());

    const auto startWith = [](const QString& path) {
        QProcess second;
        second.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-FILE"), path});
        // This copy answers the second one's questions while it waits; a
        // program started under the sanitizers takes seconds to load.
        EXPECT_TRUE(
            WaitFor([&] { return second.waitForFinished(10) || second.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    };
    const int windowsBefore = window->mdiArea->subWindowList().size();
    startWith(job);
    ASSERT_TRUE(WaitFor([&] { return window->mdiArea->subWindowList().size() == windowsBefore + 1; }));
    frmEdit* opened = window->ActiveEditor();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Filename(), job);
    EXPECT_EQ(opened->Text(), QStringLiteral("Handed<CR>over"));
    EXPECT_FALSE(opened->Changed());

    asked.clear();
    startWith(folder.filePath(QStringLiteral("gone.qvc")));
    ASSERT_TRUE(WaitFor([&] { return !asked.isEmpty(); }));
    EXPECT_EQ(asked.at(0).text, QStringLiteral("The file gone.qvc could not be opened because an error occurred. The "
                                               "error was: File Not Found. The open operation has been aborted."));
    EXPECT_EQ(window->mdiArea->subWindowList().size(), windowsBefore + 1) << "no window is left for it";
}

namespace {
// The text of a PDF file, pages separated by form feeds; empty without pdftotext.
QString PdfText(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

QAction* MenuItem(QMenuBar& bar, const QString& menu, const QString& item)
{
    for (QAction* title : bar.actions())
        if (title->menu() && title->text() == menu)
            for (QAction* action : title->menu()->actions())
                if (action->text() == item)
                    return action;
    return nullptr;
}
} // namespace

// A document long enough for several pages prints every line once, in order,
// and every page carries the frame with the same page total.
TEST_F(WorkingLoopTest, PrintingADocumentGivesFramedNumberedPages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("printout.pdf"));
    int dialogs = 0;
    platform::SetPrintDialogHandler([&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    QStringList lines;
    for (int i = 1; i <= 250; ++i)
        lines << QStringLiteral("Line%1").arg(i, 3, 10, QLatin1Char('0'));
    editor->SetText(lines.join(QStringLiteral("\r\n")));
    QAction* print = MenuItem(*window->menuBar(), QStringLiteral("&File"), QStringLiteral("&Print..."));
    ASSERT_NE(print, nullptr);
    print->trigger();

    ASSERT_EQ(dialogs, 1);
    QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GT(pages.size(), 1) << "250 lines take more than one page";
    const QString name = QStringLiteral("Document Name: ") + editor->windowTitle();
    QString body;
    for (int page = 1; page <= pages.size(); ++page) {
        const QString& text = pages[page - 1];
        EXPECT_TRUE(text.contains(QStringLiteral("Quorvel Printout"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages.size()))) << page;
        EXPECT_TRUE(text.contains(name)) << page;
        EXPECT_TRUE(text.contains(QStringLiteral(" - V."))) << page;
        static const QRegularExpression bodyLine(QStringLiteral("Line\\d{3}"));
        for (const QRegularExpressionMatch& match : bodyLine.globalMatch(text))
            body += match.captured() + QLatin1Char(' ');
    }
    EXPECT_EQ(body.trimmed(), lines.join(QLatin1Char(' '))) << "every line once, in order";
    platform::SetPrintDialogHandler({});
}

// The panel prints under its own name; nothing to print, or a cancelled
// dialog, prints nothing.
TEST_F(WorkingLoopTest, PrintingTheReturnDataPanel)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("panel.pdf"));
    bool accept = true;
    int dialogs = 0;
    platform::SetPrintDialogHandler([&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return accept;
    });
    QAction* print = MenuItem(*window->menuBar(), QStringLiteral("&Return Data"), QStringLiteral("&Print..."));
    ASSERT_NE(print, nullptr);

    window->ClearReturnData();
    print->trigger();
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).text, QStringLiteral("There is no data in the data window."));

    window->AddText(QStringLiteral("READY 42"), QString(), 0, false, false, false, 0, 0, true);
    accept = false;
    print->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled dialog prints nothing";

    accept = true;
    print->trigger();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("READY 42"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Document Name: Return Data Window")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1) << "one page";
    platform::SetPrintDialogHandler({});
}

namespace {
class StartWithFileTest : public WorkingLoopTest {
protected:
    StartWithFileTest()
    {
        job = WriteCollection(folder.filePath(QStringLiteral("start.qvc")), QStringLiteral("Started<CR>"));
        arguments = {QStringLiteral("-file"), job};
    }
    QTemporaryDir folder;
    QString job;
};
} // namespace

TEST_F(StartWithFileTest, TheFileOfTheCommandLineOpensInTheShownWindow)
{
    ASSERT_FALSE(job.isEmpty());
    EXPECT_TRUE(window->isVisible());
    frmEdit* opened = window->ActiveEditor();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Filename(), job);
    EXPECT_EQ(opened->Text(), QStringLiteral("Started<CR>"));
}

// The last posted bytes go to the chosen file exactly as they came.
TEST_F(WorkingLoopTest, TheLastPostedDataIsSavedAsABinaryFile)
{
    QAction* save = MenuItem(*window->menuBar(), QStringLiteral("&Return Data"),
                             QStringLiteral("Save Last Posted Data as Binary File..."));
    ASSERT_NE(save, nullptr);
    emit window->mnuReturnData->aboutToShow();
    EXPECT_FALSE(save->isEnabled()) << "nothing posted yet";

    const QByteArray posted("\x1b\x00READY\r\xff", 9);
    window->PostDataByt(posted, int32_t(posted.size()), QStringLiteral("Status"), QString(), 255);
    emit window->mnuReturnData->aboutToShow();
    ASSERT_TRUE(save->isEnabled());

    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("posted.bin"));
    qvtest::ScriptedFileDialogs files;
    files.Choose(target);
    save->trigger();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), posted);
}

TEST_F(WorkingLoopTest, AScriptSendsAFileAndAResourceWholeAndADroppedFileGoesOutToo)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    QTemporaryDir folder;
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.append(char(i * 7));
    const QString path = folder.filePath(QStringLiteral("x.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString name = QStringLiteral("logo");
    QString key;
    ASSERT_EQ(editor->Resources().EasyAddResourceByDataByt("logo bytes", name, QString(), key), 0);

    porttest::PseudoTerminal terminal;
    ASSERT_FALSE(terminal.SlavePath().isEmpty());
    UsePort(terminal.SlavePath());
    editor->SetText(QStringLiteral("A<FILE '") + path + QStringLiteral("'>B<RESOURCE 'logo'>C"));
    Transmit()->trigger();
    const QByteArray expected = "A" + bytes + "B" + "logo bytes" + "C";
    EXPECT_EQ(terminal.Read(expected.size()), expected);
    EXPECT_TRUE(asked.isEmpty()) << (asked.isEmpty() ? std::string() : asked[0].text.toStdString());

    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->tbrToolbar, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->tbrToolbar, &drop);
    EXPECT_EQ(terminal.Read(bytes.size()), bytes) << "a file dropped on the toolbar goes to the printer";

    editor->SetText(QStringLiteral("<FILE '") + folder.filePath(QStringLiteral("missing.bin")) + QStringLiteral("'>"));
    Transmit()->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith(script::ErrorString(script::ErrFileNotFound))) << asked[0].text.toStdString();
    EXPECT_TRUE(terminal.ReadAvailable().isEmpty());
}

namespace {

std::unique_ptr<QMimeData> DroppedFile(const QString& path)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

// A mail attachment: the shell's file-group descriptor names it, one content format holds it.
std::unique_ptr<QMimeData> DroppedAttachment(const QString& name, const QByteArray& bytes)
{
    QByteArray descriptor(4 + 592, '\0');
    descriptor[0] = 1;
    for (qsizetype c = 0; c < name.size(); ++c)
        descriptor[4 + 72 + 2 * c] = char(name[c].unicode());
    auto data = std::make_unique<QMimeData>();
    data->setData(clsDragDropAttachment::FormatName(QStringLiteral("FileGroupDescriptorW")), descriptor);
    data->setData(clsDragDropAttachment::ContentsFormat(0), bytes);
    return data;
}

// Drops the data on the widget as the desktop does: the drag enters, then drops.
bool Drop(QWidget& target, QMimeData& data)
{
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return enter.isAccepted();
}

} // namespace

// Documents dropped on the toolbar or on the empty window open as documents;
// only other files and attachments dropped on the toolbar go to the printer.
TEST_F(WorkingLoopTest, DroppedDocumentsOpenAndOnlyDataOnTheToolbarGoesToThePrinter)
{
    QTemporaryDir folder;
    const QString document = WriteCollection(folder.filePath(QStringLiteral("job.qvc")), QStringLiteral("dropped"));
    ASSERT_FALSE(document.isEmpty());
    QFile documentFile(document);
    ASSERT_TRUE(documentFile.open(QIODevice::ReadOnly));
    const QByteArray documentBytes = documentFile.readAll();
    const QString raw = folder.filePath(QStringLiteral("raw.bin"));
    QFile rawFile(raw);
    ASSERT_TRUE(rawFile.open(QIODevice::WriteOnly));
    rawFile.write("\x1b@raw");
    rawFile.close();
    porttest::PseudoTerminal terminal;
    ASSERT_FALSE(terminal.SlavePath().isEmpty());
    UsePort(terminal.SlavePath());

    const struct {
        const char* name;
        std::function<std::unique_ptr<QMimeData>()> data;
        bool onToolbar;
        QString openedAs;
        QByteArray printed;
    } cases[] = {
        {"document on the toolbar", [&] { return DroppedFile(document); }, true, document, {}},
        {"document on the empty window", [&] { return DroppedFile(document); }, false, document, {}},
        {"data file on the toolbar", [&] { return DroppedFile(raw); }, true, {}, "\x1b@raw"},
        {"attachment on the toolbar", [] { return DroppedAttachment("mail.prn", "\x1b@mail"); }, true, {}, "\x1b@mail"},
        {"document attachment on the window",
         [&] { return DroppedAttachment("job.qvc", documentBytes); },
         false,
         QStringLiteral("job.qvc"),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers = {platform::vbNoToAll};
        ASSERT_TRUE(window->Close_All());
        asked.clear();
        const std::unique_ptr<QMimeData> data = c.data();
        QWidget& target = c.onToolbar ? static_cast<QWidget&>(*window->tbrToolbar) : *window;
        EXPECT_TRUE(Drop(target, *data));
        frmEdit* opened = window->ActiveEditor();
        EXPECT_EQ(opened ? opened->Filename() : QString(), c.openedAs);
        if (opened) {
            EXPECT_EQ(opened->Text(), QStringLiteral("dropped"));
        }
        if (c.printed.isEmpty())
            EXPECT_TRUE(terminal.ReadAvailable().isEmpty()) << "a document never goes to the printer";
        else
            EXPECT_EQ(terminal.Read(c.printed.size()), c.printed);
        EXPECT_TRUE(asked.isEmpty()) << (asked.isEmpty() ? std::string() : asked[0].text.toStdString());
    }
}

// Files dropped on the window go into an untouched editor rather than a new
// one; plain text is taken as script text, and several files are asked about
// together or one by one, the last import choice offered first.
TEST_F(WorkingLoopTest, DroppedFilesFillAnUntouchedEditorAndSeveralAreAskedAbout)
{
    QTemporaryDir folder;
    const QString document = WriteCollection(folder.filePath(QStringLiteral("job.qvc")), QStringLiteral("dropped"));
    ASSERT_FALSE(document.isEmpty());
    QFile documentFile(document);
    ASSERT_TRUE(documentFile.open(QIODevice::ReadOnly));
    const QByteArray documentBytes = documentFile.readAll();
    const auto writeText = [&folder](const char* name, const QByteArray& text) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        return file.fileName();
    };
    const QString first = writeText("first.txt", "one ");
    const QString second = writeText("second.txt", "two");
    const auto files = [](const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    };
    QList<mdlGeneral::PickListRequest> picked;
    const mdlGeneral::PickListHandler previous =
        mdlGeneral::SetPickListHandler([&picked](const mdlGeneral::PickListRequest& request) {
            picked.append(request);
            return int32_t(0);
        });

    const struct {
        const char* name;
        std::function<std::unique_ptr<QMimeData>()> data;
        QString filename, exportName, text;
        QStringList captions;
    } cases[] = {
        {"a document", [&] { return files({document}); }, document, {}, QStringLiteral("dropped"), {}},
        {"a document attachment",
         [&] { return DroppedAttachment(QStringLiteral("job.qvc"), documentBytes); },
         QStringLiteral("job.qvc"),
         QStringLiteral("job.qvc"),
         QStringLiteral("dropped"),
         {}},
        {"a plain text file", [&] { return files({first}); }, {}, {}, QStringLiteral("one "), {}},
        {"two plain text files",
         [&] {
             return files({first, second});
         },
         {},
         {},
         QStringLiteral("one two"),
         {QStringLiteral("Process Multiple Files"), QStringLiteral("Select Processing Option")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers = {platform::vbNoToAll};
        ASSERT_TRUE(window->Close_All());
        asked.clear();
        picked.clear();
        Globals()->objSettings->LastImportOption = 2;
        frmEdit* untouched = window->CreateNewEditForm();
        ASSERT_TRUE(untouched->IsVirgin());
        const std::unique_ptr<QMimeData> data = c.data();
        EXPECT_TRUE(Drop(*window, *data));
        EXPECT_EQ(window->ActiveEditor(), untouched) << "no second window";
        EXPECT_EQ(window->findChild<QMdiArea*>()->subWindowList().size(), 1);
        EXPECT_EQ(untouched->Filename(), c.filename);
        EXPECT_EQ(untouched->ExportName(), c.exportName);
        EXPECT_EQ(untouched->Text(), c.text);
        QStringList captions;
        for (const mdlGeneral::PickListRequest& request : picked)
            captions.append(request.Caption);
        EXPECT_EQ(captions, c.captions);
        if (picked.size() == 2) {
            EXPECT_EQ(picked[1].PreselectedIndex, 2) << "the last import choice is offered first";
        }
        EXPECT_TRUE(asked.isEmpty()) << (asked.isEmpty() ? std::string() : asked[0].text.toStdString());
    }
    mdlGeneral::SetPickListHandler(previous);
}
