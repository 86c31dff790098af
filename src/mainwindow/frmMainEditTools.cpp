// The main window's editor tools: Find, Replace and Go To in the Edit menu,
// the code keypad in the Tools menu, the caret position panel of the status
// bar and the quick command box below the command list.

#include "frmMain.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "editor/TextSearch.h"
#include "editor/clsFindReplace.h"
#include "editor/frmConvert.h"
#include "editor/frmEdit.h"
#include "editor/frmFind.h"
#include "editor/frmGoto.h"
#include "editor/modCmnDlgPositionHook.h"
#include "mainwindow/QuickCommandBox.h"
#include "mainwindow/QuickCommands.h"
#include "platform/MessageBox.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Both dialogs search down and offer no whole-word choice.
constexpr int32_t kSearchFlags = frmFind::FR_DOWN | frmFind::FR_HIDEWHOLEWORD;

clsSettingsSaverLoader& Store() { return *Globals()->objSettings->objSaverLoader; }

const QString kLastFind = QStringLiteral("LastFind");
const QString kLastReplace = QStringLiteral("LastReplace");

void NotFound(const QString& what)
{
    platform::MsgBox(QStringLiteral("Cannot find \"%1\".").arg(what), platform::MsgButtons::OK,
                     platform::MsgIcon::Information);
}

// Brings a tool window up, shown or not; a hidden one opens centred over its owner.
void ShowTool(QWidget& window, const QWidget* owner)
{
    if (!window.isVisible()) {
        window.adjustSize();
        modCmnDlgPositionHook::CentreDialog(window, owner);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

QMenu* frmMain::TopMenu(const QString& caption)
{
    QAction* help = nullptr;
    for (QAction* action : menuBar()->actions()) {
        if (action->menu() && action->text() == caption)
            return action->menu();
        if (action->menu() && action->text() == QStringLiteral("&Help"))
            help = action;
    }
    // The Help menu stays the last one.
    auto* menu = new QMenu(caption, menuBar());
    menuBar()->insertMenu(help, menu);
    return menu;
}

QWidget* frmMain::BuildCommandPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QuickCommandBox;
    box->setObjectName(QStringLiteral("CmbRecentCommands"));
    connect(box, &QuickCommandBox::CommandEntered, this, &frmMain::SendQuickCommand);
    CmbRecentCommands = box;
    layout->addWidget(lstCommands, 1);
    layout->addWidget(CmbRecentCommands);
    return panel;
}

void frmMain::BuildEditTools()
{
    objFindReplace = new clsFindReplace(this);
    connect(objFindReplace, &clsFindReplace::FindNext, this, &frmMain::FindNextIn);
    connect(objFindReplace, &clsFindReplace::Replace, this, &frmMain::ReplaceIn);
    connect(objFindReplace, &clsFindReplace::ReplaceAll, this, &frmMain::ReplaceAllIn);

    QMenu* edit = TopMenu(QStringLiteral("&Edit"));
    edit->addSeparator();
    edit->addAction(QStringLiteral("&Find..."), this,
                    [this] { objFindReplace->VBFindText(this, Store().GS(kLastFind), kSearchFlags); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    edit->addAction(QStringLiteral("&Replace..."), this,
                    [this] {
                        objFindReplace->VBReplaceText(this, Store().GS(kLastFind), Store().GS(kLastReplace),
                                                      kSearchFlags);
                    })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    edit->addAction(QStringLiteral("&Go To..."), this,
                    [this] {
                        if (!m_goto)
                            m_goto = new frmGoto([this] { return ActiveEditor(); }, this);
                        ShowTool(*m_goto, this);
                    })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&Convert Numbers..."), this, [this] {
        // Closing unloads the keypad: the next one starts afresh.
        if (!m_convert) {
            m_convert = new frmConvert([this] { return ActiveEditor(); }, [this] { return CreateNewEditForm(); }, this);
            m_convert->setAttribute(Qt::WA_DeleteOnClose);
        }
        ShowTool(*m_convert, this);
    });

    m_caretStatus = new QLabel(this);
    m_caretStatus->setObjectName(QStringLiteral("CaretPosition"));
    m_caretStatus->hide();
    // Left of the port's panels, which end the bar, also in the order of the
    // bar's children.
    stbStatus->insertPermanentWidget(0, m_caretStatus);
    m_caretStatus->lower();

    m_quickCommands = std::make_unique<QuickCommands>(*Globals()->objSettings);
    CmbRecentCommands->addItems(m_quickCommands->Commands());
    CmbRecentCommands->setCurrentIndex(-1);
}

void frmMain::SetCaretPositionText(const QString& text)
{
    if (!m_caretStatus)
        return;
    m_caretStatus->setText(text);
    m_caretStatus->setVisible(!text.isEmpty());
}

void frmMain::PopupEditMenu(const QPoint& position) { TopMenu(QStringLiteral("&Edit"))->popup(position); }

void frmMain::FindNextIn(const QString& what, int32_t flags)
{
    Store().SS(kLastFind, what);
    frmEdit* editor = ActiveEditor();
    if (!editor)
        return;
    const std::optional<TextSearch::Span> found =
        TextSearch::FindNext(editor->Text(), what, editor->SelStart(), editor->SelLength(), flags);
    if (!found) {
        NotFound(what);
        return;
    }
    editor->SetSelection(found->start, found->length);
}

void frmMain::ReplaceIn(const QString& what, const QString& with, int32_t flags)
{
    Store().SS(kLastReplace, with);
    frmEdit* editor = ActiveEditor();
    if (!editor)
        return;
    // The found text is replaced; the next one is then found.
    if (TextSearch::SelectionMatches(editor->Text(), what, editor->SelStart(), editor->SelLength(), flags)) {
        editor->TakeUndoSnapShot();
        editor->txtEdit->insertPlainText(with);
    }
    FindNextIn(what, flags);
}

void frmMain::ReplaceAllIn(const QString& what, const QString& with, int32_t flags)
{
    Store().SS(kLastFind, what);
    Store().SS(kLastReplace, with);
    frmEdit* editor = ActiveEditor();
    if (!editor)
        return;
    QString text = editor->Text();
    if (TextSearch::ReplaceAll(text, what, with, flags) == 0) {
        NotFound(what);
        return;
    }
    editor->SetText(text);
}

void frmMain::SendQuickCommand()
{
    const QString command = CmbRecentCommands->currentText();
    if (command.isEmpty() || RefusedWhileBusy(QStringLiteral("Another script cannot start")))
        return;
    m_quickCommands->Sent(command);
    CmbRecentCommands->clear();
    CmbRecentCommands->addItems(m_quickCommands->Commands());
    CmbRecentCommands->setCurrentIndex(0);
    const int32_t status = RunFramed(BusyState::Work::QuickCommand, [&](clsPrinter* printer) {
        return objScriptProcessor->ElementsIn(command, printer, clsScriptProcessor::RunOrdinary, 1, -1);
    });
    if (status == script::ErrCanceled)
        SetStatusText(script::ErrorString(status));
    else if (status != 0) {
        bool reveal = false;
        (void)objScriptProcessor->ShowErrorMessage(reveal);
    }
}
