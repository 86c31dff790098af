// The Tools menu's first item and the toolbar's Upload button open the upload
// window modally over the main window.

#include "MainWindowFixture.h"

#include "maintenance/upload/frmUploadFile.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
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

} // namespace
