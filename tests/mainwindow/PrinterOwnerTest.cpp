// The work that runs owns the printer: no command of the main window, no tool
// window and no timer writes into a job, closes its connection or opens
// another; the commands that would be refused are shown disabled meanwhile;
// and closing the program during a tool's send or a drop of several files asks
// first and releases nothing under the work.

#include "MainWindowFixture.h"

#include "accessory/UtilityBarControl.h"
#include "comm/LoopbackPrinter.h"
#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "editor/frmEdit.h"
#include "graphics/BitmapFiles.h"
#include "graphicsui/FrmConversion.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"
#include "support/CautiousDialogs.h"
#include "support/PortTestSupport.h"
#include "support/ScriptedFileDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QWidgetAction>

#include <functional>
#include <memory>

namespace {

constexpr int kJobBytes = 64 * 1024;

// The printer takes the job's first byte and then holds the rest until it is
// told to read on: the job is under way, its wait pumping events, for as long
// as the test needs.
LoopbackPrinter::Behaviour Holding() { return {LoopbackPrinter::Ending::Stall, 1, 0, 0}; }

// A command of the main window: an action of a menu or a toolbar, a button of
// the utility bar or an entry of the command panel, named by where it is.
struct Command {
    QString name;
    std::function<void()> take;
};

QString MenuPath(const QAction* action)
{
    QStringList path{action->text(), action->objectName()};
    for (const QObject* owner = action->parent(); owner; owner = owner->parent())
        if (const auto* menu = qobject_cast<const QMenu*>(owner))
            path.prepend(menu->title());
    return path.join(QLatin1Char('/'));
}

// Every command found by walking the window's widgets. Menus filled as they
// open are opened first.
QList<Command> Commands(frmMain& window)
{
    QList<Command> commands;
    QSet<QAction*> seen;
    const auto add = [&](QAction* action) {
        if (seen.contains(action) || action->isSeparator() || action->menu())
            return;
        seen.insert(action);
        commands.append({MenuPath(action), [action = QPointer<QAction>(action)] {
                             if (action)
                                 action->trigger();
                         }});
    };
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            add(action);
    }
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            add(action);
    for (QToolButton* button : window.tbrUtilibar->findChildren<QToolButton*>())
        commands.append({QStringLiteral("Utilibar/") + button->text(), [button = QPointer<QToolButton>(button)] {
                             if (button)
                                 button->click();
                         }});
    // The panel's entries, by a double click and by Return on the selected entry.
    for (QTreeWidgetItemIterator entry(window.lstCommands); *entry; ++entry) {
        const QString text = (*entry)->text(0);
        const auto found = [&window, text] {
            const QList<QTreeWidgetItem*> items =
                window.lstCommands->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
            return items.isEmpty() ? nullptr : items.first();
        };
        commands.append({QStringLiteral("Command panel/") + text, [&window, found] {
                             if (QTreeWidgetItem* item = found())
                                 emit window.lstCommands->itemDoubleClicked(item, 0);
                         }});
        commands.append({QStringLiteral("Command panel (Return)/") + text, [&window, found] {
                             if (QTreeWidgetItem* item = found()) {
                                 window.lstCommands->setCurrentItem(item);
                                 window.lstCommands->setFocus();
                                 QTest::keyClick(window.lstCommands, Qt::Key_Return);
                             }
                         }});
    }
    // A command typed into the quick command box, sent by Return.
    commands.append({QStringLiteral("Quick command box"), [&window] {
                         QComboBox* box = window.CmbRecentCommands;
                         box->setFocus();
                         box->setEditText(QStringLiteral("QUICK<LF>"));
                         QTest::keyClick(box, Qt::Key_Return);
                     }});
    // Two commands of one name are told apart by their order.
    QHash<QString, int> count;
    for (Command& command : commands)
        if (const int before = count[command.name]++; before > 0)
            command.name += QStringLiteral(" #%1").arg(before + 1);
    return commands;
}

class PrinterOwnerTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        dialogs = std::make_unique<qvtest::CautiousDialogs>();
        // A file to read is chosen wherever one is asked for, so that a
        // command that sends a file gets as far as its send; nothing is saved.
        ASSERT_TRUE(files.isValid());
        chosen = files.filePath(QStringLiteral("chosen.prn"));
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'B')) == 4096);
        file.close();
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest& request) {
            fileQuestions.append(request.title);
            return request.kind == platform::FileDialogRequest::Open ? platform::FileDialogAnswer{true, chosen, 1}
                                                                     : platform::FileDialogAnswer{};
        });
        window = Start();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (window) {
            UnloadDocuments();
            Close(window.data());
        }
        dialogs.reset();
        MainWindowTest::TearDown();
    }

    void UsePrinter(const LoopbackPrinter& printer)
    {
        ASSERT_NE(printer.Port(), 0) << "no loopback listener";
        clsCommuncation& io = *window->clsIO;
        io.CommSettings->LeavePortsOpen = true;
        // The printer holds the job for as long as a command takes.
        io.CommSettings->TCPWriteTimeout = 60000;
        io.CommSettings->TransmitPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port());
        io.ChangePortName(io.CommSettings->TransmitPort());
    }

    // Transmits a job to the printer and takes the step inside the job's
    // wait, once the printer has its first byte; then lets the printer read
    // on and waits for the run to end. False when the job never reached the printer.
    bool DuringAJob(LoopbackPrinter& printer, const std::function<void()>& step)
    {
        UsePrinter(printer);
        frmEdit* job = window->CreateNewEditForm();
        job->SetText(QStringLiteral("<STRING %1 65>").arg(kJobBytes));
        bool stepped = false;
        QTimer actor;
        actor.setInterval(0);
        QObject::connect(&actor, &QTimer::timeout, [&] {
            if (stepped || printer.Received() == 0)
                return;
            stepped = true;
            step();
            printer.Resume();
        });
        actor.start();
        window->Transmit();
        actor.stop();
        printer.Resume();
        return stepped;
    }

    // The printer read the job's bytes and nothing else, on one connection,
    // and the job ended as it says, with the count it states: whole, or, where
    // a command stopped it (closing its document), as far as it went.
    void ExpectTheJobTrue(const LoopbackPrinter& printer)
    {
        const int32_t status = window->objScriptProcessor->LastError();
        const int32_t stated = window->clsIO->BytesWritten;
        // The connection ends here, so that one opened behind it would be served and counted.
        window->clsIO->ClosePorts(false);
        EXPECT_TRUE(porttest::WaitUntil(
            [&] { return printer.Received() >= stated && printer.Finished() == printer.Connections().size(); }));
        QTest::qWait(20);
        const QList<QByteArray> connections = printer.Connections();
        ASSERT_EQ(connections.size(), 1) << "the job's own connection only";
        const QByteArray& received = connections[0];
        EXPECT_EQ(received.count('A'), received.size()) << "the job's bytes and nothing between them";
        EXPECT_EQ(received.size(), stated) << "the count the job states";
        if (status == script::ErrCanceled)
            EXPECT_LT(stated, kJobBytes);
        else
            EXPECT_EQ(std::pair(status, stated), std::pair(0, kJobBytes)) << "the job ended whole";
    }

    void UnloadDocuments()
    {
        for (frmEdit* editor : window->findChildren<frmEdit*>()) {
            editor->SetChanged(false);
            editor->Unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The names of the main window's commands. The documents' own windows are
    // not the main window's: they come and go with them, so they are unloaded first.
    QStringList CommandNames()
    {
        UnloadDocuments();
        QStringList names;
        for (const Command& command : Commands(*window))
            names.append(command.name);
        return names;
    }

    // Takes the main window's command of that name as it is now, closing what it opens.
    void TakeCommandNamed(const QString& name)
    {
        for (const Command& command : Commands(*window))
            if (command.name == name)
                TakeClosingWhatOpens(command.take);
    }

    // Closes what a command opened: modal windows while they wait, the others once it has returned.
    void TakeClosingWhatOpens(const std::function<void()>& take)
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        QSet<QWidget*> shown;
        for (QWidget* widget : before)
            if (widget->isVisible())
                shown.insert(widget);
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start();
        take();
        closer.stop();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && !shown.contains(widget))
                widget->close();
    }

    static void ChooseKind(FrmConversion& conversion, const QString& kind)
    {
        for (QAction* item : conversion.FormatIndex->actions())
            if (item->text() == kind)
                item->trigger();
    }

    // A job on the emulator, its blocks small so that its wait pumps events
    // between them: the step is taken there, once the emulator has its first
    // block. What the connection handed to the emulator is kept.
    bool DuringAnEmulationJob(const std::function<void()>& step, QByteArray& emulated)
    {
        clsCommuncation& io = *window->clsIO;
        io.CommSettings->TransmitBlockSize = kEmulationBlockBytes;
        io.CommSettings->TransmitPort = clsCommuncation::kEmulationMode;
        io.ChangePortName(io.CommSettings->TransmitPort());
        frmEdit* job = window->CreateNewEditForm();
        job->SetText(QStringLiteral("<STRING %1 65>").arg(kEmulationJobBytes));
        bool stepped = false;
        QTimer actor;
        actor.setInterval(0);
        QObject::connect(&actor, &QTimer::timeout, [&] {
            if (stepped || emulated.isEmpty())
                return;
            stepped = true;
            step();
        });
        const QMetaObject::Connection handed =
            QObject::connect(&io, &clsCommuncation::EmulationDataOutByt, [&](const QByteArray& data, int32_t length) {
                emulated.append(data.left(length));
                if (!stepped)
                    QCoreApplication::processEvents();
            });
        actor.start();
        window->Transmit();
        actor.stop();
        QObject::disconnect(handed);
        return stepped;
    }

    static constexpr int kEmulationBlockBytes = 256;
    static constexpr int kEmulationJobBytes = 4096;

    QTemporaryDir files;
    QString chosen;
    QStringList fileQuestions;
    std::unique_ptr<qvtest::CautiousDialogs> dialogs;
    QPointer<frmMain> window;
};

} // namespace

