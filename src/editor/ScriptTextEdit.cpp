#include "editor/ScriptTextEdit.h"

#include "editor/CrLfPositions.h"
#include "editor/DisplayLines.h"
#include "editor/DisplayWords.h"
#include "editor/PastedText.h"

#include <QDragLeaveEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <iterator>

ScriptTextEdit::ScriptTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    DisplayLines::Attach(*document());
    // Shift+Left at the start of a display line, or a drag from the end of
    // one to the start of the next, selects the split alone: no text, so the
    // keys that follow act at a caret there.
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] {
        QTextCursor cursor = textCursor();
        if (cursor.hasSelection() && CrLfPositions(*document()).SelLength(cursor) == 0) {
            cursor.clearSelection();
            setTextCursor(cursor);
        }
    });
}

QMimeData* ScriptTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(CrLfPositions(*document()).Text(cursor.selectionStart(), cursor.selectionEnd(), u"\n"));
    return data;
}

void ScriptTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    DisplayLines::Insert(cursor, PastedText::AsScript(source->text()));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void ScriptTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (WordKey(*event))
        return;
    // Removing a display split alone would change nothing of the text: the key
    // takes the character on the other side of it, as it does within a line.
    QTextCursor cursor = textCursor();
    const bool plain = event->modifiers() == Qt::NoModifier && !cursor.hasSelection();
    if (plain && event->key() == Qt::Key_Backspace && cursor.atBlockStart() &&
        DisplayLines::IsContinuation(cursor.block()) && cursor.block().previous().length() > 1) {
        cursor.movePosition(QTextCursor::PreviousCharacter);
        cursor.deletePreviousChar();
        setTextCursor(cursor);
        return;
    }
    if (plain && event->key() == Qt::Key_Delete && cursor.atBlockEnd() &&
        DisplayLines::IsContinuation(cursor.block().next()) && cursor.block().next().length() > 1) {
        cursor.movePosition(QTextCursor::NextCharacter);
        cursor.deleteChar();
        setTextCursor(cursor);
        return;
    }
    // A script has line breaks only: Shift+Return breaks the line as Return
    // does, where the text box would put in a separator no script can hold.
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak && event->modifiers().testFlag(Qt::ShiftModifier)) {
        QKeyEvent unshifted(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                            event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&unshifted);
        event->setAccepted(unshifted.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool ScriptTextEdit::WordKey(const QKeyEvent& key)
{
    enum class Action { Move, Select, Delete };
    struct Binding {
        QKeySequence::StandardKey keys;
        bool forward;
        Action action;
    };
    static constexpr Binding kBindings[] = {
        {QKeySequence::MoveToPreviousWord, false, Action::Move},
        {QKeySequence::MoveToNextWord, true, Action::Move},
        {QKeySequence::SelectPreviousWord, false, Action::Select},
        {QKeySequence::SelectNextWord, true, Action::Select},
        {QKeySequence::DeleteStartOfWord, false, Action::Delete},
        {QKeySequence::DeleteEndOfWord, true, Action::Delete},
    };
    const auto* binding = std::find_if(std::begin(kBindings), std::end(kBindings),
                                       [&key](const Binding& candidate) { return key.matches(candidate.keys); });
    QTextCursor cursor = textCursor();
    // A word delete over a selection deletes the selection, as in the text box.
    if (binding == std::end(kBindings) ||
        (binding->action == Action::Delete && (isReadOnly() || cursor.hasSelection())))
        return false;
    const int target = binding->forward ? DisplayWords::Next(*document(), cursor.position())
                                        : DisplayWords::Previous(*document(), cursor.position());
    cursor.setPosition(target, binding->action == Action::Move ? QTextCursor::MoveAnchor : QTextCursor::KeepAnchor);
    if (binding->action == Action::Delete)
        cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

void ScriptTextEdit::dropEvent(QDropEvent* event)
{
    // Text dragged within the script: the text box would take it away and put
    // it in as one change spanning all between, which reads as every display
    // split there taken and made again as a line break; two changes each say
    // what they did.
    const QObject* source = event->source();
    const bool fromHere = source == this || source == viewport();
    if (!fromHere || isReadOnly() || !event->mimeData()->hasText()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    // The drag ends here as it would in the text box's own drop: its drop
    // caret, its scrolling near the edges and its state of a drag in progress go.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    QTextCursor target = cursorForPosition(event->position().toPoint());
    QTextCursor dragged = textCursor();
    const bool move = event->dropAction() == Qt::MoveAction;
    if (move && target.position() >= dragged.selectionStart() && target.position() <= dragged.selectionEnd()) {
        event->ignore();
        return;
    }
    if (move)
        dragged.removeSelectedText();
    DisplayLines::Insert(target, event->mimeData()->text());
    setTextCursor(target);
    ensureCursorVisible();
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}
