#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/FileCommandConversion.h"
#include "editor/cMDITabs.h"
#include "editor/clsEdit.h"
#include "editor/clsUndo.h"
#include "editor/colEdit.h"
#include "editor/frmEdit.h"
#include "mainwindow/RunningDocument.h"
#include "platform/MessageBox.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

frmEdit* frmMain::ActiveEditor() const
{
    // While the program is in the background the area has no active window:
    // the last one activated, or shown, is the user's document.
    QMdiSubWindow* active = mdiArea->currentSubWindow();
    if (!active) {
        const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        active = windows.isEmpty() ? nullptr : windows.last();
    }
    return active ? qobject_cast<frmEdit*>(active->widget()) : nullptr;
}

frmEdit* frmMain::CreateNewEditForm()
{
    const std::shared_ptr<clsEdit> item = Globals()->objEditWindows->CreateNewVisableEditForm(true);
    auto* editor = dynamic_cast<frmEdit*>(item->EditForm());
    if (editor) {
        connect(editor, &frmEdit::PropertyChanged, this, &frmMain::UpdateDocumentCommands);
        mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor->parentWidget()));
        UpdateDocumentCommands();
        return editor;
    }
    return nullptr;
}

void frmMain::BuildDocumentMenus()
{
    Globals()->objEditWindows->SetWindowFactory([this] { return frmEdit::CreateNew(*mdiArea, objTabs); });
    connect(objTabs, &cMDITabs::NonClientDblClick, this, &frmMain::CreateNewEditForm);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &frmMain::UpdateDocumentCommands);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* create = file->addAction(QStringLiteral("&New"), this, &frmMain::CreateNewEditForm);
    create->setShortcut(QKeySequence::New);
    AddFileCommands(file);
    m_runAction = file->addAction(QStringLiteral("&Run"), this, &frmMain::Transmit);
    m_runAction->setShortcut(Qt::Key_F5);
    file->addSeparator();
    file->addAction(QStringLiteral("Close &All"), this, &frmMain::CloseAllDocuments);
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    AddCtrlF4DocumentClose();

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_undoAction = edit->addAction(QStringLiteral("&Undo"), this, [this] {
        if (frmEdit* editor = ActiveEditor())
            editor->Undo->Undo();
    });
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = edit->addAction(QStringLiteral("&Redo"), this, [this] {
        if (frmEdit* editor = ActiveEditor())
            editor->Undo->Redo();
    });
    m_redoAction->setShortcut(QKeySequence::Redo);
    edit->addSeparator();
    const auto onText = [this](void (QPlainTextEdit::*action)()) {
        return [this, action] {
            if (frmEdit* editor = ActiveEditor())
                (editor->txtEdit->*action)();
        };
    };
    edit->addAction(QStringLiteral("Cu&t"), this, onText(&QPlainTextEdit::cut))->setShortcut(QKeySequence::Cut);
    edit->addAction(QStringLiteral("&Copy"), this, onText(&QPlainTextEdit::copy))->setShortcut(QKeySequence::Copy);
    edit->addAction(QStringLiteral("&Paste"), this, onText(&QPlainTextEdit::paste))->setShortcut(QKeySequence::Paste);
    edit->addAction(QStringLiteral("Select &All"), this, onText(&QPlainTextEdit::selectAll))
        ->setShortcut(QKeySequence::SelectAll);
    edit->addSeparator();
    edit->addAction(QStringLiteral("&Convert <FILE> to <RESOURCE>"), this, [this] {
        frmEdit* editor = ActiveEditor();
        FileCommandConversion::ConvertFileCommandsToResources(editor ? &editor->DocumentForm() : nullptr);
    });
    BuildResourceMenu(edit);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* commands = view->addAction(QStringLiteral("&Command Window"));
    commands->setCheckable(true);
    commands->setChecked(Globals()->objSettings->ShowCommandWindow());
    connect(commands, &QAction::toggled, this, [this](bool shown) {
        Globals()->objSettings->ShowCommandWindow = shown;
        lstCommands->setVisible(shown);
    });

    m_transmitAction = new QAction(QStringLiteral("Transmit"), this);
    m_transmitAction->setObjectName(QStringLiteral("Transmit"));
    m_transmitAction->setToolTip(
        QStringLiteral("Transmit the script of the active window to the transmit port (File > Run, F5)"));
    connect(m_transmitAction, &QAction::triggered, this, &frmMain::Transmit);
    QAction* first = tbrToolbar->actions().value(0);
    tbrToolbar->insertAction(first, m_transmitAction);
    // The starter document and Help send a newcomer to Transmit by name.
    if (auto* button = qobject_cast<QToolButton*>(tbrToolbar->widgetForAction(m_transmitAction)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_saveAction = new QAction(QStringLiteral("Save"), this);
    m_saveAction->setObjectName(QStringLiteral("Save"));
    m_saveAction->setToolTip(QStringLiteral("Save the active document"));
    connect(m_saveAction, &QAction::triggered, this, [this] { tbrToolbar_ButtonClick(QStringLiteral("Save")); });
    m_undoAction->setObjectName(QStringLiteral("Undo"));
    m_redoAction->setObjectName(QStringLiteral("Redo"));
    tbrToolbar->insertActions(first, {m_saveAction, m_undoAction, m_redoAction});
    RefusedDuringWork(m_transmitAction);
    RefusedDuringWork(m_runAction);
    tbrToolbar->insertSeparator(first);
    UpdateDocumentCommands();
}

// A document's frame closes on the desktop's own close keys (Ctrl+W here).
// Ctrl+F4 is what users of other desktops press; where the desktop does not
// bind it, it closes the current document the same way, question and all.
// Where it does, a second binding would make the key ambiguous and dead.
void frmMain::AddCtrlF4DocumentClose()
{
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    if (QKeySequence::keyBindings(QKeySequence::Close).contains(ctrlF4))
        return;
    auto* close = new QShortcut(ctrlF4, this);
    connect(close, &QShortcut::activated, mdiArea, [this] {
        if (QMdiSubWindow* document = mdiArea->currentSubWindow())
            document->close();
    });
}

// The commands that act on a document are there only while one is active.
void frmMain::UpdateDocumentCommands()
{
    frmEdit* editor = ActiveEditor();
    const bool running = objScriptProcessor && objScriptProcessor->Running();
    m_transmitAction->setEnabled(TransmitEditor() && !running);
    m_runAction->setEnabled(TransmitEditor() && !running);
    if (m_saveAction)
        m_saveAction->setEnabled(editor != nullptr);
    m_undoAction->setEnabled(editor && editor->Undo->canUndo());
    m_redoAction->setEnabled(editor && editor->Undo->canRedo());
}

bool frmMain::AskToStopRunForClose(const frmEdit& document)
{
    if (!m_busy.Busy())
        return true;
    const int answer =
        platform::MsgBox(m_busy.Description() + QStringLiteral(" Stop it and close %1?").arg(document.DisplayName()),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Question);
    if (answer != platform::vbYes)
        return false;
    m_busy.StopAll();
    return true;
}

// Close All during work asks as a document's close does; the documents close
// once the work has unwound.
void frmMain::CloseAllDocuments()
{
    if (!m_busy.Busy()) {
        (void)Close_All();
        return;
    }
    const int answer = platform::MsgBox(m_busy.Description() + QStringLiteral(" Stop it and close all documents?"),
                                        platform::MsgButtons::YesNo, platform::MsgIcon::Question);
    if (answer != platform::vbYes)
        return;
    connect(
        &m_busy, &BusyState::Idle, this, [this] { (void)Close_All(); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_busy.StopAll();
}

void frmMain::HandleNewDocAtStartup()
{
    if (Globals()->objSettings->NewDocOnStartup())
        CreateNewEditForm();
}

void frmMain::Transmit()
{
    frmEdit* editor = TransmitEditor();
    if (!editor || RefusedWhileBusy(QStringLiteral("Another script cannot start")))
        return;
    const RunningDocument running(*editor, [this](const frmEdit& document) { return AskToStopRunForClose(document); });
    if (Globals()->objSettings->AutoSave())
        SaveDocument(*editor, false, SaveTrigger::Automatic);
    const int32_t status = RunScriptOf(*editor, Globals()->objSettings->RunSelection(), BusyState::Work::Run);
    NoteUnfinishedEmulatorPage();
    // The run may have changed what the script's pragma lines say.
    editor->RefreshPragma(false);
    if (status == 0)
        return;
    // The user asked for the end: that is no error to report.
    if (status == script::ErrCanceled) {
        SetStatusText(script::ErrorString(status));
        return;
    }
    bool reveal = true;
    const bool revealAsked = objScriptProcessor->ShowErrorMessage(reveal) == 1;
    // An error of the edited text itself is shown there at once; one inside a
    // function only when the user asks for it.
    if (editor == TransmitEditor() && (revealAsked || !objScriptProcessor->LastErrorWasInFunction()))
        editor->SetSelection(objScriptProcessor->LastErrorLocation(), objScriptProcessor->LastErrorLength());
}

void frmMain::ActiveChildFileChanged()
{
    if (frmEdit* editor = ActiveEditor())
        editor->FileChanged();
}
