#include "UndoEditControl.h"

#include "editor/CrLfPositions.h"
#include "editor/DisplayLines.h"
#include "editor/clsUndo.h"
#include "platform/KeyCodes.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

UndoEditControl::UndoEditControl(QPlainTextEdit& edit, clsUndo& undo) : QObject(&edit), m_edit(edit), m_undo(&undo)
{
    m_edit.setUndoRedoEnabled(false);
    m_edit.installEventFilter(this);
    m_edit.viewport()->installEventFilter(this);
    // The document reports its change before the editor reports the caret that moved
    // with it; the history needs the selection first.
    connect(m_edit.document(), &QTextDocument::contentsChanged, this, &UndoEditControl::ReportChange);
    // Where the text changed, so that a step of the history costs what it changed.
    connect(&DisplayLines::Attach(*m_edit.document()), &DisplayLines::TextChanged, this,
            [this](int32_t start, int32_t removed, int32_t added) {
                if (m_undo)
                    m_undo->Control_TextChanged(start, removed, added);
            });
    connect(&m_edit, &QPlainTextEdit::cursorPositionChanged, this, &UndoEditControl::ReportSelection);
    connect(&m_edit, &QPlainTextEdit::selectionChanged, this, &UndoEditControl::ReportSelection);
    m_undo->AssignToTextBox(this);
}

UndoEditControl::~UndoEditControl()
{
    if (m_undo)
        m_undo->Detach();
}

QString UndoEditControl::Text() const { return CrLfPositions(*m_edit.document()).Text(); }

QString UndoEditControl::TextRange(int32_t start, int32_t length) const
{
    const CrLfPositions positions(*m_edit.document());
    const CrLfPositions::Range range = positions.DocumentRange(start, length);
    return positions.Text(range.start, range.end, u"\r\n");
}

int32_t UndoEditControl::TextLength() const { return CrLfPositions(*m_edit.document()).TextLength(); }

int32_t UndoEditControl::SelStart() const { return CrLfPositions(*m_edit.document()).SelStart(m_edit.textCursor()); }

int32_t UndoEditControl::SelLength() const { return CrLfPositions(*m_edit.document()).SelLength(m_edit.textCursor()); }

void UndoEditControl::SetSelection(int32_t start, int32_t length)
{
    const CrLfPositions::Range range = CrLfPositions(*m_edit.document()).DocumentRange(start, length);
    QTextCursor cursor = m_edit.textCursor();
    cursor.setPosition(range.start);
    cursor.setPosition(range.end, QTextCursor::KeepAnchor);
    m_edit.setTextCursor(cursor);
}

void UndoEditControl::ReplaceText(int32_t start, int32_t length, const QString& text)
{
    const CrLfPositions::Range range = CrLfPositions(*m_edit.document()).DocumentRange(start, length);
    QTextCursor cursor(m_edit.document());
    cursor.setPosition(range.start);
    cursor.setPosition(range.end, QTextCursor::KeepAnchor);
    DisplayLines::Insert(cursor, text);
}

int32_t UndoEditControl::FirstVisibleLine() const { return m_edit.verticalScrollBar()->value(); }

void UndoEditControl::SetFirstVisibleLine(int32_t line) { m_edit.verticalScrollBar()->setValue(line); }

void UndoEditControl::SetRedraw(bool on)
{
    m_edit.viewport()->setUpdatesEnabled(on);
    if (on)
        m_edit.viewport()->update();
}

bool UndoEditControl::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_undo)
        return false;
    if (watched == &m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        int16_t keyCode = platform::KeyCodeFromQtKey(key->key());
        int16_t shift = platform::ShiftStateFromModifiers(key->modifiers());
        // The desktop's own redo keys (Ctrl+Shift+Z, shown in the Edit menu) redo as Ctrl+Y does.
        if (key->matches(QKeySequence::Redo)) {
            keyCode = platform::KeyCodeFromQtKey(Qt::Key_Y);
            shift = platform::ShiftStateFromModifiers(Qt::ControlModifier);
        }
        if (keyCode == 0)
            return false;
        m_undo->Control_KeyDown(keyCode, shift);
        return keyCode == 0;
    }
    if (watched == m_edit.viewport() && event->type() == QEvent::MouseButtonPress)
        m_undo->Control_MouseDown();
    return false;
}

void UndoEditControl::ReportSelection()
{
    if (!m_undo)
        return;
    const int32_t start = SelStart();
    const int32_t length = SelLength();
    if (start == m_reportedStart && length == m_reportedLength)
        return;
    m_reportedStart = start;
    m_reportedLength = length;
    m_undo->Control_SelChange();
}

void UndoEditControl::ReportChange()
{
    ReportSelection();
    if (m_undo)
        m_undo->Control_Change();
}
