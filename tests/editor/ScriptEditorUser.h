#pragma once
// A user at a script editor window of the running program: clicks in the
// text, Go To, keys for the text box, the clipboard with Ctrl+V, drops, and
// Find Next and Replace in the Replace window. Offsets count the text with
// CR LF line breaks, as the window's selection does.

#include "editor/CrLfPositions.h"
#include "editor/DisplayLines.h"
#include "editor/clsFindReplace.h"
#include "editor/clsUndo.h"
#include "editor/frmEdit.h"
#include "editor/frmFind.h"
#include "editor/frmGoto.h"
#include "mainwindow/frmMain.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace qvtest {

class ScriptEditorUser {
public:
    ScriptEditorUser(frmMain& main, frmEdit& editor) : m_main(main), m_editor(editor) {}

    frmEdit& Editor() const { return m_editor; }
    QTextDocument& Document() const { return *m_editor.txtEdit->document(); }

    // The offsets of the display splits, in order.
    QList<int32_t> Splits() const
    {
        const CrLfPositions positions(Document());
        QList<int32_t> splits;
        for (QTextBlock block = Document().begin(); block.isValid(); block = block.next())
            if (DisplayLines::IsContinuation(block))
                splits.append(positions.CrLfOffset(block.position()));
        return splits;
    }

    // Clicks where the offset shows; at a display split, at the end of the
    // display line before it when asked, else at the start of the next. True
    // when the caret is there.
    [[nodiscard]] bool ClickAt(int32_t offset, bool endOfLineBefore)
    {
        QPlainTextEdit& text = *m_editor.txtEdit;
        QTextCursor target(&Document());
        target.setPosition(CrLfPositions(Document()).DocumentPosition(offset));
        if (endOfLineBefore && target.atBlockStart() && DisplayLines::IsContinuation(target.block()))
            target.movePosition(QTextCursor::PreviousCharacter);
        // Scrolled there first, as the scroll bar would.
        text.setTextCursor(target);
        text.centerCursor();
        const QPoint point = text.cursorRect(target).center();
        // Deep in a wrapped display line the view has not laid out yet, the
        // scroll bar cannot reach the caret; there it stays where it was put.
        if (!text.viewport()->rect().contains(point))
            return text.textCursor().position() == target.position();
        if (qvtest::ClickAt(*text.viewport(), point) != &text)
            return false;
        // Near the end of a wrapped line the view may put the click a few
        // characters late; the arrow keys take the caret the rest of the way.
        for (int nudge = 0; nudge < 4 && text.textCursor().block() == target.block(); ++nudge) {
            if (text.textCursor().position() > target.position())
                PressKey(Qt::Key_Left);
            else if (text.textCursor().position() < target.position())
                PressKey(Qt::Key_Right);
        }
        // Either side of a display split is the same place in the text.
        return CrLfPositions(Document()).CrLfOffset(text.textCursor().position()) == offset &&
               !text.textCursor().hasSelection();
    }

    // Go To the offset: the window selects the character there.
    [[nodiscard]] bool GoTo(int32_t offset)
    {
        if (!FocusText())
            return false;
        PressKey(Qt::Key_G, Qt::ControlModifier);
        frmGoto* go = m_main.findChild<frmGoto*>();
        if (!go || !go->isVisible())
            return false;
        // A click into the box gives it the keys.
        qvtest::ClickOn(*go->txtGo);
        if (go->focusWidget() != go->txtGo)
            return false;
        go->txtGo->selectAll();
        QTest::keyClicks(go->txtGo, QString::number(offset));
        QTest::keyClick(go->txtGo, Qt::Key_Return);
        return FocusText() && m_editor.SelStart() == offset;
    }

    // Selects a span, as Find selects what it found.
    void Select(int32_t start, int32_t length) { m_editor.SetSelection(start, length); }

    // The program's window in front with the keys in the text box; the selection stays.
    [[nodiscard]] bool FocusText()
    {
        if (QApplication::activeWindow() != &m_main) {
            m_main.activateWindow();
            if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == &m_main; }))
                return false;
        }
        return QApplication::focusWidget() == m_editor.txtEdit;
    }

    // A key for each character, as a keyboard gives them; a surrogate pair is one key.
    static void Type(QStringView characters)
    {
        for (qsizetype at = 0; at < characters.size(); ++at) {
            const qsizetype length = characters[at].isHighSurrogate() && at + 1 < characters.size() ? 2 : 1;
            const QString character = characters.sliced(at, length).toString();
            const char32_t code = character.toUcs4().front();
            const Qt::Key key = code == U'\t' ? Qt::Key_Tab : Qt::Key(QChar::toUpper(code));
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, character, Qt::NoModifier);
            at += length - 1;
        }
    }

    // The text on the clipboard, pasted with Ctrl+V.
    static void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        PressKey(Qt::Key_V, Qt::ControlModifier);
    }

    // The text dragged in from another program and dropped on the text.
    [[nodiscard]] bool Drop(const QString& text)
    {
        QMimeData data;
        data.setText(text);
        return DropOn(*m_editor.txtEdit, data, {});
    }

    // In the Replace window (opened with Ctrl+H): Find Next from the caret,
    // then Replace. False when the window did not open.
    [[nodiscard]] bool FindAndReplace(const QString& what, const QString& with)
    {
        frmFind* dialog = ReplaceWindow(what, with);
        if (!dialog)
            return false;
        QTest::mouseClick(dialog->cmdFindNext, Qt::LeftButton);
        QTest::mouseClick(dialog->cmdReplace, Qt::LeftButton);
        return true;
    }
    [[nodiscard]] bool ReplaceAll(const QString& what, const QString& with)
    {
        frmFind* dialog = ReplaceWindow(what, with);
        if (!dialog)
            return false;
        QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
        return true;
    }

    // The user pauses: the undo history's grouping time runs out.
    void Pause() const
    {
        if (m_editor.Undo->GroupPending())
            m_editor.Undo->UndoTimer_Timer();
    }

private:
    frmFind* ReplaceWindow(const QString& what, const QString& with)
    {
        frmFind* dialog = m_main.objFindReplace->hWndDialog();
        if (!dialog || !dialog->cmdReplace) {
            if (!FocusText())
                return nullptr;
            PressKey(Qt::Key_H, Qt::ControlModifier);
            dialog = m_main.objFindReplace->hWndDialog();
        }
        if (!dialog || !dialog->cmdReplace)
            return nullptr;
        dialog->txtFind->setText(what);
        dialog->txtReplace->setText(with);
        return dialog;
    }

    frmMain& m_main;
    frmEdit& m_editor;
};

} // namespace qvtest
