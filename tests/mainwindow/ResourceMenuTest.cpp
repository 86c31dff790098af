// The editor's resources as a user meets them in the program: the Edit
// menu's "Insert Resource" submenu and files dropped on a document's text.

#include "app/ProgramMain.h"
#include "core/PickFromList.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/frmEdit.h"
#include "editor/frmResources.h"
#include "editor/mdlKeyboardHook.h"
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "support/ScriptedFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class ResourceMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(mdlGeneral::GetConfigurationFolder()).removeRecursively();
        QDir().mkpath(mdlGeneral::GetConfigurationFolder());
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request.text);
            return int(platform::vbOK);
        });
        m_previousPicker = mdlGeneral::SetPickListHandler([this](const mdlGeneral::PickListRequest& request) {
            questions.append(request.Caption);
            return picks.isEmpty() ? -1 : picks.takeFirst();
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
            platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbNo); });
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        mdlGeneral::SetPickListHandler(m_previousPicker);
        platform::SetMessageBoxHandler({});
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    void AddResources(frmEdit& editor, int count)
    {
        for (int i = 0; i < count; ++i) {
            QString name = QStringLiteral("r%1").arg(i);
            QString key;
            ASSERT_EQ(editor.Resources().EasyAddResourceByDataByt(name.toLatin1(), name, QString(), key), 0);
        }
    }

    // The submenu's entries as the Edit menu shows them when it opens.
    QStringList Captions() const
    {
        for (QAction* menu : window->menuBar()->actions())
            if (menu->text() == QStringLiteral("&Edit"))
                emit menu->menu()->aboutToShow();
        QStringList captions;
        for (const QAction* action : window->mnuResource->actions())
            captions.append(action->text());
        return captions;
    }

    // Drops the files on the editor's text as the desktop does: the drag enters, then drops.
    static void DropFiles(frmEdit& editor, const QStringList& paths, Qt::KeyboardModifiers keys = {})
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        QMimeData data;
        data.setUrls(urls);
        QWidget* target = editor.txtEdit->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target, &drop);
    }

    QTemporaryDir folder;
    QStringList asked;
    QStringList questions;
    QList<int32_t> picks;
    qvtest::ScriptedFileDialogs files;
    QPointer<frmMain> window;

private:
    mdlGeneral::PickListHandler m_previousPicker;
};

TEST_F(ResourceMenuTest, TheSubmenuListsTheActiveDocumentsResources)
{
    EXPECT_FALSE(window->mnuResource->menuAction()->isEnabled()) << "no document is open";
    frmEdit* editor = window->CreateNewEditForm();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(window->mnuResource->menuAction()->isEnabled()) << "a document without resources";

    AddResources(*editor, 15);
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected.append(QStringLiteral("r%1").arg(i));
    EXPECT_EQ(Captions(), expected + QStringList{"More..."});
    EXPECT_TRUE(window->mnuResource->menuAction()->isEnabled());

    editor->SetText(QStringLiteral("<ESC>@"));
    window->mnuResource->actions().at(2)->trigger();
    EXPECT_EQ(editor->Text(), QStringLiteral("<ESC>@<RESOURCE \"r2\">\r\n"));

    int listed = -1;
    QTimer::singleShot(0, [&listed] {
        if (auto* resources = qobject_cast<frmResources*>(QApplication::activeModalWidget())) {
            listed = resources->lstView->topLevelItemCount();
            resources->close();
        }
    });
    window->mnuResource->actions().last()->trigger();
    EXPECT_EQ(listed, 15) << "More... shows every resource in the Resources window";
}

TEST_F(ResourceMenuTest, WithCtrlHeldTheLastPostedDataBecomeAResourceOfTheActiveDocument)
{
    QAction* item = nullptr;
    for (QAction* action : window->mnuReturnData->actions())
        if (action->text() == QStringLiteral("Save Last Posted Data as Binary File..."))
            item = action;
    ASSERT_NE(item, nullptr);
    const QByteArray posted("\x1B@reply", 7);
    window->PostDataByt(posted, int32_t(posted.size()), QStringLiteral("Received"), QString(), -1);

    frmEdit* editor = window->CreateNewEditForm();
    ASSERT_NE(editor, nullptr);
    mdlKeyboardHook::ShowCtrlMenuCaptions();
    EXPECT_EQ(item->text(), QStringLiteral("Create Resource From Last Posted Data..."));
    item->trigger();
    item->trigger();
    mdlKeyboardHook::ShowStandardMenuCaptions();
    EXPECT_EQ(item->text(), QStringLiteral("Save Last Posted Data as Binary File..."));
    EXPECT_EQ(editor->StoredFilesByt->EnumStoredFileNames(), QStringList{QStringLiteral("Received")})
        << "the same data are kept once";
    EXPECT_TRUE(editor->StoredFilesByt->SelectFirstOccuranceByData(posted, false));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ResourceMenuTest, FilesDroppedOnTheTextAreImportedOrOpened)
{
    frmEdit* editor = window->CreateNewEditForm();
    ASSERT_NE(editor, nullptr);
    const QString text = WriteFile(QStringLiteral("note.txt"), "Hello");
    // Ctrl inserts the file as text without asking.
    DropFiles(*editor, {text}, Qt::ControlModifier);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(editor->Text().contains(QStringLiteral("Hello"))) << editor->Text().toStdString();
    EXPECT_TRUE(editor->Changed());

    picks = {3};
    DropFiles(*editor, {text});
    EXPECT_EQ(questions, QStringList{"Select Processing Option"});
    EXPECT_EQ(editor->StoredFilesByt->EnumStoredFileNames(), QStringList{"note.txt"});
    EXPECT_EQ(asked, QStringList{"Operation complete. 1 new resource was added to the collection. "});
    EXPECT_EQ(window->StatusText(), QString());

    // A saved collection dropped on an untouched window opens there.
    const QString collection = folder.filePath(QStringLiteral("job.qvc"));
    files.Choose(collection);
    ASSERT_EQ(window->SaveDocument(*editor, true), 0);
    const QString copy = folder.filePath(QStringLiteral("copy.qvc"));
    ASSERT_TRUE(QFile::copy(collection, copy));
    frmEdit* untouched = window->CreateNewEditForm();
    DropFiles(*untouched, {copy});
    EXPECT_EQ(untouched->Filename(), copy);
    EXPECT_EQ(untouched->StoredFilesByt->EnumStoredFileNames(), QStringList{"note.txt"});
    EXPECT_EQ(questions.size(), 1) << "opening asks nothing";
}

} // namespace
