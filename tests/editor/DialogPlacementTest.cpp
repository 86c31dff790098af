#include "editor/frmProgress.h"
#include "editor/modCmnDlgPositionHook.h"
#include "platform/FolderPicker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace modCmnDlgPositionHook;

namespace {
// A click on the window's close box, as the window system reports it.
void CloseBox(QWidget& window)
{
    QCloseEvent close;
    QCoreApplication::sendEvent(window.windowHandle(), &close);
}
} // namespace

TEST(DialogPlacementTest, ADialogIsCentredOnItsReference)
{
    const struct {
        QRect dialog;
        QRect reference;
        QPoint corner;
    } cases[] = {
        {{0, 0, 200, 100}, {0, 0, 1000, 800}, {400, 350}},
        {{50, 60, 201, 101}, {10, 20, 1000, 800}, {409, 369}},
        // A dialog larger than its reference lands left of and above it, unclamped.
        {{0, 0, 301, 300}, {100, 100, 100, 100}, {0, 0}},
        {{0, 0, 303, 100}, {0, 0, 100, 100}, {-101, 0}},
    };
    for (const auto& c : cases) {
        const QRect centred = CentredOn(c.dialog, c.reference);
        EXPECT_EQ(centred.topLeft(), c.corner) << c.corner.x();
        EXPECT_EQ(centred.size(), c.dialog.size());
    }
}

TEST(DialogPlacementTest, TheTypedNameTakesTheExtensionOfTheChosenType)
{
    const struct {
        const char* typed;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {"job.qvf", "*.qvc", "job.qvc"},
        {"job", "*.qvc", "job.qvc"},
        {"my.job.txt", "*.prn", "my.job.prn"},
        {"/home/ann/labels/job.qvf", "*.qvc", "job.qvc"},
        {"/home/ann/v1.2/job", "*.qvc", "job.qvc"},
        {"a.txt", "*.qvc", "a.txt.qvc"},
        {".x", "*.qvc", ".x.qvc"},
        {"job.qvf", "*", "job.qvf"},
        {"job.qvf", "*.*", "job.qvf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameForFileType(QString::fromUtf8(c.typed), QString::fromLatin1(c.pattern)),
                  QString::fromUtf8(c.shown))
            << c.typed << " " << c.pattern;
}

// The save dialog as the user meets it: a type picked from the list changes
// the name in the box, but never a folder's name.
TEST(DialogPlacementTest, PickingAFileTypeInASaveDialogChangesTheTypedName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("labels")));
    QFileDialog dialog(nullptr, QStringLiteral("Save As"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Quorvel Script (*.qvf)"), QStringLiteral("Quorvel Collection (*.qvc *.qve)"),
                           QStringLiteral("All Files (*)")});
    SaveHook(dialog);
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(types, nullptr);
    ASSERT_NE(name, nullptr);

    const struct {
        const char* typed;
        int type;
        const char* shown;
    } cases[] = {
        {"job.qvf", 1, "job.qvc"}, {"job", 0, "job.qvf"}, {"job.qvc", 2, "job.qvc"},
        {"labels", 0, "labels"},   {"", 1, ""},
    };
    for (const auto& c : cases) {
        types->setCurrentIndex(c.type == 0 ? 2 : 0);
        name->setText(QString::fromUtf8(c.typed));
        // As a click on the list's entry does.
        types->setCurrentIndex(c.type);
        emit types->activated(c.type);
        emit types->textActivated(types->itemText(c.type));
        EXPECT_EQ(name->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST(DialogPlacementTest, FileDialogsOpenCentredOnTheWorkArea)
{
    QWidget owner;
    owner.setGeometry(0, 0, 50, 50);
    owner.show();
    QFileDialog dialog(&owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    OpenHook(dialog);
    dialog.resize(400, 300);
    dialog.show();
    QApplication::processEvents();
    const QRect workArea = dialog.screen()->availableGeometry();
    const QRect expected = CentredOn(dialog.frameGeometry(), workArea);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), expected.topLeft()) << "whatever its owner";
    dialog.hide();
}

TEST(DialogPlacementTest, FoldersAndTheFolderPicker)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FolderExists(folder.path()));
    EXPECT_FALSE(FolderExists(file.fileName()));
    EXPECT_FALSE(FolderExists(folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(FolderExists(QString()));

    const platform::FolderPickerHandler previous = platform::SetFolderPickerHandler({});
    EXPECT_EQ(platform::BrowseForFolder(QStringLiteral("Select a folder"), nullptr), QString())
        << "nobody to ask: cancelled";
    QString asked;
    platform::SetFolderPickerHandler([&](const QString& title, QWidget*) {
        asked = title;
        return folder.path();
    });
    EXPECT_EQ(platform::BrowseForFolder(QStringLiteral("Select a folder"), nullptr), folder.path());
    EXPECT_EQ(asked, QStringLiteral("Select a folder"));
    platform::SetFolderPickerHandler(previous);
}

// The user can only ask the operation to stop; the operation closes the window.
TEST(DialogPlacementTest, TheProgressWindowTurnsTheUsersCloseIntoACancelRequest)
{
    frmProgress progress;
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Progress"));
    EXPECT_EQ(progress.cmdCancel->text(), QStringLiteral("Cancel"));
    progress.show();
    progress.activateWindow();
    QApplication::processEvents();
    EXPECT_FALSE(progress.bolCancel);

    CloseBox(progress);
    EXPECT_TRUE(progress.isVisible()) << "the close box is refused";
    EXPECT_TRUE(progress.bolCancel);

    progress.bolCancel = false;
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.bolCancel);

    progress.bolCancel = false;
    QTest::mouseClick(progress.cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(progress.bolCancel);

    progress.close();
    EXPECT_FALSE(progress.isVisible()) << "a close by the program goes through";
}
