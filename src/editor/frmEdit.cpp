#include "editor/frmEdit.h"

#include "accessory/AccessoryPicture.h"
#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/CrLfPositions.h"
#include "editor/DisplayLines.h"
#include "editor/EditWindowForms.h"
#include "editor/EditorFont.h"
#include "editor/EditorKeys.h"
#include "editor/ScriptTextEdit.h"
#include "editor/UndoEditControl.h"
#include "editor/cMDITabs.h"
#include "editor/clsUndo.h"
#include "editor/colEdit.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// How many characters the loop count box shows.
constexpr int kLoopCountWidthChars = 6;

} // namespace

frmEdit::frmEdit(cMDITabs* tabs, QWidget* parent)
    : QWidget(parent),
      txtEdit(new ScriptTextEdit),
      chkLoop(new QCheckBox(QStringLiteral("Loop"))),
      txtLoop(new QLineEdit(QStringLiteral("1"))),
      lblTime(new QLabel(QStringLiteral("time"))),
      objCollection(std::make_unique<clsQuorvelCollection>()),
      Undo(new clsUndo(this)),
      StoredFilesByt(std::make_shared<clsStoredFilesByt>()),
      m_tabs(tabs),
      m_pragma(AccessoryPicture),
      m_scriptForm(std::make_unique<EditWindowScriptForm>(*this)),
      m_collectionForm(std::make_unique<EditWindowCollectionForm>(*this))
{
    objCollection->SetForm(m_collectionForm.get());
    connect(StoredFilesByt.get(), &clsStoredFilesByt::StoredFileChange, this, [this] { FileChanged(); });
    // The window's resources live under its own key.
    m_guid = clsStoredFilesByt::GetUniqueKey();
    StoredFilesByt->SetCollectionKey(m_guid);

    auto* loopRow = new QHBoxLayout;
    loopRow->addWidget(chkLoop);
    loopRow->addWidget(txtLoop);
    loopRow->addWidget(lblTime);
    loopRow->addStretch();
    cmdResources = new QPushButton(QStringLiteral("Resources..."));
    loopRow->addWidget(cmdResources);
    txtLoop->setMaximumWidth(txtLoop->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kLoopCountWidthChars +
                             txtLoop->sizeHint().height());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(loopRow);
    layout->addWidget(txtEdit, 1);
    setFocusProxy(txtEdit);
    InstallResourceControls();
    InstallAccessoryControls();

    Form_Load();
}

frmEdit::~frmEdit()
{
    // A window deleted without closing still leaves the collection.
    Form_Unload();
}

frmEdit* frmEdit::CreateNew(QMdiArea& area, cMDITabs* tabs)
{
    auto* form = new frmEdit(tabs);
    form->ShowIn(area);
    return form;
}

void frmEdit::ShowIn(QMdiArea& area)
{
    QMdiSubWindow* frame = area.addSubWindow(this);
    // A script window kept hidden comes into the area shown.
    show();
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
            Form_Activate();
    });
    area.viewport()->setUpdatesEnabled(false);
    const clsSettings* settings = (Globals() ? Globals()->objSettings.get() : nullptr);
    if (!settings || settings->MaximizeNew())
        frame->showMaximized();
    else
        frame->showNormal();
    area.viewport()->setUpdatesEnabled(true);
    area.viewport()->update();
    txtEdit->setFocus();
}

void frmEdit::Form_Load()
{
    mdlError::Trapped(QStringLiteral("Edit:Load"), [this] {
        m_loading = true;
        txtLoop->setEnabled(false);
        txtEdit->setFont(EditorFont());
        m_undoControl = new UndoEditControl(*txtEdit, *Undo);
        m_keys = new EditorKeys(*this, m_tabs);
        connect(Undo, &clsUndo::StateChanged, this, [this] { emit PropertyChanged(UndoStateChanged); });
        connect(
            &DisplayLines::Attach(*txtEdit->document()), &DisplayLines::TextChanged, this,
            [this](int32_t start, int32_t removed, int32_t added) { m_changedSinceKept.Add(start, removed, added); });
        connect(txtEdit->document(), &QTextDocument::contentsChange, this, &frmEdit::txtEdit_Change);
        connect(txtEdit, &QPlainTextEdit::cursorPositionChanged, this, &frmEdit::txtEdit_SelChange);
        connect(txtEdit, &QPlainTextEdit::selectionChanged, this, &frmEdit::txtEdit_SelChange);
        connect(chkLoop, &QCheckBox::stateChanged, this, &frmEdit::chkLoop_Click);
        connect(txtLoop, &QLineEdit::textChanged, this, &frmEdit::txtLoop_Change);
        SetChanged(false);
        Activate();
        m_keys->ShowCaretPosition();
    });
    m_loading = false;
}

