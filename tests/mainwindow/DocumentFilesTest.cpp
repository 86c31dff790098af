// The File menu as a user meets it: a typed script saved, closed, found in
// the recent files and opened again.

#include "app/ProgramMain.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "editor/frmEdit.h"
#include "mainwindow/frmMain.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "script/clsScriptProcessor.h"
#include "support/ScriptedFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

class DocumentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(mdlGeneral::GetConfigurationFolder()).removeRecursively();
        QDir().mkpath(mdlGeneral::GetConfigurationFolder());
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return answers.isEmpty() ? int(platform::vbOK) : answers.takeFirst();
        });
        ASSERT_EQ(ProgramMain::Main(*qApp), -1);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<frmMain*>(widget))
                window = candidate;
        ASSERT_NE(window, nullptr);
        asked.clear();
    }
    void TearDown() override
    {
        if (window) {
            answers = {platform::vbNoToAll};
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        platform::SetMessageBoxHandler({});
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
    QMenu* RecentFiles() const
    {
        QAction* recent = FileCommand(QStringLiteral("Recent &Files"));
        return recent ? recent->menu() : nullptr;
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    QList<int> answers;
    QList<platform::MessageRequest> asked;
    qvtest::ScriptedFileDialogs files;
    QPointer<frmMain> window;
};

TEST_F(DocumentFilesTest, YesInCloseAllSavesAndTheRecentFileOpensItAgain)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("<ESC>@Hello"));
    const QString path = folder.filePath(QStringLiteral("hello.qvf"));
    files.answers = {{true, folder.filePath(QStringLiteral("hello")), 3}};
    answers = {platform::vbYes};
    EXPECT_TRUE(window->Close_All());
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].title, QStringLiteral("Save Quorvel Data File"));
    EXPECT_EQ(Read(path), QByteArray("0 1\r\n<ESC>@Hello"));
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(window->txtReturnData->toPlainText().contains(QStringLiteral("Saved to file ") + path));

    QMenu* recent = RecentFiles();
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 1);
    recent->actions().first()->trigger();
    frmEdit* reopened = window->ActiveEditor();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Text(), QStringLiteral("<ESC>@Hello"));
    EXPECT_EQ(reopened->Filename(), path);
    EXPECT_FALSE(reopened->Changed());
    EXPECT_EQ(window->mdiArea->subWindowList().size(), 1);

    // Opening it again only brings the open window forward.
    EXPECT_TRUE(window->OpenDocument(path));
    EXPECT_EQ(window->mdiArea->subWindowList().size(), 1);
}

TEST_F(DocumentFilesTest, SaveAsChangesTheNameAndCancelLeavesEverythingAsItWas)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("abc"));
    QAction* saveAs = FileCommand(QStringLiteral("Save &As..."));
    ASSERT_NE(saveAs, nullptr);
    saveAs->trigger();
    EXPECT_TRUE(editor->Changed()) << "the dialog was cancelled";
    EXPECT_TRUE(editor->Filename().isEmpty());

    const QString first = folder.filePath(QStringLiteral("one.qvc"));
    files.answers = {{true, first, 1}};
    saveAs->trigger();
    EXPECT_FALSE(editor->Changed());
    EXPECT_EQ(editor->Filename(), first);
    ASSERT_TRUE(editor->objSaveFormat);
    EXPECT_EQ(editor->objSaveFormat->strFormatID, QStringLiteral("QVCFile"));

    // A later Save keeps the name without asking.
    editor->SetText(QStringLiteral("abcd"));
    const qsizetype dialogs = files.asked.size();
    FileCommand(QStringLiteral("&Save"))->trigger();
    EXPECT_EQ(files.asked.size(), dialogs);
    EXPECT_FALSE(editor->Changed());
}

TEST_F(DocumentFilesTest, AFileThatCannotBeOpenedLeavesTheOpenDocumentsAlone)
{
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("mine"));
    const QString path = folder.filePath(QStringLiteral("broken.qvc"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A well-guarded file whose name field claims more bytes than there are.
        const QByteArray data("\x03\x00QVC\xfe\xff", 7);
        const uint32_t crc = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        char tail[4];
        qToLittleEndian(crc, tail);
        file.write(data + QByteArray(tail, 4));
    }
    EXPECT_FALSE(window->OpenDocument(path));
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(window->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(editor->Text(), QStringLiteral("mine"));
}

} // namespace

// A save the script asks for and the window cannot make is no save: the run
// ends with the failure instead of going on as if the document were kept.
TEST_F(DocumentFilesTest, ASaveTheScriptAsksForThatFailsEndsTheRun)
{
    const QString jobs = folder.filePath(QStringLiteral("jobs"));
    ASSERT_TRUE(QDir().mkpath(jobs));
    const QString path = jobs + QStringLiteral("/job.qvf");
    QFile job(path);
    ASSERT_TRUE(job.open(QIODevice::WriteOnly) && job.write("0 1\r\nBefore") > 0);
    job.close();
    ASSERT_TRUE(window->OpenDocument(path));
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("<SAVEFILE NOW>After"));
    // The folder is gone by the time of the save.
    ASSERT_TRUE(QDir(jobs).removeRecursively());

    window->Transmit();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->ScriptRunning(); }, 30000));

    EXPECT_NE(window->objScriptProcessor->LastError(), 0) << "the run ended at the save it could not make";
    EXPECT_FALSE(QFile::exists(path));
}
