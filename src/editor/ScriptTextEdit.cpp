#include "editor/ScriptTextEdit.h"

#include "editor/CrLfPositions.h"
#include "editor/DisplayLines.h"
#include "editor/PastedText.h"

#include <QDragLeaveEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

ScriptTextEdit::ScriptTextEdit(QWidget* parent) : QPlainTextEdit(parent) { DisplayLines::Attach(*document()); }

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
