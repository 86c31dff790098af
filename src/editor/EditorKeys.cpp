#include "editor/EditorKeys.h"

#include "core/RaisedError.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "editor/BlockIndent.h"
#include "editor/CaretPosition.h"
#include "editor/CommandInsertion.h"
#include "editor/CrLfPositions.h"
#include "editor/ScriptClipboard.h"
#include "editor/cMDITabs.h"
#include "editor/clsCustomClipboard.h"
#include "editor/clsUndo.h"
#include "editor/colEdit.h"
#include "editor/frmEdit.h"
#include "platform/MessageBox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace {

const QString kNotationLineBreak = QStringLiteral("<CR><LF>");
const QString kLineBreak = QStringLiteral("\r\n");

clsMainWindowServices* MainWindow() { return Globals() ? Globals()->objMainWindow : nullptr; }

bool Setting(FlagSetting clsSettings::*flag)
{
    const clsSettings* settings = Globals() ? Globals()->objSettings.get() : nullptr;
    return settings && (settings->*flag)();
}

// The clipboard opened for the window, or none after telling the user.
class OpenClipboard {
public:
    explicit OpenClipboard(const QObject& owner)
    {
        try {
            m_clipboard.ClipboardOpen(reinterpret_cast<uintptr_t>(&owner));
        } catch (const RaisedError&) {
            platform::MsgBox(QStringLiteral("Could not open clipboard."));
        }
    }
    clsCustomClipboard* operator->() { return &m_clipboard; }
    explicit operator bool() const { return m_clipboard.IsOpen(); }

private:
    clsCustomClipboard m_clipboard;
};

} // namespace

EditorKeys::EditorKeys(frmEdit& form, cMDITabs* tabs) : QObject(&form), m_form(form), m_tabs(tabs)
{
    m_form.txtEdit->installEventFilter(this);
    m_form.txtEdit->viewport()->installEventFilter(this);
}

void EditorKeys::ShowCaretPosition() const
{
    clsMainWindowServices* main = MainWindow();
    if (!main)
        return;
    const QTextCursor cursor = m_form.txtEdit->textCursor();
    const CrLfPositions::LineColumn caret =
        CrLfPositions(*m_form.txtEdit->document()).LineAndColumn(cursor.selectionStart());
    main->SetCaretPositionText(CaretPositionText(caret.line, caret.column, m_form.SelLength(), m_form.SelStart()));
}

bool EditorKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        bool used = false;
        mdlError::Trapped(QStringLiteral("Edit:KeyDown"), [&] {
            ShowCaretPosition();
            used = KeyDown(key);
        });
        if (!used)
            mdlError::Trapped(QStringLiteral("Edit:KeyPress"), [&] { used = KeyPress(key); });
        return used;
    }
    case QEvent::KeyRelease:
        mdlError::Trapped(QStringLiteral("Edit:KeyUp"), [&] { ShowCaretPosition(); });
        return false;
    case QEvent::MouseButtonPress:
        ShowCaretPosition();
        return false;
    case QEvent::ContextMenu:
        // The right button and the menu key bring up the program's Edit menu.
        if (watched == m_form.txtEdit || watched == m_form.txtEdit->viewport()) {
            const auto& menu = static_cast<const QContextMenuEvent&>(*event);
            m_form.Activate();
            if (clsMainWindowServices* main = MainWindow())
                main->PopupEditMenu(menu.globalPos());
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool EditorKeys::KeyDown(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrlAlt = ctrl && alt;
    const bool ctrlOnly = ctrl && !alt;
    const int code = key.key();
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        const bool anyModifier = code == Qt::Key_Backtab || modifiers != Qt::NoModifier;
        if (m_form.SelLength() >= 1)
            TabBlock(anyModifier);
        else if (anyModifier && (code == Qt::Key_Backtab || modifiers == Qt::ShiftModifier))
            DeleteTabBeforeCaret();
        else
            return false;
        return true;
    }
    if ((code == Qt::Key_Return || code == Qt::Key_Enter) && modifiers == Qt::ShiftModifier) {
        AddRichText(kNotationLineBreak);
        return true;
    }
    if (code == Qt::Key_C && ctrlOnly && shift) {
        CopyAsScriptBytes();
        return true;
    }
    if (code == Qt::Key_V && ctrlOnly && shift) {
        PasteBytesAsNotation();
        return true;
    }
    if (code == Qt::Key_C && ctrlOnly) {
        m_form.TakeUndoSnapShot();
        m_form.txtEdit->copy();
        return true;
    }
    if (code == Qt::Key_X && ctrlOnly) {
        m_form.TakeUndoSnapShot();
        m_form.txtEdit->cut();
        return true;
    }
    if ((code == Qt::Key_V && ctrlOnly) || (code == Qt::Key_Insert && modifiers == Qt::ShiftModifier)) {
        PastePlainText();
        return true;
    }
    if ((code == Qt::Key_Right && ctrlAlt) || code == Qt::Key_Forward) {
        SwitchDocument([](cMDITabs& tabs) { tabs.NextWindow(); });
        return true;
    }
    if ((code == Qt::Key_Left && ctrlAlt) || code == Qt::Key_Back) {
        SwitchDocument([](cMDITabs& tabs) { tabs.PrevWindow(); });
        return true;
    }
    if (code >= Qt::Key_0 && code <= Qt::Key_9 && ctrlOnly) {
        const int position = code == Qt::Key_0 ? 10 : code - Qt::Key_0;
        SwitchDocument([position](cMDITabs& tabs) { tabs.ChangeToButton(position); });
        return true;
    }
    if ((code == Qt::Key_Up || code == Qt::Key_Down) && ctrlAlt) {
        SetMaximized(code == Qt::Key_Up);
        return true;
    }
    return false;
}