// Every command of the main window, found by walking its menus, toolbars,
// context menus, utility bar and command panel, taken while a Transmit sends
// a job: the printer gets the job whole, on one connection, and the job ends
// with status 0 and the count it sent. A command added later is taken too.
TEST_F(PrinterOwnerTest, EveryCommandDuringATransmitLeavesTheJobWholeOnItsOneConnection)
{
    const QStringList names = CommandNames();
    ASSERT_GT(names.size(), 40) << "the window's commands were found";
    for (const QString& name : std::as_const(names)) {
        SCOPED_TRACE(name.toStdString());
        LoopbackPrinter printer(Holding());
        const bool stepped = DuringAJob(printer, [&] { TakeCommandNamed(name); });
        ASSERT_TRUE(stepped);
        ASSERT_FALSE(window.isNull()) << "no command closes the program under the job";
        ExpectTheJobTrue(printer);
        UnloadDocuments();
    }
}

// The same walk during a job on the emulator: each job ends whole, with the
// count it sent, and nothing asks for a file to send to the emulator while the
// job has it.
TEST_F(PrinterOwnerTest, EveryCommandDuringAnEmulationJobLeavesTheJobWhole)
{
    const QStringList names = CommandNames();
    ASSERT_GT(names.size(), 40) << "the window's commands were found";
    for (const QString& name : std::as_const(names)) {
        SCOPED_TRACE(name.toStdString());
        QByteArray emulated;
        QStringList askedDuringTheJob;
        const bool stepped = DuringAnEmulationJob(
            [&] {
                fileQuestions.clear();
                TakeCommandNamed(name);
                askedDuringTheJob = fileQuestions;
            },
            emulated);
        ASSERT_TRUE(stepped);
        ASSERT_FALSE(window.isNull()) << "no command closes the program under the job";
        const int32_t status = window->objScriptProcessor->LastError();
        if (status != script::ErrCanceled) {
            EXPECT_EQ(std::pair(status, window->clsIO->BytesWritten), std::pair(0, kEmulationJobBytes));
            EXPECT_EQ(emulated, QByteArray(kEmulationJobBytes, 'A')) << "the job went to the emulator whole";
        }
        EXPECT_FALSE(askedDuringTheJob.contains(QStringLiteral("Transmit File Directly to Emulator")))
            << "a direct send to the emulator went ahead during the job";
        UnloadDocuments();
    }
}

