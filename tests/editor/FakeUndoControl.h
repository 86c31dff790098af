#pragma once
// An edit control in memory for undo histories, typing as an editor reports it.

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

    QString Text() const override { return text; }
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
            text.replace(selStart, selLength, QString(ch));
            selStart += 1;
            selLength = 0;
            undo.Control_SelChange();
            undo.Control_Change();
        }
    }
};
