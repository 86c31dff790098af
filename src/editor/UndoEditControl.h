#pragma once
// Binds an undo history to a plain text editor: delivers the editor's changes,
// selection changes, keys and clicks to the history and carries out its edits.

#include "editor/UndoTextControl.h"

#include <QObject>
#include <QPointer>

class QPlainTextEdit;
class clsUndo;

class UndoEditControl final : public QObject, public UndoTextControl {
    Q_OBJECT
public:
    // Takes over the editor's undo keys; the editor's own undo stack is switched off.
    UndoEditControl(QPlainTextEdit& edit, clsUndo& undo);
    ~UndoEditControl() override;

    QString Text() const override;
    QString TextRange(int32_t start, int32_t length) const override;
    bool ReportsChanges() const override { return true; }
    int32_t TextLength() const override;
    int32_t SelStart() const override;
    int32_t SelLength() const override;
    void SetSelection(int32_t start, int32_t length) override;
    void ReplaceText(int32_t start, int32_t length, const QString& text) override;
    int32_t FirstVisibleLine() const override;
    void SetFirstVisibleLine(int32_t line) override;
    void SetRedraw(bool on) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Passes a selection on only when it moved, as an edit control notifies.
    void ReportSelection();
    void ReportChange();

    QPlainTextEdit& m_edit;
    QPointer<clsUndo> m_undo;
    int32_t m_reportedStart = -1;
    int32_t m_reportedLength = -1;
};
