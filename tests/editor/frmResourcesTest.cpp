#include "editor/frmResources.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/frmEdit.h"
#include "editor/frmResourceEdit.h"
#include "support/CoreFixture.h"
#include "support/SettingsBranch.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// The resource list of one editor window's document, with scripted answers
// to the edit dialog.
class frmResourcesTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        branch.Bind(*settings);
        Globals()->objSettings = settings;
        editor = std::make_unique<frmEdit>();
    }
    void TearDown() override
    {
        window.reset();
        editor.reset();
        CoreFixture::TearDown();
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QString AddResource(QString name, const QByteArray& data, const QString& original = QString())
    {
        QString key;
        EXPECT_EQ(editor->Resources().EasyAddResourceByDataByt(data, name, original, key), 0);
        return key;
    }

    frmResources& Open()
    {
        editor->SetChanged(false);
        window = std::make_unique<frmResources>(*editor);
        window->show();
        return *window;
    }

    // The dialog answers as the steps say, one step each time it is shown.
    void WhenEditing(QList<std::function<void(frmResourceEdit&)>> steps)
    {
        m_steps = std::move(steps);
        QTimer::singleShot(0, [this] { NextStep(); });
    }

    QStringList Row(int index) const
    {
        const QTreeWidgetItem* row = window->lstView->topLevelItem(index);
        QStringList texts;
        for (int column = 0; column < window->lstView->columnCount(); ++column)
            texts.append(row->text(column));
        return texts;
    }

    void SelectRows(std::initializer_list<int> rows)
    {
        window->lstView->clearSelection();
        for (const int row : rows)
            window->lstView->topLevelItem(row)->setSelected(true);
    }

    QStringList Names() const { return editor->StoredFilesByt->EnumStoredFileNames(); }

    qvtest::SettingsBranch branch{"generalsettings"};
    std::shared_ptr<clsSettings> settings = std::make_shared<clsSettings>();
    QTemporaryDir folder;
    std::unique_ptr<frmEdit> editor;
    std::unique_ptr<frmResources> window;
    int dialogsShown = 0;

private:
    void NextStep()
    {
        auto* dialog = qobject_cast<frmResourceEdit*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, [this] { NextStep(); });
            return;
        }
        ++dialogsShown;
        const std::function<void(frmResourceEdit&)> step = m_steps.takeFirst();
        step(*dialog);
        if (!m_steps.isEmpty())
            QTimer::singleShot(0, [this] { NextStep(); });
    }

    QList<std::function<void(frmResourceEdit&)>> m_steps;
};

void Cancel(frmResourceEdit& dialog) { QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton); }
void Ok(frmResourceEdit& dialog) { QTest::mouseClick(dialog.cmdOK, Qt::LeftButton); }
std::function<void(frmResourceEdit&)> Rename(const QString& name)
{
    return [name](frmResourceEdit& dialog) {
        dialog.txtResName->setText(name);
        Ok(dialog);
    };
}

