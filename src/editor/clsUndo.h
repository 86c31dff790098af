#pragma once
// Multi-step undo and redo of one edit control by recorded changes; typing is
// grouped into steps by a short timer that restarts on every change.

#include "editor/ChangedSpan.h"
#include "editor/KeptText.h"
#include "editor/clsUndoElement.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>

class UndoTextControl;

class clsUndo final : public QObject {
    Q_OBJECT
public:
    // Kinds of a step, as getUndoActionType and getRedoActionType answer.
    enum ActionType : int32_t { ActionInsert = 0, ActionChange = 1, ActionDelete = 2, ActionNone = 3 };

    explicit clsUndo(QObject* parent = nullptr);
    ~clsUndo() override;

    bool canUndo() const;
    bool canRedo() const;
    // True while changes are not recorded. Set back to false, the changes made
    // meanwhile become one step.
    bool IgnoreChange() const { return !m_tracking; }
    void setIgnoreChange(bool value);

    int32_t getUndoCount() const;
    int32_t getRedoCount() const;
    // Steps count from the oldest, 1 first; out of range gives ActionNone and
    // the time 1899-12-31 00:00.
    int32_t getUndoActionType(int32_t undoStep) const;
    QDateTime getUndoActionTime(int32_t undoStep) const;
    int32_t getRedoActionType(int32_t redoStep) const;
    QDateTime getRedoActionTime(int32_t redoStep) const;

    // Watches the control (not owned; it outlives this history or is detached
    // with Detach) and starts a fresh history of its text.
    bool AssignToTextBox(UndoTextControl* control, int32_t Delay = 150);
    void Detach();
    // A fresh history whose base is the control's text now.
    bool Reset();
    bool Undo(int32_t UndoSteps = 1);
    bool Redo(int32_t RedoSteps = 1);
    // Records the change since the last step, if any.
    bool TakeUndoSnapShot();

    // Events of the control, delivered by whoever binds it. The selection is
    // reported before the text change it comes with.
    void Control_Change();
    // Where the text changed, from a control that reports its changes:
    // removed characters from start on were replaced by added ones.
    void Control_TextChanged(int32_t start, int32_t removed, int32_t added);
    void Control_SelChange();
    void Control_MouseDown();
    // KeyCode is cleared when the key was used here (Ctrl+Z, Ctrl+Y).
    void Control_KeyDown(int16_t& KeyCode, int16_t Shift);

    // The text as the last step left it, which the next step is compared against.
    const KeptText& LastStepText() const { return m_lastText; }

    // True while typing waits for the grouping timer.
    bool GroupPending() const { return m_timer.isActive(); }
    // The grouping timer's expiry.
    void UndoTimer_Timer();

signals:
    void StateChanged();

private:
    void EndGroup();
    void RecordSelection();
    // Rebuilds the text around each step's middle; Undo takes the text before
    // the change, Redo the text after.
    void ApplySteps(QList<clsUndoElement>& from, QList<clsUndoElement>& to, int32_t steps, bool undo);
    // The step from m_lastText to the control's text now: the middles that
    // differ, or nothing when the texts are the same.
    std::optional<clsUndoElement> ChangeSinceLastStep() const;
    void TakeText(QStringView text);

    UndoTextControl* m_control = nullptr;
    QTimer m_timer;
    QList<clsUndoElement> m_undoList;
    QList<clsUndoElement> m_redoList;
    bool m_tracking = false;
    KeptText m_lastText;
    // What changed since m_lastText, as the control reported it.
    ChangedSpan m_changed;
    int32_t m_previousSelStart = 0;
    int32_t m_previousSelLength = 0;
    int32_t m_latestSelStart = 0;
    int32_t m_latestSelLength = 0;
};