// While work runs, what would be refused is shown disabled, over the rules
// that enable the commands otherwise; at the end each is as those rules say.
TEST_F(PrinterOwnerTest, TheCommandsThatWouldBeRefusedAreDisabledWhileAJobRuns)
{
    const QStringList refused = {QStringLiteral("Transmit"),
                                 QStringLiteral("Upload"),
                                 QStringLiteral("Detect"),
                                 QStringLiteral("mnuToolsUpload"),
                                 QStringLiteral("mnuToolsOptions"),
                                 QStringLiteral("mnuToolsCapture"),
                                 QStringLiteral("mnuToolsParameters"),
                                 QStringLiteral("mnuToolsStatusEnquiry"),
                                 QStringLiteral("mnuToolsPollStatus"),
                                 QStringLiteral("mnuToolsUtilities"),
                                 QStringLiteral("mnuToolsVKQ"),
                                 QStringLiteral("mnuToolsConfigurationPage")};
    const auto enabled = [&](const QString& name) {
        QAction* action = window->findChild<QAction*>(name);
        return action && action->isEnabled();
    };
    QAction* ports = nullptr;
    for (QAction* item : window->tbrToolbar->actions())
        if (auto* widget = qobject_cast<QWidgetAction*>(item);
            widget && widget->defaultWidget() && widget->defaultWidget()->objectName() == "Ports")
            ports = item;
    ASSERT_NE(ports, nullptr);
    QStringList enabledDuringTheJob;
    bool portsEnabled = true;
    bool newEnabled = false;
    LoopbackPrinter printer(Holding());
    ASSERT_TRUE(DuringAJob(printer, [&] {
        for (const QString& name : refused)
            if (enabled(name))
                enabledDuringTheJob.append(name);
        portsEnabled = ports->isEnabled() || window->tbrUtilibar->ButtonRow()->isEnabled();
        for (QAction* item : window->findChildren<QAction*>())
            if (item->text() == QStringLiteral("&New"))
                newEnabled = item->isEnabled();
    }));
    EXPECT_EQ(enabledDuringTheJob, QStringList());
    EXPECT_FALSE(portsEnabled) << "the port button and the utility bar's buttons";
    EXPECT_TRUE(newEnabled) << "what the job does not refuse stays as it was";
    ExpectTheJobTrue(printer);
    EXPECT_TRUE(enabled(QStringLiteral("Transmit"))) << "a document is open to transmit";
    for (const QString& name : {QStringLiteral("Upload"), QStringLiteral("Detect"), QStringLiteral("mnuToolsOptions")})
        EXPECT_TRUE(enabled(name)) << name.toStdString();
    EXPECT_TRUE(ports->isEnabled());
    UnloadDocuments();
    EXPECT_FALSE(enabled(QStringLiteral("Transmit"))) << "its own rule still holds: no document";
}

// The graphics conversion window only shows and converts, so it may open
// during a job; each of its sends is refused with the job's sentence, and
// nothing of it reaches the printer.
TEST_F(PrinterOwnerTest, TheConversionWindowsSendsDuringAJobAreRefused)
{
    QTemporaryDir folder;
    const QString picture = graphicstest::WriteBitmapFile(
        folder, QStringLiteral("logo.bmp"), {64, 32, [](int32_t x, int32_t y) { return (x + y) % 3 == 0; }});
    for (const QString& send :
         {QStringLiteral("&Print Logotypes"), QStringLiteral("&Erase All Logotypes..."), QStringLiteral("Upload")}) {
        SCOPED_TRACE(send.toStdString());
        LoopbackPrinter printer(Holding());
        QString port;
        ASSERT_TRUE(DuringAJob(printer, [&] {
            port = window->clsIO->GetFormedPortName();
            QTimer::singleShot(0, [&] {
                auto* conversion = qobject_cast<FrmConversion*>(QApplication::activeModalWidget());
                ASSERT_NE(conversion, nullptr) << "the window opens";
                qvtest::ScriptedFileDialogs files;
                files.Choose(picture);
                conversion->Toolbar1->findChild<QAction*>(QStringLiteral("Open"))->trigger();
                ChooseKind(*conversion, QStringLiteral("&Kiosk Printer Graphic Data Page"));
                dialogs->told.clear();
                for (QAction* action : conversion->findChildren<QAction*>())
                    if (action->text() == send && !action->menu())
                        action->trigger();
                conversion->close();
            });
            window->findChild<QAction*>(QStringLiteral("mnuToolsGraphicsConversion"))->trigger();
        }));
        EXPECT_EQ(dialogs->told,
                  QStringList(QStringLiteral("A job is running on %1. Nothing else can be sent to the printer until "
                                             "it has ended.")
                                  .arg(port)));
        ExpectTheJobTrue(printer);
        UnloadDocuments();
    }
}