TEST_F(frmResourcesTest, TheListShowsNameSizesAndOriginalFile)
{
    editor->SetStrInterOpID(QStringLiteral("LABEL-JOB"));
    Open();
    EXPECT_EQ(window->lstView->topLevelItemCount(), 0);
    EXPECT_EQ(window->txtInterOp->text(), QStringLiteral("LABEL-JOB"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Resources"));
    window.reset();

    AddResource(QStringLiteral("logo"), QByteArray(1000, 'A'), QStringLiteral("C:\\art\\logo.bmp"));
    AddResource(QStringLiteral("cut"), "\x1bi", QStringLiteral("/home/user/cut.prn"));
    Open();
    ASSERT_EQ(window->lstView->topLevelItemCount(), 2);
    const QStringList logo = Row(0);
    EXPECT_EQ(logo[0], QStringLiteral("logo"));
    EXPECT_EQ(logo[1], QStringLiteral("1000"));
    EXPECT_LT(logo[2].toInt(), 1000) << "the collection holds it compressed";
    EXPECT_EQ(logo[3], QStringLiteral("C:\\art\\logo.bmp"));
    EXPECT_EQ(Row(1)[0], QStringLiteral("cut"));
    EXPECT_EQ(window->lstView->headerItem()->text(2), QStringLiteral("Size in Collection"));
}

TEST_F(frmResourcesTest, InsertWritesOneCommandLinePerSelectedRowInListOrder)
{
    for (const char* name : {"a", "b", "c"})
        AddResource(QString::fromLatin1(name), QByteArray(name));
    editor->SetText(QStringLiteral("before"));
    Open();
    QTest::mouseClick(window->cmdInsert, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Select an item from the list to insert."));

    SelectRows({0, 1, 2});
    QTest::mouseClick(window->cmdInsert, Qt::LeftButton);
    EXPECT_EQ(editor->Text(), QStringLiteral("before<RESOURCE \"a\">\r\n<RESOURCE \"b\">\r\n<RESOURCE \"c\">\r\n"));
    EXPECT_TRUE(window->isVisible()) << "the window stays open";
}

TEST_F(frmResourcesTest, ExportWritesThePlainBytesUnderTheOriginalName)
{
    const QByteArray data = QByteArray(5000, '\x1b') + "tail";
    AddResource(QStringLiteral("logo"), data, QStringLiteral("C:\\art\\logo.bmp"));
    AddResource(QStringLiteral("odd"), "odd", QStringLiteral("..\\.."));
    Open();
    const QString target = folder.filePath(QStringLiteral("exported.bmp"));
    files.Choose(target);
    SelectRows({0, 1});
    QTest::mouseClick(window->cmdExport, Qt::LeftButton);

    ASSERT_EQ(files.asked.size(), 2) << "the second export asks and is cancelled";
    EXPECT_EQ(files.asked[0].kind, platform::FileDialogRequest::Save);
    EXPECT_EQ(files.asked[0].proposedName, QStringLiteral("logo.bmp"));
    EXPECT_EQ(files.asked[1].proposedName, QString()) << "a folder name is never proposed";
    EXPECT_EQ(files.asked[1].initialFolder, target) << "the last export is the next one's start";
    QFile exported(target);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), data);
    EXPECT_EQ(branch.TextInFile(QStringLiteral("LastSaveExportResource")), target);
}

TEST_F(frmResourcesTest, AnEditChangesTheDocumentOnlyWhenConfirmed)
{
    AddResource(QStringLiteral("logo"), "pixels", QStringLiteral("logo.bmp"));
    AddResource(QStringLiteral("header"), "header");
    Open();
    SelectRows({0});
    // A cancelled edit, and one whose name stays taken until cancelled.
    WhenEditing({[](frmResourceEdit& dialog) {
                     dialog.txtResName->setText(QStringLiteral("changed"));
                     dialog.txtResDesc->setPlainText(QStringLiteral("described"));
                     Cancel(dialog);
                 },
                 Rename(QStringLiteral("header")), [](frmResourceEdit& dialog) { dialog.close(); }});
    QTest::mouseClick(window->cmdEdit, Qt::LeftButton);
    QTest::mouseClick(window->cmdEdit, Qt::LeftButton);
    EXPECT_EQ(dialogsShown, 3);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(
        asked[0].text,
        QStringLiteral("Each resource must have a unique name. Please edit the name of this resource to be unique."));
    EXPECT_EQ(Names(), QStringList({"logo", "header"}));
    editor->StoredFilesByt->SelectFirstOccuranceByName(QStringLiteral("logo"));
    EXPECT_EQ(editor->StoredFilesByt->WorkingObject()->Description(), QString());
    EXPECT_FALSE(editor->Changed());
    EXPECT_EQ(Row(0)[0], QStringLiteral("logo"));

    // Keeping its own name is no clash.
    WhenEditing({[](frmResourceEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Resource"));
        EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("logo.bmp"));
        dialog.txtActivationCommand->setText(QStringLiteral("<LOGO>"));
        Ok(dialog);
    }});
    QTest::mouseClick(window->cmdEdit, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(editor->Changed());
    editor->StoredFilesByt->SelectFirstOccuranceByName(QStringLiteral("logo"));
    EXPECT_EQ(editor->StoredFilesByt->WorkingObject()->GeneralByteArray(), QByteArray("<LOGO>"));

    SelectRows({0, 1});
    QTest::mouseClick(window->cmdEdit, Qt::LeftButton);
    EXPECT_EQ(asked.last().text, QStringLiteral("You cannot edit multiple items at once. Please select a single "
                                                "resource and select Edit."));
}

TEST_F(frmResourcesTest, AddAsksForTheFileFirstAndNeedsAUniqueName)
{
    AddResource(QStringLiteral("label.prn"), "existing");
    Open();
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].title, QStringLiteral("Select File to Load Into Resource"));
    EXPECT_EQ(dialogsShown, 0) << "a cancelled file choice shows no dialog";

    files.Choose(WriteFile(QStringLiteral("empty.prn"), {}));
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(dialogsShown, 0) << "an empty file gives no resource";

    // Same data as the existing resource: Add does not compare data.
    const QString path = WriteFile(QStringLiteral("label.prn"), "existing");
    files.Choose(path);
    WhenEditing({Ok, Rename(QStringLiteral("second label"))});
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(dialogsShown, 2) << "the empty name became the taken file name, so the dialog came back";
    EXPECT_EQ(Names(), QStringList({"label.prn", "second label"}));
    ASSERT_EQ(window->lstView->topLevelItemCount(), 2);
    EXPECT_EQ(Row(1), QStringList({"second label", "8", Row(1)[2], "label.prn"}));
    EXPECT_TRUE(editor->Changed());
    EXPECT_EQ(branch.TextInFile(QStringLiteral("LastOpenResource")), path);
}