void frmEdit::Form_Activate()
{
    emit PropertyChanged(WindowActivated);
    SetWorkspacePropertiesChanged(true);
}

void frmEdit::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (clsMainWindowServices* main = (Globals() ? Globals()->objMainWindow : nullptr))
        main->SetCaretPositionText(QString());
    if (colEdit* windows = (Globals() ? Globals()->objEditWindows.get() : nullptr))
        windows->FormIsUnloading(this, true);
}

QMdiSubWindow* frmEdit::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QString frmEdit::Text() const { return CrLfPositions(*txtEdit->document()).Text(); }

void frmEdit::SetText(const QString& text)
{
    Undo->setIgnoreChange(true);
    QTextCursor cursor(txtEdit->document());
    cursor.select(QTextCursor::Document);
    DisplayLines::Insert(cursor, text);
    Undo->setIgnoreChange(false);
}

int32_t frmEdit::SelStart() const { return CrLfPositions(*txtEdit->document()).SelStart(txtEdit->textCursor()); }

int32_t frmEdit::SelLength() const { return CrLfPositions(*txtEdit->document()).SelLength(txtEdit->textCursor()); }

QString frmEdit::SelText() const { return Text().mid(SelStart(), SelLength()); }

void frmEdit::SetSelection(int32_t start, int32_t length) { m_undoControl->SetSelection(start, length); }

QList<EditDocument::Attachment> frmEdit::StoredFiles() const
{
    QList<Attachment> files;
    for (const auto& file : StoredFilesByt->NewEnum())
        files.append({file->Name(), file->UncompressedData()});
    return files;
}

bool frmEdit::IsVirgin() const
{
    QString key = m_guid;
    return m_state.IsUnnamedAndUnchanged() && StoredFilesByt->PersonalKeyCount(key) == 0 &&
           txtEdit->document()->isEmpty();
}

void frmEdit::Activate()
{
    if (QMdiSubWindow* frame = SubWindow(); frame && frame->mdiArea()) {
        // The active window stays as it is: the workspace has not changed.
        if (frame->mdiArea()->activeSubWindow() == frame)
            return;
        frame->mdiArea()->setActiveSubWindow(frame);
    } else {
        raise();
    }
    SetWorkspacePropertiesChanged(true);
}

void frmEdit::RevealInMain()
{
    if (m_tabs)
        m_tabs->ChangeToHwnd(SubWindow());
}

void frmEdit::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode)
{
    try {
        Activate();
        if (UnloadMode != vbFormControlMenu)
            return;
        if (Changed()) {
            const int answer = platform::MsgBox(QStringLiteral("Do you want to save changes to %1?").arg(DisplayName()),
                                                platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question,
                                                QStringLiteral("Save Changes"));
            if (answer == platform::vbCancel) {
                Cancel = 1;
                return;
            }
            if (answer == platform::vbYes) {
                if (clsMainWindowServices* main = (Globals() ? Globals()->objMainWindow : nullptr))
                    main->tbrToolbar_ButtonClick(QStringLiteral("Save"));
                // A save that was cancelled or failed keeps the window and its text.
                if (Changed())
                    Cancel = 1;
            }
        }
        // The live accessory goes back to its file, so unsaved edits do not stay in it.
        if (const std::shared_ptr<clsREOObject> accessory = m_reoObject) {
            accessory->Manager()->LoadFile(accessory->GroupKey(), Filename(), this);
        }
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("Edit:QueryUnload"));
        // A failure on the way never throws unsaved work away.
        if (Changed())
            Cancel = 1;
    }
}

void frmEdit::ConfigureTabs()
{
    const clsSettings* settings = (Globals() ? Globals()->objSettings.get() : nullptr);
    if (!m_tabs || !settings)
        return;
    const QMdiSubWindow* frame = SubWindow();
    const bool maximized = frame ? frame->isMaximized() : isMaximized();
    m_tabs->setShowTabs(settings->UseTabs() && (maximized || !settings->MaximizedTabsOnly()));
}

