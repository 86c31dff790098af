// The working loop as a user meets it: type a script, pick a network printer,
// transmit, and read its answer in the return-data panel.

#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/mdlMain.h"
#include "editor/frmEdit.h"
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "script/ScriptErrors.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5000);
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
        // The printer answers every ENQ with its status line.
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        QObject::connect(&printer, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = printer.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                const QByteArray data = peer->readAll();
                received += data;
                if (data.contains('\x05'))
                    peer->write("READY\r");
            });
        });
        ASSERT_EQ(mdlMain::Main(*qApp), -1);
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
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        platform::SetMessageBoxHandler({});
    }

    QAction* Transmit() const
    {
        for (QAction* action : window->tbrToolbar->actions())
            if (action->objectName() == QStringLiteral("Transmit"))
                return action;
        return nullptr;
    }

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

    window->clsIO->CommSettings->TransmitPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort());
    window->clsIO->CommSettings->LeavePortsOpen = true;
    Globals()->objSettings->ReturnData = 3;
    QTest::keyClicks(editor->txtEdit, QStringLiteral("Status? <ENQ>"));
    Transmit()->trigger();

    EXPECT_TRUE(WaitFor([&] { return received == QByteArray("Status? \x05"); })) << received.toStdString();
    EXPECT_TRUE(WaitFor([&] { return window->txtReturnData->toPlainText().contains(QStringLiteral("READY")); }))
        << window->txtReturnData->toPlainText().toStdString();
    EXPECT_TRUE(asked.isEmpty()) << (asked.isEmpty() ? std::string() : asked[0].text.toStdString());
}

TEST_F(WorkingLoopTest, AScriptErrorIsShownAndItsTextSelected)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    window->clsIO->CommSettings->TransmitPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort());
    editor->SetText(QStringLiteral("first line\r\n<BOGUS>"));
    Transmit()->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("%1 at 13.").arg(script::ErrorString(script::ErrUnrecognizedCommand)));
    EXPECT_EQ(asked[0].title, QStringLiteral("Quorvel Script Runtime Error"));
    EXPECT_EQ(editor->SelText(), QStringLiteral("BOGUS"));
    EXPECT_TRUE(received.isEmpty()) << "nothing was sent";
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
