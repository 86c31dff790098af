#pragma once
// The edit control an undo history watches and restores. Texts and positions
// count a line break as two characters (CR LF).

#include <QString>

#include <cstdint>

class UndoTextControl {
public:
    virtual ~UndoTextControl() = default;

    virtual QString Text() const = 0;
    // Part of the text; a control that reports its changes reads only that part.
    virtual QString TextRange(int32_t start, int32_t length) const { return Text().mid(start, length); }
    // True when the control tells its history of every change of its text
    // (clsUndo::Control_TextChanged), so that a step compares only what changed.
    virtual bool ReportsChanges() const { return false; }
    virtual int32_t TextLength() const { return int32_t(Text().size()); }
    virtual int32_t SelStart() const = 0;
    virtual int32_t SelLength() const = 0;
    virtual void SetSelection(int32_t start, int32_t length) = 0;
    // Replaces length characters from start by text.
    virtual void ReplaceText(int32_t start, int32_t length, const QString& text) = 0;
    virtual int32_t FirstVisibleLine() const = 0;
    virtual void SetFirstVisibleLine(int32_t line) = 0;
    // Drawing off while several steps are applied.
    virtual void SetRedraw(bool on) = 0;
};