// A close while the conversion window sends a page to a printer that holds
// it: the close asks, the send stops, and the program ends only once the send
// has returned and its window has gone.
TEST_F(PrinterOwnerTest, ClosingDuringAGraphicsSendAsksAndEndsAfterIt)
{
    QTemporaryDir folder;
    const QString picture = graphicstest::WriteBitmapFile(
        folder, QStringLiteral("page.bmp"), {576, 6000, [](int32_t x, int32_t y) { return (x * 7 + y) % 5 == 0; }});
    LoopbackPrinter printer(Holding());
    UsePrinter(printer);
    const QString question = QStringLiteral("Graphics are being sent to %1. Stop it and close Quorvel?")
                                 .arg(window->clsIO->GetFormedPortName());
    QStringList asked;
    bool sendReturned = false;
    bool programThereAfterTheSend = false;
    QPointer<FrmConversion> conversion;
    bool windowGoneDuringTheSend = false;
    QTimer::singleShot(0, [&] {
        conversion = qobject_cast<FrmConversion*>(QApplication::activeModalWidget());
        ASSERT_NE(conversion, nullptr);
        QObject::connect(conversion, &QObject::destroyed, [&] { windowGoneDuringTheSend = !sendReturned; });
        qvtest::ScriptedFileDialogs files;
        files.Choose(picture);
        conversion->Toolbar1->findChild<QAction*>(QStringLiteral("Open"))->trigger();
        ChooseKind(*conversion, QStringLiteral("&Kiosk Printer Graphic Data Page"));
        bool closed = false;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (closed || printer.Received() == 0)
                return;
            closed = true;
            dialogs->told.clear();
            dialogs->answers = {platform::vbYes};
            window->close();
            asked = dialogs->told;
        });
        closer.start();
        conversion->Toolbar1->findChild<QAction*>(QStringLiteral("Upload"))->trigger();
        closer.stop();
        sendReturned = true;
        programThereAfterTheSend = window && Globals() != nullptr && !window->IsShuttingDown();
        printer.Resume();
    });
    window->findChild<QAction*>(QStringLiteral("mnuToolsGraphicsConversion"))->trigger();
    ASSERT_TRUE(sendReturned);
    EXPECT_EQ(asked.value(0), question);
    EXPECT_TRUE(programThereAfterTheSend) << "nothing was released under the send";
    EXPECT_FALSE(windowGoneDuringTheSend);
    EXPECT_TRUE(conversion.isNull()) << "the window closed after the send";
    EXPECT_TRUE(porttest::WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
    EXPECT_EQ(Globals(), nullptr);
}

// A close while files dropped on the window are taken one after another:
// the close asks, no further file is taken, and the editor they go to stays
// until the drop has returned.
TEST_F(PrinterOwnerTest, ClosingDuringADropOfSeveralFilesAsksAndEndsAfterIt)
{
    QTemporaryDir folder;
    QList<QUrl> files;
    for (const char* name : {"one.dat", "two.dat", "three.dat"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<ESC>@") + name);
        files.append(QUrl::fromLocalFile(file.fileName()));
    }
    // The files are taken the same way, as text.
    mdlGeneral::SetPickListHandler([](const mdlGeneral::PickListRequest&) { return 0; });
    QStringList asked;
    bool dropReturned = false;
    bool editorGoneDuringTheDrop = false;
    QPointer<frmEdit> target;
    bool closed = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        frmEdit* editor = window ? window->ActiveEditor() : nullptr;
        if (closed || !editor || !editor->Text().contains(QStringLiteral("one.dat")))
            return;
        closed = true;
        target = editor;
        QObject::connect(editor, &QObject::destroyed, [&] { editorGoneDuringTheDrop = !dropReturned; });
        dialogs->told.clear();
        // Stop the drop and close; the document it filled is not saved.
        dialogs->answers = {platform::vbYes, platform::vbNo};
        window->close();
        asked = dialogs->told;
    });
    closer.start();
    QMimeData dropped;
    dropped.setUrls(files);
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    dropReturned = true;
    closer.stop();
    ASSERT_TRUE(closed);
    EXPECT_EQ(asked.value(0), QStringLiteral("Dropped files are being opened. Stop it and close Quorvel?"));
    EXPECT_FALSE(editorGoneDuringTheDrop);
    EXPECT_FALSE(target && target->Text().contains(QStringLiteral("three.dat"))) << "no file is taken after the close";
    EXPECT_TRUE(porttest::WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
    EXPECT_EQ(Globals(), nullptr);
}