TEST_F(frmResourcesTest, AnEmptyNameTakesTheFileNameAndTheCloseBoxCancels)
{
    const QString path = WriteFile(QStringLiteral("stamp.bmp"), "stamp");
    files.Choose(path);
    Open();
    WhenEditing({[this](frmResourceEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Resource"));
        dialog.txtResName->clear();
        // The file is gone when chosen again: the first one stays the source.
        files.Choose(folder.filePath(QStringLiteral("gone.bmp")));
        QTest::mouseClick(dialog.cmdSelectFile, Qt::LeftButton);
        Ok(dialog);
    }});
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(Names(), QStringList{"stamp.bmp"});
    EXPECT_TRUE(editor->StoredFilesByt->WorkingObject()->IsDefined());

    frmResourceEdit dialog;
    bool cancel = false;
    QTimer::singleShot(0, [&dialog] { dialog.close(); });
    dialog.EditResource(std::make_shared<clsSingleStoredFileByt>(), cancel);
    EXPECT_TRUE(cancel) << "closing by the title bar is Cancel";
}

TEST_F(frmResourcesTest, RemoveTakesEverySelectedRowWithoutAsking)
{
    for (const char* name : {"a", "b", "c"})
        AddResource(QString::fromLatin1(name), QByteArray(name));
    Open();
    SelectRows({0, 2});
    QTest::mouseClick(window->cmdRemove, Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Names(), QStringList{"b"});
    EXPECT_EQ(window->lstView->topLevelItemCount(), 1);
    EXPECT_TRUE(editor->Changed());
}

TEST_F(frmResourcesTest, DroppedTextAndFilesBecomeResources)
{
    Open();
    // A drop reaches the widget that accepted the drag's entry.
    const auto drop = [this](QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window->lstView->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window->lstView->viewport(), &event);
    };
    QMimeData text;
    text.setText(QStringLiteral("Grüße"));
    drop(text);
    drop(text);
    EXPECT_EQ(Names(), QStringList{"Dragged Text"});
    editor->StoredFilesByt->SelectFirstOccuranceByName(QStringLiteral("Dragged Text"));
    EXPECT_EQ(editor->StoredFilesByt->WorkingObject()->UncompressedData(), QByteArray("Gr\xfc\xdf"
                                                                                      "e"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("A resource could not be created from the dragged text."));

    const QString unreadable = folder.filePath(QStringLiteral("missing.prn"));
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(WriteFile(QStringLiteral("a.prn"), "A")), QUrl::fromLocalFile(unreadable),
                     QUrl::fromLocalFile(WriteFile(QStringLiteral("b.prn"), "B"))});
    drop(dropped);
    EXPECT_EQ(window->lstView->topLevelItemCount(), 3);
    EXPECT_EQ(Names(), QStringList({"Dragged Text", "a.prn", "b.prn"}));
    EXPECT_EQ(asked.last().text, QStringLiteral("The following files could not be imported due to errors:\r\n\r\n") +
                                     unreadable + QStringLiteral("\r\n"));
}

TEST_F(frmResourcesTest, ANewInteropIdMarksTheDocumentChangedOnClose)
{
    editor->SetStrInterOpID(QStringLiteral("OLD"));
    Open();
    QTest::mouseClick(window->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(editor->Changed());

    Open();
    const QList<QAction*> entries = window->mnuContext->actions();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Generate Unique Interop ID"));
    entries[0]->trigger();
    const QString generated = window->txtInterOp->text();
    EXPECT_EQ(generated.size(), 32);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(editor->Changed());
    EXPECT_EQ(editor->strInterOpID(), generated);
}

} // namespace
