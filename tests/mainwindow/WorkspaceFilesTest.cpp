// Workspaces as a user meets them: three documents saved as a workspace from
// the File menu, and the program started again on that workspace.

#include "app/ProgramMain.h"
#include "core/SettingsFile.h"
#include "editor/cMDITabs.h"
#include "editor/frmEdit.h"
#include "mainwindow/WorkspaceWindows.h"
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "support/ScriptedFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

class WorkspaceFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(mdlGeneral::GetConfigurationFolder()).removeRecursively();
        QDir().mkpath(mdlGeneral::GetConfigurationFolder());
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return answers.isEmpty() ? int(platform::vbOK) : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        Close();
        platform::SetMessageBoxHandler({});
    }

    void Start(const QStringList& arguments = {})
    {
        ASSERT_EQ(ProgramMain::Main(*qApp, arguments), -1);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<frmMain*>(widget))
                window = candidate;
        ASSERT_NE(window, nullptr);
    }
    void Close()
    {
        if (!window)
            return;
        answers = {platform::vbNo, platform::vbNoToAll};
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(window.isNull());
    }
    QAction* FileCommand(const QString& text) const
    {
        for (QAction* menu : window->menuBar()->actions())
            if (menu->text() == QStringLiteral("&File"))
                for (QAction* action : menu->menu()->actions())
                    if (action->text() == text)
                        return action;
        return nullptr;
    }
    // The documents in the order of their tabs.
    QStringList TabTexts() const
    {
        QStringList texts;
        for (QMdiSubWindow* frame : window->mdiArea->subWindowList()) {
            auto* editor = qobject_cast<frmEdit*>(frame->widget());
            if (editor)
                texts.insert(std::max(0, window->objTabs->IndexByHwnd(frame) - 1), editor->Text());
        }
        return texts;
    }
    static QMdiSubWindow* Frame(frmEdit* editor) { return qobject_cast<QMdiSubWindow*>(editor->parentWidget()); }

    QTemporaryDir folder;
    QList<int> answers;
    QList<platform::MessageRequest> asked;
    qvtest::ScriptedFileDialogs files;
    QPointer<frmMain> window;
};

TEST_F(WorkspaceFilesTest, ThreeWindowsComeBackInTabOrderWithTheActiveMaximizedOne)
{
    Start();
    while (window->mdiArea->subWindowList().size() < 3)
        window->CreateNewEditForm();
    const QStringList texts = {"first <ESC>@", "second €", "third"};
    QList<frmEdit*> editors;
    for (QMdiSubWindow* frame : window->mdiArea->subWindowList())
        editors << qobject_cast<frmEdit*>(frame->widget());
    ASSERT_EQ(editors.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        editors[i]->SetText(texts[i]);
        Frame(editors[i])->showNormal();
    }
    const QRect placed(12, 24, 300, 200);
    Frame(editors[0])->setGeometry(placed);
    window->mdiArea->setActiveSubWindow(Frame(editors[1]));
    Frame(editors[1])->showMaximized();
    ASSERT_EQ(TabTexts(), texts);

    const QString path = folder.filePath(QStringLiteral("desk.qwx"));
    files.Choose(folder.filePath(QStringLiteral("desk")));
    QAction* saveAs = FileCommand(QStringLiteral("Save Workspace As..."));
    ASSERT_NE(saveAs, nullptr);
    saveAs->trigger();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(window->txtReturnData->toPlainText().contains(QStringLiteral("Saved workspace to file ") + path));
    EXPECT_EQ(window->Workspace().Filename(), path);
    Close();

    asked.clear();
    Start({QStringLiteral("quorvel"), QStringLiteral("-WORKSPACE"), QStringLiteral("-FILE"), path});
    for (const platform::MessageRequest& request : asked)
        EXPECT_FALSE(request.text.contains(QStringLiteral("workspace"), Qt::CaseInsensitive) ||
                     request.text.contains(QStringLiteral("could not")))
            << request.text.toStdString();
    EXPECT_EQ(TabTexts(), texts);
    frmEdit* active = window->ActiveEditor();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Text(), texts[1]);
    EXPECT_TRUE(Frame(active)->isMaximized());
    for (QMdiSubWindow* frame : window->mdiArea->subWindowList()) {
        auto* editor = qobject_cast<frmEdit*>(frame->widget());
        EXPECT_TRUE(editor->Changed()) << "never saved, still changed";
        EXPECT_FALSE(editor->WorkspacePropertiesChanged()) << editor->Text().toStdString();
        if (editor->Text() == texts[0]) {
            EXPECT_EQ(frame->geometry(), placed);
        }
    }
    EXPECT_EQ(window->Workspace().Filename(), path);

    // Closing asks about nothing the workspace kept, only about the documents.
    asked.clear();
    answers = {platform::vbNoToAll};
    EXPECT_TRUE(window->Close_All());
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked[0].title, QStringLiteral("Save Changes"));
}

} // namespace
