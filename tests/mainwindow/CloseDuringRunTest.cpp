// Closing the program while it works: a run or a tool window's transfer is
// stopped first, and the program ends only once it has unwound, so nothing
// it still uses is released under it and nothing unsent counts as sent.

#include "MainWindowFixture.h"

#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "comm/frmNetwork.h"
#include "core/QVMessages.h"
#include "editor/frmEdit.h"
#include "maintenance/upload/frmUploadFile.h"
#include "mainwindow/frmCapture.h"
#include "options/frmOptions.h"
#include "platform/InstanceMessenger.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"
#include "support/LoopbackListener.h"
#include "support/PortTestSupport.h"
#include "support/ScriptedFileDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <memory>
#include <poll.h>

namespace {

constexpr int32_t kJobBytes = 20'000'000;

// A printer that takes its data slowly, in small reads, and counts what it read.
class SlowPrinter {
public:
    SlowPrinter()
        : m_listener([this](int fd, const std::atomic<bool>& stop) {
              m_connected = true;
              char chunk[4096];
              while (!stop) {
                  pollfd entry{fd, POLLIN, 1};
                  if (::poll(&entry, 1, 1) <= 0)
                      continue;
                  const ssize_t got = ::read(fd, chunk, sizeof chunk);
                  if (got <= 0)
                      break;
                  m_received += got;
                  // A slow printer: a small piece now and then.
                  ::poll(nullptr, 0, 1);
              }
              m_ended = true;
          })
    {
    }
    QString Port() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(m_listener.Port()); }
    bool Connected() const { return m_connected; }
    bool Ended() const { return m_ended; }
    int64_t Received() const { return m_received; }

private:
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_ended{false};
    std::atomic<int64_t> m_received{0};
    LoopbackListener m_listener;
};

class CloseDuringRunTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The documents a test ran are left unsaved when the program closes.
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request.text);
            if (!answers.isEmpty())
                return answers.takeFirst();
            return int(request.buttons == platform::MsgButtons::YesNoCancelToAll ? platform::vbNo : platform::vbOK);
        });
        window = Start();
        ASSERT_NE(window, nullptr);
    }

    void UsePort(const QString& port)
    {
        window->clsIO->CommSettings->TransmitPort = port;
        window->clsIO->ChangePortName(port);
    }

    // Closes the window as the title bar does, once when asked, with that
    // answer to a question about the work under way; records what the program
    // still held at that moment.
    void CloseNow(int answer = platform::vbYes)
    {
        answers = {answer};
        window->close();
        answers.clear();
        stillThere = window && Globals() != nullptr && !window->IsShuttingDown();
        closeAsked = true;
    }

    // A timer that closes the window once, as soon as the printer has begun
    // to take the job; it runs while the work it is started beside runs.
    std::unique_ptr<QTimer> CloseOnceThePrinterTakes(const SlowPrinter& printer)
    {
        auto closer = std::make_unique<QTimer>();
        closer->setInterval(0);
        QObject::connect(closer.get(), &QTimer::timeout, [this, &printer] {
            if (printer.Received() > 0 && !closeAsked)
                CloseNow();
        });
        closer->start();
        return closer;
    }

    // The window closes once the work has unwound, and takes the program with it.
    void ExpectClosedAfterwards()
    {
        EXPECT_TRUE(closeAsked);
        EXPECT_TRUE(stillThere) << "nothing was released under the running work";
        EXPECT_TRUE(porttest::WaitUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        }));
        EXPECT_EQ(Globals(), nullptr) << "shutdown released the registry";
    }

    QMenu* Menu(const QString& title) const
    {
        for (QAction* top : window->menuBar()->actions())
            if (top->menu() && top->text() == title)
                return top->menu();
        return nullptr;
    }
    QMenu* Tools() const { return Menu(QStringLiteral("&Tools")); }
    static QAction* Item(const QMenu* menu, const QString& text)
    {
        for (QAction* item : menu ? menu->actions() : QList<QAction*>())
            if (item->text() == text)
                return item;
        return nullptr;
    }

    QAction* ToolsItem(const QString& name) const { return Tools()->findChild<QAction*>(name); }

    QPointer<frmMain> window;
    QStringList asked;
    QList<int> answers;
    bool closeAsked = false;
    bool stillThere = false;
};

