// The toolbar: a picture on every button, the document buttons following the
// active document, and the printer width button asking for a width.

#include "MainWindowFixture.h"

#include "core/PickFromList.h"
#include "core/clsSettings.h"
#include "editor/frmEdit.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class ToolbarTest : public MainWindowTest {
protected:
    // The toolbar's button of that key: an action, or the widget that shows it.
    static QAction* Button(frmMain& window, const QString& key)
    {
        for (QAction* button : window.tbrToolbar->actions()) {
            const QWidget* shown = window.tbrToolbar->widgetForAction(button);
            if (button->objectName() == key || (shown && shown->objectName() == key))
                return button;
        }
        return nullptr;
    }
    static QIcon Picture(frmMain& window, QAction* button)
    {
        if (auto* tool = qobject_cast<QToolButton*>(window.tbrToolbar->widgetForAction(button));
            tool && button->objectName().isEmpty())
            return tool->icon();
        return button->icon();
    }
};

TEST_F(ToolbarTest, EveryButtonHasItsPictureAndTheDocumentButtonsFollowTheDocument)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    for (const char* key :
         {"Transmit", "Save", "Undo", "Redo", "Ports", "Width", "OpenWorkspace", "SaveWorkspace", "Upload", "Detect"}) {
        QAction* button = Button(*window, QLatin1String(key));
        ASSERT_NE(button, nullptr) << key;
        EXPECT_FALSE(Picture(*window, button).isNull()) << key;
    }
    for (const char* program : {"quorvel", "qvupdate", "glyphora"})
        EXPECT_FALSE(QPixmap(QStringLiteral(":/icons/%1.png").arg(QLatin1String(program))).isNull()) << program;

    ASSERT_TRUE(window->Close_All());
    for (const char* key : {"Save", "Undo", "Redo"})
        EXPECT_FALSE(Button(*window, QLatin1String(key))->isEnabled()) << key << " without a document";
    frmEdit* editor = window->CreateNewEditForm();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Button(*window, QStringLiteral("Save"))->isEnabled());
    EXPECT_FALSE(Button(*window, QStringLiteral("Undo"))->isEnabled());
    QTest::keyClicks(editor->txtEdit, QStringLiteral("abc"));
    ASSERT_TRUE(Button(*window, QStringLiteral("Undo"))->isEnabled());
    Button(*window, QStringLiteral("Undo"))->trigger();
    EXPECT_NE(editor->Text(), QStringLiteral("abc"));
    EXPECT_TRUE(Button(*window, QStringLiteral("Redo"))->isEnabled());
    Button(*window, QStringLiteral("Redo"))->trigger();
    EXPECT_EQ(editor->Text(), QStringLiteral("abc"));
    editor->SetChanged(false);
    Close(window);
}

TEST_F(ToolbarTest, TheWidthButtonAsksForOneOfThePrintersWidths)
{
    const QString printers = UseShippedPrinters();
    QList<QStringList> offered;
    int32_t pick = 0;
    const mdlGeneral::PickListHandler previous =
        mdlGeneral::SetPickListHandler([&](const mdlGeneral::PickListRequest& request) {
            offered.append(request.Items);
            return pick;
        });
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QAction* width = Button(*window, QStringLiteral("Width"));
    ASSERT_NE(width, nullptr);
    bool triedWidths = false;
    for (QAction* item : window->mnuPrinters->actions()) {
        pick = 0;
        item->trigger();
        const QStringList widths = window->CurrentWidthOptions();
        const bool hasWidths = !widths.join(QString()).isEmpty();
        EXPECT_EQ(width->isEnabled(), hasWidths) << qPrintable(item->text());
        if (!hasWidths || widths.size() < 2)
            continue;
        triedWidths = true;
        offered.clear();
        pick = int32_t(widths.size()) - 1;
        width->trigger();
        ASSERT_EQ(offered.size(), 1);
        EXPECT_EQ(Globals()->objSettings->PrinterWidth(), widths.last());
    }
    if (!triedWidths)
        ADD_FAILURE() << "no shipped printer has two widths";
    Close(window);
    mdlGeneral::SetPickListHandler(previous);
    QDir(printers).removeRecursively();
}

TEST_F(ToolbarTest, TransmitIsNamedOnTheToolbarAsHelpAndTheFirstDocumentNameIt)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QAction* transmit = Button(*window, QStringLiteral("Transmit"));
    ASSERT_NE(transmit, nullptr);
    auto* shown = qobject_cast<QToolButton*>(window->tbrToolbar->widgetForAction(transmit));
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->toolButtonStyle(), Qt::ToolButtonIconOnly) << "the caption is shown";
    EXPECT_EQ(shown->text(), QStringLiteral("Transmit"));
    EXPECT_TRUE(transmit->toolTip().startsWith(QStringLiteral("Transmit"))) << qPrintable(transmit->toolTip());

    // The menu entry that does the same is named where the button is explained.
    QAction* run = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&File"))
            for (QAction* item : menu->menu()->actions())
                if (item->shortcut() == QKeySequence(Qt::Key_F5))
                    run = item;
    ASSERT_NE(run, nullptr);
    const QString caption = run->text().remove(u'&');
    EXPECT_TRUE(transmit->toolTip().contains(QStringLiteral("File > ") + caption));
    QFile page(QStringLiteral(":/help/mainwindow.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(help.contains(QStringLiteral("<b>Transmit</b> on the toolbar")));
    EXPECT_TRUE(help.contains(QStringLiteral("File &gt; ") + caption));
    Close(window);
}

TEST_F(ToolbarTest, TheWidthButtonAndHelpSayWhereTheEmulatedPaperIsSet)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QAction* width = Button(*window, QStringLiteral("Width"));
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(width->toolTip().contains(QStringLiteral("Emulator page of Tools > Options")))
        << qPrintable(width->toolTip());
    QFile page(QStringLiteral(":/help/mainwindow.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll())
                    .simplified()
                    .contains(QStringLiteral("Sensed Paper Width on the Emulator page of Tools &gt; Options")));
    Close(window);
}

} // namespace
