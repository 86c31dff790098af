// The Tools menu's first item and the toolbar's Upload button open the upload
// window modally over the main window; with Ctrl held they send a chosen file
// straight to the printer. A script opens the kiosk upload window inside its
// run.

#include "MainWindowFixture.h"

#include "comm/PortStatusText.h"
#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "editor/frmEdit.h"
#include "maintenance/upload/frmUploadFile.h"
#include "printer/frmUpload.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedPrinters.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

class UploadMenuTest : public MainWindowTest {};

QMenu* Tools(frmMain* window)
{
    for (QAction* top : window->menuBar()->actions())
        if (top->menu() && top->text() == QStringLiteral("&Tools"))
            return top->menu();
    return nullptr;
}

TEST_F(UploadMenuTest, TheToolsItemAndTheToolbarButtonOpenTheUploadWindowModally)
{
    frmMain* window = Start();
    QMenu* tools = Tools(window);
    ASSERT_NE(tools, nullptr);
    QAction* item = tools->actions().value(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->objectName(), QStringLiteral("mnuToolsUpload"));
    EXPECT_EQ(item->text(), QStringLiteral("&Upload File to Printer..."));
    QAction* button = window->tbrToolbar->findChild<QAction*>(QStringLiteral("Upload"));
    ASSERT_NE(button, nullptr);

    for (QAction* opener : {item, button}) {
        QStringList kinds;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            auto* upload = qobject_cast<frmUploadFile*>(QApplication::activeModalWidget());
            ASSERT_NE(upload, nullptr);
            modal = upload->isModal();
            for (int i = 0; i < upload->cboFileType->count(); ++i)
                kinds << upload->cboFileType->itemText(i);
            upload->reject();
        });
        opener->trigger();
        EXPECT_TRUE(modal) << opener->text().toStdString();
        EXPECT_TRUE(kinds.contains(QStringLiteral("Raw Data"))) << opener->text().toStdString();
    }
    Close(window);
}

// A job whose port failed to open leaves its cancel behind; an upload made
// once the printer is there must still send the file, straight with Ctrl held
// as from the upload window's list.
TEST_F(UploadMenuTest, AnUploadAfterAFailedJobSendsTheFile)
{
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    const quint16 nobody = gone.serverPort();
    gone.close();
    qvtest::ScriptedLoopbackPrinter printer;
    ASSERT_NE(printer.PortNumber(), 0);
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("job.prn"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x1b@upload");
    }
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QAction* button = window->tbrToolbar->findChild<QAction*>(QStringLiteral("Upload"));
    ASSERT_NE(button, nullptr);
    const auto usePort = [window](quint16 port) {
        const QString name = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(port);
        window->clsIO->CommSettings->TransmitPort = name;
        window->clsIO->ChangePortName(name);
    };
    const struct {
        const char* name;
        std::function<void()> upload;
    } ways[] = {
        {"Ctrl held",
         [&] {
             qvtest::ScriptedFileDialogs files;
             files.Choose(data);
             QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
             button->trigger();
             QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
             EXPECT_EQ(files.asked.size(), 1);
         }},
        {"from the window's list",
         [&] {
             QTimer::singleShot(0, [&] {
                 auto* upload = qobject_cast<frmUploadFile*>(QApplication::activeModalWidget());
                 ASSERT_NE(upload, nullptr);
                 // Delivered to the window, as its own button's click is: the
                 // transfer is the window's work, not a stranger's.
                 QMetaObject::invokeMethod(
                     upload,
                     [&, upload] {
                         QString path = data;
                         std::unique_ptr<QFile> handle;
                         EXPECT_EQ(upload->UploadFileWithProgressUpdate(path, handle, false, false), 1);
                         EXPECT_TRUE(upload->lblstatus->text().startsWith(QStringLiteral("Upload complete")))
                             << upload->lblstatus->text().toStdString();
                         upload->reject();
                     },
                     Qt::QueuedConnection);
             });
             button->trigger();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        printer.ClearReceived();
        usePort(nobody);
        SendQuickCommand(*window, QStringLiteral("A"));
        ASSERT_TRUE(window->clsIO->CancelPrint()) << "the failed job left its cancel";
        usePort(printer.PortNumber());
        way.upload();
        EXPECT_TRUE(QTest::qWaitFor([&] { return printer.Received() == "\x1b@upload"; }, 5000))
            << printer.Received().toStdString();
    }
    Close(window);
}

// A script that opens the kiosk upload window and sends more afterwards: the
// file sent from the window counts with the run, whose stated count is what
// the serial printer read.
TEST_F(UploadMenuTest, AKioskUploadInsideARunCountsWithTheRun)
{
    porttest::PseudoTerminal printer;
    if (printer.SlavePath().isEmpty() || !printer.MakeRaw())
        GTEST_SKIP() << "no pseudo-terminal";
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("slip.prn"));
    const QByteArray slip(3000, 'U');
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(slip);
    }
    // The document the test ran is left unsaved when the program closes.
    platform::SetMessageBoxHandler([](const platform::MessageRequest& request) {
        return int(request.buttons == platform::MsgButtons::YesNoCancelToAll ? platform::vbNo : platform::vbOK);
    });
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->clsIO->setPollEnabled(false);
    window->clsIO->CommSettings->TransmitPort = printer.SlavePath();
    window->clsIO->ChangePortName(printer.SlavePath());
    qvtest::ScriptedFileDialogs files;
    files.Choose(data);
    bool uploaded = false;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* upload = qobject_cast<frmUpload*>(QApplication::activeModalWidget());
        if (!upload)
            return;
        user.stop();
        for (const char* key : {"local", "l_rawdata"})
            upload->ClickNode(upload->NodeByKey(QString::fromLatin1(key)));
        qvtest::ClickOn(*upload->cmdBegin);
        uploaded = upload->isVisible();
        upload->close();
    });
    user.start();
    window->CreateNewEditForm()->SetText(QStringLiteral("<STRING 1000 65><EXTERN 20489 0><STRING 500 66>"));
    window->Transmit();
    EXPECT_TRUE(uploaded) << "the window stays open after a whole upload";
    const QByteArray read = printer.Read(1000 + slip.size() + 500);
    EXPECT_EQ(read.count('A'), 1000);
    EXPECT_EQ(read.count('U'), slip.size());
    EXPECT_EQ(read.count('B'), 500);
    EXPECT_EQ(window->StatusText(), PortStatusText::JobSent(read.size(), window->clsIO->GetFormedPortName()))
        << "the stated count is what the printer read";
    Close(window);
}

} // namespace