// A close while the script's data go to a slow printer, from the toolbar's
// Transmit and from the quick command box alike.
TEST_F(CloseDuringRunTest, ClosingDuringARunCancelsItAndClosesAfterwards)
{
    const QString job = QStringLiteral("<STRING %1 65>").arg(kJobBytes);
    const struct {
        const char* name;
        QString question;
        std::function<void(frmMain&)> start;
    } runs[] = {
        {"Transmit", QStringLiteral("A job is running on %1. Stop it and close Quorvel?"),
         [&](frmMain& main) {
             main.CreateNewEditForm()->SetText(job);
             // The document commands belong to the window, which shows them on the toolbar too.
             const QList<QAction*> buttons = main.tbrToolbar->actions();
             const auto transmit = std::find_if(buttons.begin(), buttons.end(), [](const QAction* button) {
                 return button->objectName() == QStringLiteral("Transmit");
             });
             ASSERT_NE(transmit, buttons.end());
             (*transmit)->trigger();
         }},
        {"quick command", QStringLiteral("A quick command is running on %1. Stop it and close Quorvel?"),
         [&](frmMain& main) { SendQuickCommand(main, job); }},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        if (!window)
            window = Start();
        closeAsked = stillThere = false;
        asked.clear();
        SlowPrinter printer;
        UsePort(printer.Port());
        window->clsIO->CommSettings->LeavePortsOpen = true;
        const QString question = run.question.arg(window->clsIO->GetFormedPortName());
        int32_t counted = -1;
        QObject::connect(window, &frmMain::Unloaded, window, [&] { counted = window->clsIO->BytesWritten; });
        // Each pass of the loop runs the close once the printer has begun to take the job.
        const std::unique_ptr<QTimer> closer = CloseOnceThePrinterTakes(printer);
        run.start(*window);
        closer->stop();
        ASSERT_TRUE(closeAsked);
        EXPECT_EQ(asked.value(0), question) << "the close asks before it stops the job";
        EXPECT_EQ(window ? window->objScriptProcessor->LastError() : 0, script::ErrCanceled);
        ExpectClosedAfterwards();
        ASSERT_TRUE(porttest::WaitUntil([&] { return printer.Ended(); }, 60000));
        EXPECT_GE(counted, 0);
        EXPECT_LT(counted, kJobBytes) << "a cancelled job is not counted whole";
        EXPECT_LE(int64_t(counted), printer.Received()) << "only what the printer took counts as sent";
    }
}

// A close while a capture runs asks first: the program ends when the user
// lets the capture stop, with no second question, and stays otherwise.
TEST_F(CloseDuringRunTest, ClosingDuringACaptureEndsItFirstOrStaysWhenTheUserKeepsIt)
{
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()));
    window->clsIO->CommSettings->LeavePortsOpen = true;
    QTemporaryDir folder;
    const QString question = QStringLiteral("A capture window is open on %1. Stop it and close Quorvel?")
                                 .arg(window->clsIO->GetFormedPortName());
    for (const int answer : {int(platform::vbNo), int(platform::vbYes)}) {
        SCOPED_TRACE(answer);
        closeAsked = stillThere = false;
        bool keptCapturing = false;
        QTimer::singleShot(0, [&] {
            auto* capture = qobject_cast<frmCapture*>(QApplication::activeModalWidget());
            ASSERT_NE(capture, nullptr);
            capture->txtEdit->setPlainText(QStringLiteral("<65>"));
            capture->txtFileName->setText(folder.filePath(QStringLiteral("dump.bin")));
            answers = {int(platform::vbNo)};
            QTest::mouseClick(capture->cmdStart, Qt::LeftButton);
            ASSERT_EQ(capture->cmdStart->text(), QStringLiteral("Stop Capture"));
            asked.clear();
            CloseNow(answer);
            keptCapturing = capture->isVisible() && capture->cmdStart->text() == QStringLiteral("Stop Capture");
            if (keptCapturing) {
                capture->cmdStart->click();
                capture->reject();
            }
        });
        ToolsItem(QStringLiteral("mnuToolsCapture"))->trigger();
        EXPECT_EQ(asked.value(0), question) << asked.join('|').toStdString();
        if (answer == platform::vbNo) {
            EXPECT_TRUE(keptCapturing);
            // A tick of the window's timer, where a close that waited would follow.
            QMetaObject::invokeMethod(window->tmrEnableTimer, "timeout");
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(window.isNull()) << "the program stays while the user keeps the capture";
            continue;
        }
        EXPECT_FALSE(keptCapturing);
        ExpectClosedAfterwards();
    }
}

