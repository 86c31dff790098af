#pragma once
// An edit control in memory for undo histories: typing and edits as an editor
// reports them, and how many characters a history reads from it.

#include "editor/UndoTextControl.h"
#include "editor/clsUndo.h"

#include <QString>

class FakeUndoControl final : public UndoTextControl {
public:
    QString text;
    int32_t selStart = 0;
    int32_t selLength = 0;
    int32_t firstVisibleLine = 0;
    int redrawOffCount = 0;
    // When set, every change of the text is told to this history, as the
    // program's editor tells its own, and the history reads only what changed.
    clsUndo* reportsTo = nullptr;

    int64_t CharactersRead() const { return m_read; }

    QString Text() const override
    {
        m_read += text.size();
        return text;
    }
    QString TextRange(int32_t start, int32_t length) const override
    {
        QString part = text.mid(start, length);
        m_read += part.size();
        return part;
    }
    bool ReportsChanges() const override { return reportsTo != nullptr; }
    int32_t TextLength() const override { return int32_t(text.size()); }
    int32_t SelStart() const override { return selStart; }
    int32_t SelLength() const override { return selLength; }
    void SetSelection(int32_t start, int32_t length) override
    {
        selStart = start;
        selLength = length;
    }
    void ReplaceText(int32_t start, int32_t length, const QString& replacement) override
    {
        text.replace(start, length, replacement);
        if (reportsTo)
            reportsTo->Control_TextChanged(start, length, int32_t(replacement.size()));
    }
    int32_t FirstVisibleLine() const override { return firstVisibleLine; }
    void SetFirstVisibleLine(int32_t line) override { firstVisibleLine = line; }
    void SetRedraw(bool on) override { redrawOffCount += on ? 0 : 1; }

    // Moves the selection as the user would, reported to the history.
    void Select(clsUndo& undo, int32_t start, int32_t length = 0)
    {
        SetSelection(start, length);
        undo.Control_SelChange();
    }

    // Types each character over the selection: key down, the edit, then the
    // selection and change notifications.
    void Type(clsUndo& undo, const QString& typed)
    {
        for (const QChar ch : typed) {
            int16_t keyCode = int16_t(ch.toUpper().unicode());
            undo.Control_KeyDown(keyCode, 0);
            ReplaceText(selStart, selLength, QString(ch));
            Select(undo, selStart + 1);
            undo.Control_Change();
        }
    }

    // An edit that is not typing, a paste say: the selection over what goes,
    // the new text in its place, the caret after it.
    void Edit(clsUndo& undo, int32_t start, int32_t removed, const QString& added)
    {
        Select(undo, start, removed);
        ReplaceText(start, removed, added);
        Select(undo, start + int32_t(added.size()));
        undo.Control_Change();
    }

private:
    mutable int64_t m_read = 0;
};
