// The UI Options page's changes reach the main window while the Options window
// is still open: the workspace buttons, the utility bar and the script font.

#include "MainWindowFixture.h"

#include "accessory/UtilityBarControl.h"
#include "core/clsSettings.h"
#include "editor/frmEdit.h"
#include "options/OptionsUiPage.h"
#include "options/frmOptions.h"
#include "platform/FontDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

namespace {

using UiOptionsApplyTest = MainWindowTest;

TEST_F(UiOptionsApplyTest, WorkspaceButtonsUtilibarAndFontChangeAtOnce)
{
    const QStringList families = QFontDatabase::families();
    if (families.isEmpty())
        GTEST_SKIP() << "this system has no fonts to choose from";
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    frmEdit* editor = window->CreateNewEditForm();
    ASSERT_NE(editor, nullptr);
    window->txtReturnData->setPlainText(QStringLiteral("posted"));
    QAction* open = window->tbrToolbar->findChild<QAction*>(QStringLiteral("OpenWorkspace"));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->isVisible()) << "hidden while ShowWorkspaceButtons is off";
    QAction* utilibarEntry = window->findChild<QAction*>(QStringLiteral("mnuViewUtilibar"));
    ASSERT_NE(utilibarEntry, nullptr);
    EXPECT_EQ(utilibarEntry->text(), QStringLiteral("Hide Utilibar"));

    const QString face = families.last();
    frmEdit* other = window->CreateNewEditForm();
    ASSERT_NE(other, nullptr);
    for (QMdiSubWindow* frame : window->mdiArea->subWindowList())
        if (frame->widget() == editor)
            window->mdiArea->setActiveSubWindow(frame);
    const QFont before = other->txtEdit->font();
    bool previewShownInActiveWindowOnly = false;
    const platform::FontDialogHandler previous =
        platform::SetFontDialogHandler([&](const QFont&, QWidget*, const platform::FontPreview& preview) {
            QFont chosen(face);
            chosen.setPointSize(15);
            // The Apply button: the active script window shows the font, nothing is stored.
            if (preview) {
                preview(chosen);
                previewShownInActiveWindowOnly = editor->txtEdit->font().pointSize() == 15 &&
                                                 other->txtEdit->font() == before &&
                                                 Globals()->objSettings->EditFontName() != face &&
                                                 window->CmbRecentCommands->font().pointSize() == 15;
            }
            return std::optional<QFont>(chosen);
        });
    bool seenWhileOpen = false;
    QTimer::singleShot(0, window, [&] {
        auto* options = window->findChild<frmOptions*>();
        ASSERT_NE(options, nullptr);
        options->SSTab1->setCurrentIndex(frmOptions::TabUiOptions);
        // The offscreen platform activates windows unreliably; the fill is what activation runs.
        options->ActivationFill();
        options->uiPage->chkShowWorkspaceButtons->click();
        options->uiPage->chkShowUtlitBar->click();
        options->uiPage->cmdFontSelect->click();
        seenWhileOpen = open->isVisible() && !window->tbrUtilibar->isVisibleTo(window);
        options->cmdClose->click();
    });
    window->findChild<QAction*>(QStringLiteral("mnuToolsOptions"))->trigger();
    platform::SetFontDialogHandler(previous);

    EXPECT_TRUE(seenWhileOpen);
    EXPECT_TRUE(previewShownInActiveWindowOnly);
    for (const char* key : {"SepWorkspace", "OpenWorkspace", "SaveWorkspace"})
        EXPECT_TRUE(window->tbrToolbar->findChild<QAction*>(QLatin1String(key))->isVisible()) << key;
    EXPECT_EQ(utilibarEntry->text(), QStringLiteral("Show Utilibar"));
    EXPECT_FALSE(Globals()->objSettings->ShowUtilibar());
    EXPECT_EQ(Globals()->objSettings->EditFontName(), face);
    EXPECT_EQ(editor->txtEdit->font().family(), face);
    EXPECT_EQ(editor->txtEdit->font().pointSize(), 15);
    EXPECT_EQ(window->CmbRecentCommands->font().family(), face);
    QTextCursor posted(window->txtReturnData->document());
    posted.setPosition(1);
    EXPECT_EQ(posted.charFormat().fontFamilies().toStringList(), QStringList{face});
    EXPECT_EQ(posted.charFormat().fontPointSize(), 15.0);
    Close(window);
}

} // namespace