// A close while the upload window sends a file to a slow printer: the transfer
// stops, the window tells it was cancelled, nothing reports the file as sent,
// and the program ends once the transfer has returned.
TEST_F(CloseDuringRunTest, ClosingDuringAnUploadCancelsItAndClosesAfterwards)
{
    SlowPrinter printer;
    UsePort(printer.Port());
    window->clsIO->CommSettings->LeavePortsOpen = true;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("job.bin"));
    QFile job(path);
    ASSERT_TRUE(job.open(QIODevice::WriteOnly));
    ASSERT_EQ(job.write(QByteArray(kJobBytes, 'u')), kJobBytes);
    job.close();
    bool reportedSent = false;
    QString outcome;
    QTimer::singleShot(0, [&] {
        auto* upload = qobject_cast<frmUploadFile*>(QApplication::activeModalWidget());
        ASSERT_NE(upload, nullptr);
        QObject::connect(upload, &frmUploadFile::FileSent, [&] { reportedSent = true; });
        upload->cboFileType->setCurrentIndex(upload->cboFileType->findText(QStringLiteral("Raw Data")));
        emit upload->cboFileType->activated(upload->cboFileType->currentIndex());
        upload->AddFileToSettings(path, QStringLiteral("job"), QStringLiteral("rawdata"), true);
        upload->ReloadFilesFromXML();
        ASSERT_EQ(upload->lstFiles->topLevelItemCount(), 1);
        upload->lstFiles->topLevelItem(0)->setSelected(true);
        const std::unique_ptr<QTimer> closer = CloseOnceThePrinterTakes(printer);
        // As a user clicks: the transfer is the upload window's own work.
        QTest::mouseClick(upload->cmdBegin, Qt::LeftButton);
        closer->stop();
        outcome = upload->lblstatus->text();
    });
    window->tbrToolbar->findChild<QAction*>(QStringLiteral("Upload"))->trigger();
    ASSERT_TRUE(closeAsked);
    EXPECT_FALSE(reportedSent);
    EXPECT_EQ(outcome, QStringLiteral("The upload was cancelled."));
    ExpectClosedAfterwards();
    ASSERT_TRUE(porttest::WaitUntil([&] { return printer.Ended(); }, 60000));
    EXPECT_LT(printer.Received(), kJobBytes);
}