void frmEdit::TakeUndoSnapShot() { Undo->TakeUndoSnapShot(); }

void frmEdit::DisableUndo() { Undo->setIgnoreChange(true); }

void frmEdit::EnableUndo() { Undo->setIgnoreChange(false); }

void frmEdit::ResetUndo() { Undo->Reset(); }

void frmEdit::SetChanged(bool value)
{
    m_state.SetChanged(value);
    if (value)
        return;
    // The kept text is a step of its own, so that undoing returns to it exactly.
    if (!Undo->IgnoreChange())
        Undo->TakeUndoSnapShot();
    m_keptText = Text();
    m_changedSinceKept.Reset(int32_t(m_keptText.size()));
    m_changedBesidesText = false;
}

void frmEdit::FileChanged()
{
    if (m_loading)
        return;
    m_changedBesidesText = true;
    SetChanged(true);
    UpdateTitlebar();
}

void frmEdit::UpdateTitlebar()
{
    const QString suffix =
        m_reoObject ? QStringLiteral(" (%1 Script)").arg(m_reoObject->GetVerb(clsREOObject::VerbTitleNoun)) : QString();
    const QString caption = m_state.Caption(suffix);
    // The tab strip follows the caption by itself.
    if (caption != windowTitle())
        setWindowTitle(caption);
}

void frmEdit::FileSaved()
{
    m_state.FileSaved();
    SetChanged(false);
    UpdateTitlebar();
}

void frmEdit::ShowInWindowState()
{
    QWidget* frame = SubWindow() ? static_cast<QWidget*>(SubWindow()) : this;
    if (frame->isMinimized())
        frame->showMinimized();
    else if (frame->isMaximized())
        frame->showMaximized();
    else
        frame->showNormal();
}

void frmEdit::Unload()
{
    if (m_reoObject && SubWindow()) {
        m_reoObject->Manager()->TakeBack(*this);
        return;
    }
    m_unloadMode = vbFormCode;
    QWidget* frame = SubWindow() ? static_cast<QWidget*>(SubWindow()) : this;
    frame->close();
    m_unloadMode = vbFormControlMenu;
    // The area deletes its own windows; a hidden one is nobody else's.
    if (frame == this && m_unloaded)
        deleteLater();
}

void frmEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetWorkspacePropertiesChanged(true);
}

void frmEdit::closeEvent(QCloseEvent* event)
{
    int16_t cancel = 0;
    Form_QueryUnload(cancel, m_unloadMode);
    if (cancel) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmEdit::chkLoop_Click()
{
    const bool ticked = chkLoop->checkState() == Qt::Checked;
    txtLoop->setEnabled(ticked);
    lblTime->setEnabled(ticked);
    FileChanged();
}

void frmEdit::txtLoop_Change()
{
    lblTime->setText(EditState::LoopTimeCaption(txtLoop->text()));
    FileChanged();
}

void frmEdit::txtEdit_Change(int, int charsRemoved, int charsAdded)
{
    // Layout and format changes are no edits.
    if ((charsRemoved == 0 && charsAdded == 0) || m_loading)
        return;
    // Back at the kept text (undone, or typed back) nothing is left to save.
    m_state.SetChanged(m_changedBesidesText || !TextIsKept());
    UpdateTitlebar();
    emit PropertyChanged(TextChanged);
}

bool frmEdit::TextIsKept() const
{
    const CrLfPositions text(*txtEdit->document());
    if (text.TextLength() != m_keptText.size())
        return false;
    if (!m_changedSinceKept.Known())
        return text.Text() == m_keptText;
    if (m_changedSinceKept.Empty())
        return true;
    const int32_t from = m_changedSinceKept.From();
    return QStringView(m_keptText).sliced(from, m_changedSinceKept.OldEnd() - from) ==
           m_undoControl->TextRange(from, m_changedSinceKept.NewEnd() - from);
}

void frmEdit::txtEdit_SelChange()
{
    m_keys->ShowCaretPosition();
    const int32_t start = SelStart();
    const int32_t length = SelLength();
    if (start == m_reportedSelStart && length == m_reportedSelLength)
        return;
    m_reportedSelStart = start;
    m_reportedSelLength = length;
    emit PropertyChanged(SelectionChanged);
}