bool EditorKeys::KeyPress(const QKeyEvent& key)
{
    if (key.text() == QStringLiteral(" ") && Setting(&clsSettings::ShowSpaces)) {
        // Typed spaces show as bullets.
        m_form.txtEdit->insertPlainText(QString(QChar(0x2022)));
        return true;
    }
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && Setting(&clsSettings::UseNewline)) {
        AddRichText(kNotationLineBreak);
        return true;
    }
    return false;
}

void EditorKeys::TabBlock(bool outdent)
{
    clsUndo& undo = *m_form.Undo;
    m_form.TakeUndoSnapShot();
    undo.setIgnoreChange(true);
    QString block = m_form.SelText();
    const int32_t start = m_form.SelStart();
    // The line break after the last selected line stays outside the block.
    if (block.endsWith(kLineBreak)) {
        block.chop(2);
        m_form.SetSelection(start, int32_t(block.size()));
    }
    const bool lineStart = start == 0 || m_form.Text().mid(start - 2, 2) == kLineBreak;
    block = outdent ? BlockIndent::Outdent(block) : BlockIndent::Indent(block, lineStart);
    m_form.ReplaceSelection(block);
    // The processed block stays selected, and is one undo step.
    m_form.SetSelection(start, int32_t(block.size()));
    undo.setIgnoreChange(false);
}

void EditorKeys::DeleteTabBeforeCaret()
{
    const int32_t caret = m_form.SelStart();
    if (caret >= 1 && m_form.Text().at(caret - 1) == QLatin1Char('\t')) {
        m_form.SetSelection(caret - 1, 1);
        m_form.txtEdit->textCursor().removeSelectedText();
    }
}

void EditorKeys::AddRichText(const QString& text) { InsertCommandText(*m_form.txtEdit, text); }

void EditorKeys::PastePlainText()
{
    m_form.TakeUndoSnapShot();
    m_form.ReplaceSelection(QGuiApplication::clipboard()->text());
}

void EditorKeys::CopyAsScriptBytes() { CopyScriptAsBytes(m_form.SelText(), m_form); }

void EditorKeys::CopyScriptAsBytes(const QString& script, const QObject& owner)
{
    EditorScripts* scripts = Globals() && Globals()->objEditWindows ? Globals()->objEditWindows->Scripts() : nullptr;
    if (!scripts)
        return;
    const std::optional<QByteArray> bytes = ScriptClipboard::BytesToCopy(*scripts, script);
    if (!bytes)
        return;
    OpenClipboard clipboard(owner);
    if (!clipboard)
        return;
    clipboard->ClearClipboard();
    (void)clipboard->SetBinaryData(clsCustomClipboard::CF_TEXT, *bytes);
}

void EditorKeys::PasteBytesAsNotation()
{
    const EditorScripts* scripts = Globals() ? Globals()->objEditWindows->Scripts() : nullptr;
    if (!scripts)
        return;
    m_form.TakeUndoSnapShot();
    QByteArray bytes;
    {
        OpenClipboard clipboard(m_form);
        if (!clipboard)
            return;
        (void)clipboard->GetBinaryData(clsCustomClipboard::CF_TEXT, bytes);
    }
    const QString notation = ScriptClipboard::NotationToPaste(*scripts, bytes);
    if (!notation.isEmpty())
        m_form.ReplaceSelection(notation);
}

template <typename Step> void EditorKeys::SwitchDocument(Step step)
{
    if (!m_tabs)
        return;
    m_tabs->SetClientDraw(false);
    step(*m_tabs);
    m_tabs->SetClientDraw(true);
}

void EditorKeys::SetMaximized(bool maximized)
{
    QWidget* frame = qobject_cast<QMdiSubWindow*>(m_form.parentWidget());
    if (!frame)
        frame = &m_form;
    if (maximized)
        frame->showMaximized();
    else if (frame->isMaximized())
        frame->showNormal();
}