// Closing the document whose script is being sent asks first, as the
// program's close does: No keeps the run and the document; Yes stops the run,
// and the window goes only once the run has unwound, so the script never loses
// its document. Close All during the run asks the same.
TEST_F(CloseDuringRunTest, ClosingTheRunningDocumentAsksAndYesStopsTheRunAndClosesItAfterwards)
{
    const struct {
        const char* how;
        QString question;
    } closes[] = {
        {"the window's close", QStringLiteral(" Stop it and close %1?")},
        {"Close All", QStringLiteral(" Stop it and close all documents?")},
    };
    for (const auto& close : closes) {
        SCOPED_TRACE(close.how);
        SlowPrinter printer;
        UsePort(printer.Port());
        window->clsIO->CommSettings->LeavePortsOpen = true;
        QPointer<frmEdit> editor = window->CreateNewEditForm();
        editor->SetText(QStringLiteral("<STRING %1 65>").arg(kJobBytes));
        const QString question =
            close.question.contains(QStringLiteral("%1")) ? close.question.arg(editor->DisplayName()) : close.question;
        bool goneDuringTheRun = false;
        QObject::connect(editor, &QObject::destroyed,
                         [&] { goneDuringTheRun = window->objScriptProcessor->Running(); });
        QAction* closeAll = Item(Menu(QStringLiteral("&File")), QStringLiteral("Close &All"));
        ASSERT_NE(closeAll, nullptr);
        const auto closeNow = [&](int answer) {
            answers = {answer};
            if (std::string(close.how) == "Close All")
                closeAll->trigger();
            else
                editor->parentWidget()->close();
            answers.clear();
        };
        int closed = 0;
        int64_t atNo = 0;
        bool keptAfterNo = false;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (closed == 0 && printer.Received() > 0) {
                closed = 1;
                closeNow(platform::vbNo);
                atNo = printer.Received();
                keptAfterNo = !editor.isNull() && window->objScriptProcessor->Running();
            } else if (closed == 1 && printer.Received() > atNo + 64 * 1024) {
                closed = 2;
                closeNow(platform::vbYes);
            }
        });
        asked.clear();
        closer.start();
        window->Transmit();
        closer.stop();
        ASSERT_EQ(closed, 2);
        EXPECT_TRUE(keptAfterNo) << "No keeps the run and its document";
        EXPECT_EQ(asked.filter(question).size(), 2) << asked.join(u'|').toStdString();
        EXPECT_EQ(window->objScriptProcessor->LastError(), script::ErrCanceled);
        EXPECT_FALSE(editor.isNull()) << "the document outlives the run";
        EXPECT_TRUE(porttest::WaitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return editor.isNull();
        }));
        EXPECT_FALSE(goneDuringTheRun);
        window->clsIO->ClosePorts(false);
        ASSERT_TRUE(porttest::WaitUntil([&] { return printer.Ended(); }, 60000));
        EXPECT_LT(printer.Received(), kJobBytes);
    }
    Close(window.data());
}

// A pragma refresh asked during a run (an accessory's set-up, the resources
// window's close) waits for the run's end: the Cancel the user gave the run
// still stops it.
TEST_F(CloseDuringRunTest, APragmaRefreshDuringARunLeavesTheRunsCancel)
{
    SlowPrinter printer;
    UsePort(printer.Port());
    window->clsIO->CommSettings->LeavePortsOpen = true;
    frmEdit* other = window->CreateNewEditForm();
    frmEdit* job = window->CreateNewEditForm();
    job->SetText(QStringLiteral("<STRING %1 65>").arg(kJobBytes));
    bool cancelled = false;
    QTimer actor;
    actor.setInterval(0);
    QObject::connect(&actor, &QTimer::timeout, [&] {
        if (cancelled || printer.Received() == 0)
            return;
        cancelled = true;
        window->CancelPrint();
        other->RefreshPragma(true);
    });
    actor.start();
    window->Transmit();
    actor.stop();
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(window->objScriptProcessor->LastError(), script::ErrCanceled);
    window->clsIO->ClosePorts(false);
    ASSERT_TRUE(porttest::WaitUntil([&] { return printer.Ended(); }, 60000));
    EXPECT_LT(printer.Received(), kJobBytes);
    Close(window.data());
}

// A close while the upload window is open closes it first, as its Cancel does.
TEST_F(CloseDuringRunTest, ClosingOverTheUploadWindowClosesItFirst)
{
    QTimer::singleShot(0, [&] {
        ASSERT_NE(qobject_cast<frmUploadFile*>(QApplication::activeModalWidget()), nullptr);
        CloseNow();
    });
    window->tbrToolbar->findChild<QAction*>(QStringLiteral("Upload"))->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ExpectClosedAfterwards();
}

