#include "editor/ScriptTextEdit.h"

#include "editor/CrLfPositions.h"
#include "editor/DisplayLines.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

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
    DisplayLines::Insert(cursor, source->text());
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
    QPlainTextEdit::keyPressEvent(event);
}
