// How a job that fails at the printer ends: one message that says why, and
// no connection opened afterwards that no job needs.

#include "MainWindowFixture.h"

#include "comm/LoopbackPrinter.h"
#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "editor/frmEdit.h"
#include "editor/frmMessageBox.h"
#include "platform/Help.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <QHostAddress>
#include <QMessageBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class JobEndTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            if (!answers.isEmpty())
                return answers.takeFirst();
            // The documents a test ran are left unsaved when the program closes.
            return int(request.buttons == platform::MsgButtons::YesNoCancelToAll ? platform::vbNo : platform::vbOK);
        });
        window = Start();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        answers.clear();
        if (window)
            Close(window);
        MainWindowTest::TearDown();
    }

    // The transmit port for the next job, connected only when the job needs
    // it; the questions asked are those of that job.
    void UsePort(const QString& port)
    {
        asked.clear();
        window->clsIO->ClosePorts(true);
        window->clsIO->ResetCancelPrint();
        window->clsIO->CommSettings->TransmitPort = port;
    }
    static QString PortOf(uint16_t port) { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(port); }
    // A port on loopback where nothing listens.
    static QString ClosedPort()
    {
        QTcpServer closed;
        EXPECT_TRUE(closed.listen(QHostAddress::LocalHost));
        return PortOf(closed.serverPort());
    }
    void TransmitText(const QString& script)
    {
        window->CreateNewEditForm()->SetText(script);
        window->Transmit();
    }
    // A collection file holding the script, as a command-line run reads one.
    QString WriteCollection(const QString& script)
    {
        FakeCollectionForm form;
        form.script = script;
        clsQuorvelCollection collection;
        collection.SetForm(&form);
        const QString path = folder.filePath(QStringLiteral("job.qvc"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(collection.GetSaveReadyData());
        return path;
    }

    QPointer<frmMain> window;
    QList<platform::MessageRequest> asked;
    QList<int> answers;
    QTemporaryDir folder;
};

// The port's own message names the port and the system's reason, and offers
// the help of the device error the run ends with; the error box after it
// would only repeat it.
TEST_F(JobEndTest, AFailedOpenIsOneBoxThatNamesThePortAndOffersHelp)
{
    const QString port = ClosedPort();
    UsePort(port);
    TransmitText(QStringLiteral("Hello"));
    ASSERT_EQ(asked.size(), 1) << qPrintable(asked.value(1).title + u' ' + asked.value(1).text);
    EXPECT_EQ(asked[0].text,
              QStringLiteral("The transmitting port failed to open. %1: Connection refused. You may need "
                             "to select a different port in the Options dialog window.")
                  .arg(port));
    EXPECT_EQ(asked[0].helpContext, script::ErrDeviceIO);
    EXPECT_EQ(window->objScriptProcessor->LastError(), script::ErrDeviceIO)
        << "the run still ends as the device's failure";

    // The real box: F1 opens that help, and the box stays until it is answered.
    platform::SetMessageBoxHandler({});
    frmMessageBox::Install();
    QList<int32_t> opened;
    platform::SetHelpHandler([&opened](int32_t context) { opened.append(context); });
    QStringList boxes;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // A key reaches the box once it is the active window.
        if (QApplication::activeWindow() != box) {
            box->activateWindow();
            return;
        }
        boxes << box->text();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
        if (box->isVisible())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    answerer.start();
    // A box that never became active would hold the test for ever.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
    giveUp.start(10000);
    UsePort(port);
    TransmitText(QStringLiteral("Hello"));
    answerer.stop();
    platform::SetHelpHandler({});
    platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
        asked.append(request);
        return int(request.buttons == platform::MsgButtons::YesNoCancelToAll ? platform::vbNo : platform::vbOK);
    });
    ASSERT_EQ(boxes.size(), 1) << qPrintable(boxes.join(u'|'));
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The transmitting port failed to open. %1: ").arg(port)));
    EXPECT_EQ(opened, QList<int32_t>{script::ErrDeviceIO});
}

// A job the printer ended by a reset has failed whatever the user answers:
// nothing is sent again, and no connection is opened until a job needs one.
TEST_F(JobEndTest, AFailedRunOpensNoConnectionUntilTheNextJobNeedsOne)
{
    constexpr int64_t kJob = 1000000;
    const struct {
        const char* what;
        bool commandLine;
        int64_t resetAfter;
        int answer;
    } cases[] = {
        {"a command-line run whose printer resets in place of its close, Retry", true, kJob - 576, platform::vbRetry},
        {"a command-line run whose printer resets in place of its close, Cancel", true, kJob - 576, platform::vbCancel},
        {"Transmit to a printer that resets during the job, Retry", false, 100000, platform::vbRetry},
    };
    const QString script = QStringLiteral("<STRING %1 65>").arg(kJob);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackPrinter printer({LoopbackPrinter::Ending::Reset, c.resetAfter, 0, 50});
        ASSERT_NE(printer.Port(), 0) << "no loopback listener";
        UsePort(PortOf(printer.Port()));
        answers = {c.answer, c.answer};
        if (c.commandLine)
            EXPECT_FALSE(window->ExecuteFile(WriteCollection(script)));
        else
            TransmitText(script);
        answers.clear();
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("The system failed to write data")))
            << qPrintable(asked[0].text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return printer.Finished() >= 1; }));
        // A connect made now would have reached the printer by then.
        QTest::qWait(200);
        EXPECT_EQ(printer.Connections().size(), 1);
        EXPECT_FALSE(window->clsIO->bolPortIsOpen);
    }
}