// "Save and terminate" after an internal error during a run: the changed
// documents can still be saved, and nothing the run uses is closed under it.
TEST_F(CloseDuringRunTest, SavingBeforeTerminatingDuringARunSavesAndClosesNothing)
{
    qvtest::ScriptedFileDialogs files;
    QTemporaryDir folder;
    SlowPrinter printer;
    UsePort(printer.Port());
    window->clsIO->CommSettings->LeavePortsOpen = true;
    frmEdit* notes = window->CreateNewEditForm();
    notes->SetText(QStringLiteral("<ESC>@Notes"));
    const QString notesName = notes->DisplayName();
    QPointer<frmEdit> job = window->CreateNewEditForm();
    job->SetText(QStringLiteral("<STRING %1 65>").arg(kJobBytes));
    files.answers = {{true, folder.filePath(QStringLiteral("notes")), 3}};
    platform::SetMessageBoxHandler([&](const platform::MessageRequest& request) {
        return int(request.text.contains(notesName) ? platform::vbYes : platform::vbNo);
    });
    bool acted = false;
    bool saved = false;
    bool runningAfter = false;
    QTimer saver;
    saver.setInterval(0);
    QObject::connect(&saver, &QTimer::timeout, [&] {
        if (acted || printer.Received() == 0)
            return;
        acted = true;
        saved = window->SaveForTerminate();
        runningAfter = window->objScriptProcessor->Running();
        window->clsIO->RequestCancelPrint();
    });
    saver.start();
    window->Transmit();
    saver.stop();
    ASSERT_TRUE(acted);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(runningAfter);
    QFile written(folder.filePath(QStringLiteral("notes.qvf")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("0 1\r\n<ESC>@Notes"));
    EXPECT_FALSE(job.isNull()) << "the running document stays";
    Close(window.data());
}

// Every action that could close the window, change the connection or start a
// second script, taken while each kind of work sends to a slow printer: it
// asks, tells why it must wait, answers another copy that the program is busy,
// or stops the work and closes after it. None changes the port under the work,
// runs a second script inside it or releases the window under it.
TEST_F(CloseDuringRunTest, EveryActionDuringWorkAsksRefusesOrWaits)
{
    enum class Response { Asks, Tells, AnswersBusy, StopsAndCloses };
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("job.bin"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(kJobBytes, 'u')), kJobBytes);
    }
    const QString job = QStringLiteral("<STRING %1 65>").arg(kJobBytes);
    const struct {
        const char* name;
        // The work as the program names it.
        const char* named;
        std::function<void(frmMain&)> start;
    } works[] = {
        {"Transmit", "A job is running on ",
         [&](frmMain& main) {
             main.CreateNewEditForm()->SetText(job);
             for (QAction* button : main.tbrToolbar->actions())
                 if (button->objectName() == QStringLiteral("Transmit"))
                     button->trigger();
         }},
        {"quick command", "A quick command is running on ", [&](frmMain& main) { SendQuickCommand(main, job); }},
        {"accessory script", "An accessory script is running on ",
         [&](frmMain& main) {
             frmEdit* accessory = main.CreateNewEditForm();
             accessory->SetText(job);
             main.RunREOObject(*accessory);
         }},
        // A data file dropped on the toolbar goes straight to the printer.
        {"direct upload", "A file is being uploaded to ",
         [&](frmMain& main) {
             QMimeData dropped;
             dropped.setUrls({QUrl::fromLocalFile(data)});
             QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(main.tbrToolbar, &enter);
             QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(main.tbrToolbar, &drop);
         }},
    };
    const struct {
        const char* name;
        Response response;
        int answer;
        std::function<void(frmMain&)> act;
    } actions[] = {
        {"title-bar close, kept", Response::Asks, platform::vbNo, [](frmMain& main) { main.close(); }},
        {"title-bar close, stopped", Response::StopsAndCloses, platform::vbYes, [](frmMain& main) { main.close(); }},
        {"File > Exit, stopped", Response::StopsAndCloses, platform::vbYes,
         [](frmMain& main) {
             for (QAction* item : main.findChildren<QAction*>())
                 if (item->text() == QStringLiteral("E&xit"))
                     item->trigger();
         }},
        {"another copy's shutdown request", Response::AnswersBusy, platform::vbOK,
         [](frmMain& main) {
             platform::InstanceMessenger updater(1009, platform::InstanceMessenger::DefaultFolder());
             EXPECT_EQ(updater.SendLockingQVMessage(qvmShutdownRequest, main.Messenger().Identifier()), qvsrBusy);
         }},
        {"end of the session", Response::StopsAndCloses, platform::vbOK, [](frmMain& main) { main.EndSession(); }},
        {"port popup", Response::Tells, platform::vbOK,
         [](frmMain& main) {
             emit main.mnuTransmitPorts->aboutToShow();
             for (QAction* port : main.mnuTransmitPorts->actions())
                 if (port->isCheckable() && !port->isChecked()) {
                     port->trigger();
                     return;
                 }
         }},
        // The menu item is disabled while work runs; a status bar panel's double click reaches the same window.
        {"Options", Response::Tells, platform::vbOK, [](frmMain& main) { main.ShowOptions(frmOptions::TabGeneral); }},
        {"Transmit", Response::Tells, platform::vbOK,
         [](frmMain& main) {
             if (!main.TransmitEditor())
                 main.CreateNewEditForm()->SetText(QStringLiteral("<66>"));
             // The toolbar's button is disabled while a script runs; F5 and the
             // menu reach the same command.
             main.Transmit();
         }},
        {"utility-bar button or port alias", Response::Tells, platform::vbOK,
         [](frmMain& main) {
             frmEdit* accessory = main.CreateNewEditForm();
             accessory->SetText(QStringLiteral("<66>"));
             main.RunREOObject(*accessory);
         }},
    };
    for (const auto& work : works) {
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(work.name) + " / " + action.name);
            if (!window)
                window = Start();
            ASSERT_NE(window, nullptr);
            SlowPrinter printer;
            UsePort(printer.Port());
            window->clsIO->CommSettings->LeavePortsOpen = true;
            const QString port = window->clsIO->CommSettings->TransmitPort();
            const QString named = QLatin1String(work.named) + window->clsIO->GetFormedPortName() + QLatin1Char('.');
            QStringList told;
            bool acted = false;
            bool stopped = false;
            QTimer actor;
            actor.setInterval(0);
            QObject::connect(&actor, &QTimer::timeout, [&] {
                if (acted || printer.Received() == 0)
                    return;
                acted = true;
                asked.clear();
                answers = {action.answer};
                // A window the action should not have opened would wait for ever.
                QTimer::singleShot(0, [] {
                    QWidget* opened = QApplication::activeModalWidget();
                    if (qobject_cast<frmOptions*>(opened) || qobject_cast<frmNetwork*>(opened))
                        static_cast<QDialog*>(opened)->reject();
                });
                action.act(*window);
                told = asked;
                answers.clear();
                stopped = window->clsIO->CancelPrint();
                // The work that goes on is ended here, so that the next case can start.
                window->clsIO->RequestCancelPrint();
            });
            actor.start();
            // A run leaves the cancel that ended it standing; an upload would take it as its own.
            window->clsIO->ResetCancelPrint();
            work.start(*window);
            actor.stop();
            ASSERT_TRUE(acted) << asked.join(QLatin1Char('|')).toStdString();
            switch (action.response) {
            case Response::Asks:
                EXPECT_EQ(told, QStringList(named + QStringLiteral(" Stop it and close Quorvel?")));
                EXPECT_FALSE(stopped) << "the job goes on when the user keeps it";
                break;
            case Response::Tells:
                EXPECT_EQ(told.size(), 1);
                EXPECT_TRUE(told.value(0).startsWith(named) &&
                            told.value(0).endsWith(QStringLiteral(" until it has ended.")))
                    << told.value(0).toStdString();
                break;
            case Response::AnswersBusy:
                EXPECT_TRUE(told.isEmpty());
                break;
            case Response::StopsAndCloses:
                EXPECT_TRUE(stopped);
                EXPECT_FALSE(window.isNull()) << "nothing is released under the running work";
                EXPECT_TRUE(porttest::WaitUntil([&] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return window.isNull();
                }));
                EXPECT_EQ(Globals(), nullptr);
                continue;
            }
            EXPECT_FALSE(window.isNull());
            EXPECT_EQ(window->clsIO->CommSettings->TransmitPort(), port) << "the job stays on one printer";
            EXPECT_FALSE(asked.join(QLatin1Char('|')).contains(QStringLiteral("failed at position")))
                << "no second script ran inside the work: " << asked.join(QLatin1Char('|')).toStdString();
            // The documents of the case go, so that the next case starts afresh.
            for (frmEdit* editor : window->findChildren<frmEdit*>())
                editor->Unload();
        }
    }
    if (window)
        Close(window.data());
}

} // namespace
