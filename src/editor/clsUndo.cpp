#include "clsUndo.h"

#include "editor/UndoTextControl.h"

#include <QStringView>

#include <algorithm>

namespace {
constexpr int16_t kKeyZ = 90;
constexpr int16_t kKeyY = 89;
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kCtrlOnly = 2;

// Space, page, arrow, Home, End and their neighbours, Enter and F1 to F12 end a group.
bool EndsGroup(int16_t keyCode)
{
    return (keyCode >= 32 && keyCode <= 44) || keyCode == kKeyEnter || (keyCode >= 112 && keyCode <= 123);
}

QDateTime NoStepTime() { return QDateTime(QDate(1899, 12, 31), QTime(0, 0)); }

// Length of the run two texts have in common at their start or end. The
// bisection compares only the part of each candidate run beyond what already
// matched, so a snapshot of a large text costs a logarithmic number of passes.
int32_t CommonRun(QStringView a, QStringView b, bool fromRight)
{
    const qsizetype limit = std::min(a.size(), b.size());
    if (limit == 0)
        return 0;
    qsizetype found = 0;
    qsizetype low = 1;
    qsizetype high = limit;
    for (;;) {
        const qsizetype mid = low + (high - low) / 2;
        const qsizetype count = mid - found;
        const QStringView runA = fromRight ? a.sliced(a.size() - mid, count) : a.sliced(found, count);
        const QStringView runB = fromRight ? b.sliced(b.size() - mid, count) : b.sliced(found, count);
        if (runA == runB) {
            found = mid;
            low = mid + 1;
            if (low > high)
                break;
        } else {
            high = mid - 1;
            if (mid == 1 || low > high)
                break;
        }
    }
    return int32_t(high);
}

int32_t KindOf(const clsUndoElement& element)
{
    const bool before = !element.TextBlock_BeforeChange.isEmpty();
    const bool after = !element.TextBlock_AfterChange.isEmpty();
    if (!before && after)
        return clsUndo::ActionInsert;
    if (before && !after)
        return clsUndo::ActionDelete;
    return clsUndo::ActionChange;
}
} // namespace

clsUndo::clsUndo(QObject* parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &clsUndo::UndoTimer_Timer);
}

clsUndo::~clsUndo() = default;

// Typing that waits for the timer is a step already: Undo takes it back first.
bool clsUndo::canUndo() const { return (m_undoList.size() > 1 || m_timer.isActive()) && m_tracking; }

bool clsUndo::canRedo() const { return !m_redoList.isEmpty() && m_tracking; }

void clsUndo::setIgnoreChange(bool value)
{
    if (!value && !m_tracking)
        TakeUndoSnapShot();
    m_tracking = !value;
    emit StateChanged();
}

int32_t clsUndo::getUndoCount() const { return int32_t(m_undoList.size()) - 1; }

int32_t clsUndo::getRedoCount() const { return int32_t(m_redoList.size()); }

int32_t clsUndo::getUndoActionType(int32_t undoStep) const
{
    return undoStep >= 1 && undoStep < m_undoList.size() ? KindOf(m_undoList.at(undoStep)) : ActionNone;
}

QDateTime clsUndo::getUndoActionTime(int32_t undoStep) const
{
    return undoStep >= 1 && undoStep < m_undoList.size() ? m_undoList.at(undoStep).time : NoStepTime();
}

int32_t clsUndo::getRedoActionType(int32_t redoStep) const
{
    return redoStep >= 1 && redoStep <= m_redoList.size() ? KindOf(m_redoList.at(redoStep - 1)) : ActionNone;
}

QDateTime clsUndo::getRedoActionTime(int32_t redoStep) const
{
    return redoStep >= 1 && redoStep <= m_redoList.size() ? m_redoList.at(redoStep - 1).time : NoStepTime();
}

bool clsUndo::AssignToTextBox(UndoTextControl* control, int32_t Delay)
{
    m_control = control;
    m_timer.stop();
    m_timer.setInterval(std::max<int32_t>(Delay, 0));
    return Reset();
}

void clsUndo::Detach()
{
    m_timer.stop();
    m_control = nullptr;
    m_undoList.clear();
    m_redoList.clear();
    TakeText(QString());
}

bool clsUndo::Reset()
{
    if (!m_control)
        return false;
    m_undoList.clear();
    m_redoList.clear();
    TakeText(m_control->Text());
    RecordSelection();
    m_tracking = true;
    const bool recorded = TakeUndoSnapShot();
    emit StateChanged();
    return recorded;
}

std::optional<clsUndoElement> clsUndo::ChangeSinceLastStep() const
{
    clsUndoElement element;
    if (m_control->ReportsChanges() && m_changed.Known() && m_changed.Length() == m_control->TextLength()) {
        if (m_changed.Empty())
            return std::nullopt;
        const QString before = m_lastText.Mid(m_changed.From(), m_changed.OldEnd() - m_changed.From());
        const QString after = m_control->TextRange(m_changed.From(), m_changed.NewEnd() - m_changed.From());
        const int32_t head = CommonRun(before, after, false);
        const int32_t tail = CommonRun(QStringView(before).sliced(head), QStringView(after).sliced(head), true);
        if (before.size() == after.size() && head == before.size())
            return std::nullopt;
        element.MatchingCharsFromLeft = m_changed.From() + head;
        element.MatchingCharsFromRight = m_lastText.Size() - m_changed.OldEnd() + tail;
        element.TextBlock_BeforeChange = before.sliced(head, before.size() - head - tail);
        element.TextBlock_AfterChange = after.sliced(head, after.size() - head - tail);
        return element;
    }
    const QString old = m_lastText.Text();
    const QString current = m_control->Text();
    const int32_t left = CommonRun(old, current, false);
    const int32_t right = CommonRun(QStringView(old).sliced(left), QStringView(current).sliced(left), true);
    if (old.size() == current.size() && left == old.size())
        return std::nullopt;
    element.MatchingCharsFromLeft = left;
    element.MatchingCharsFromRight = right;
    element.TextBlock_BeforeChange = old.mid(left, old.size() - left - right);
    element.TextBlock_AfterChange = current.mid(left, current.size() - left - right);
    return element;
}

void clsUndo::TakeText(QStringView text)
{
    m_lastText.Assign(text);
    m_changed.Reset(m_lastText.Size());
}

bool clsUndo::TakeUndoSnapShot()
{
    if (!m_control)
        return false;
    std::optional<clsUndoElement> change = ChangeSinceLastStep();
    if (!change) {
        m_changed.Reset(m_lastText.Size());
        // The first step of a history is its base, the text as it was.
        if (!m_undoList.isEmpty())
            return false;
        change.emplace().MatchingCharsFromLeft = m_lastText.Size();
    }
    clsUndoElement& element = *change;
    element.SelStart_BeforeChange = m_previousSelStart;
    element.SelLength_BeforeChange = m_previousSelLength;
    element.SelStart_AfterChange = m_control->SelStart();
    element.SelLength_AfterChange = m_control->SelLength();
    element.time = QDateTime::currentDateTime();
    element.FirstVisibleLine = m_control->FirstVisibleLine();
    m_lastText.Replace(element.MatchingCharsFromLeft,
                       m_lastText.Size() - element.MatchingCharsFromLeft - element.MatchingCharsFromRight,
                       element.TextBlock_AfterChange);
    m_changed.Reset(m_lastText.Size());
    m_undoList.append(std::move(element));
    m_redoList.clear();
    m_previousSelStart = m_latestSelStart = m_control->SelStart();
    m_previousSelLength = m_latestSelLength = m_control->SelLength();
    emit StateChanged();
    return true;
}

bool clsUndo::Undo(int32_t UndoSteps)
{
    // Typing still waiting for the timer is a step of its own: undone first, never lost.
    if (m_control)
        EndGroup();
    if (!m_control || m_undoList.size() < 2 || UndoSteps < 1)
        return false;
    ApplySteps(m_undoList, m_redoList, std::min<int32_t>(UndoSteps, int32_t(m_undoList.size()) - 1), true);
    return true;
}

bool clsUndo::Redo(int32_t RedoSteps)
{
    // Pending typing becomes a step, which ends what can be redone.
    if (m_control)
        EndGroup();
    if (!m_control || m_redoList.isEmpty() || RedoSteps < 1)
        return false;
    ApplySteps(m_redoList, m_undoList, std::min<int32_t>(RedoSteps, int32_t(m_redoList.size())), false);
    return true;
}

void clsUndo::ApplySteps(QList<clsUndoElement>& from, QList<clsUndoElement>& to, int32_t steps, bool undo)
{
    m_tracking = false;
    m_control->SetRedraw(false);
    // A control that reports its changes holds the last step's text, unless it
    // changed unrecorded; the kept copy follows each step. Another control is
    // read whole once the steps are applied.
    const bool reported = m_control->ReportsChanges() && m_changed.Known() && m_changed.Empty();
    for (int32_t i = 0; i < steps; ++i) {
        clsUndoElement element = from.takeLast();
        const QString& middle = undo ? element.TextBlock_BeforeChange : element.TextBlock_AfterChange;
        const int32_t size = m_control->TextLength();
        const int32_t left = std::clamp(element.MatchingCharsFromLeft, 0, size);
        const int32_t right = std::clamp(element.MatchingCharsFromRight, 0, size);
        if (int64_t(left) + right <= size) {
            m_control->ReplaceText(left, size - left - right, middle);
            if (reported)
                m_lastText.Replace(left, size - left - right, middle);
        } else {
            // The text no longer holds the step's surroundings (changed while not recorded).
            const QString rebuilt = m_control->TextRange(0, left) + middle + m_control->TextRange(size - right, right);
            m_control->ReplaceText(0, size, rebuilt);
            if (reported)
                m_lastText.Assign(rebuilt);
        }
        to.append(std::move(element));
    }
    if (reported)
        m_changed.Reset(m_lastText.Size());
    else
        TakeText(m_control->Text());
    const clsUndoElement& last = to.constLast();
    m_control->SetFirstVisibleLine(last.FirstVisibleLine);
    if (undo)
        m_control->SetSelection(last.SelStart_BeforeChange, last.SelLength_BeforeChange);
    else
        m_control->SetSelection(last.SelStart_AfterChange, last.SelLength_AfterChange);
    m_control->SetRedraw(true);
    m_tracking = true;
    emit StateChanged();
}

void clsUndo::Control_Change()
{
    const bool groupBegins = !m_timer.isActive();
    m_timer.stop();
    if (!m_tracking)
        return;
    m_timer.start();
    // The first change of a group is something to undo.
    if (groupBegins)
        emit StateChanged();
}

void clsUndo::Control_TextChanged(int32_t start, int32_t removed, int32_t added)
{
    m_changed.Add(start, removed, added);
}

void clsUndo::Control_SelChange() { RecordSelection(); }

void clsUndo::Control_MouseDown() { EndGroup(); }

void clsUndo::Control_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    if (KeyCode == kKeyZ && Shift == kCtrlOnly) {
        Undo(1);
        KeyCode = 0;
    } else if (KeyCode == kKeyY && Shift == kCtrlOnly) {
        Redo(1);
        KeyCode = 0;
    } else if (EndsGroup(KeyCode)) {
        EndGroup();
    }
}

void clsUndo::UndoTimer_Timer()
{
    m_timer.stop();
    if (m_tracking)
        TakeUndoSnapShot();
}

void clsUndo::EndGroup()
{
    if (m_timer.isActive())
        UndoTimer_Timer();
}

void clsUndo::RecordSelection()
{
    if (m_timer.isActive() || !m_control)
        return;
    m_previousSelStart = m_latestSelStart;
    m_previousSelLength = m_latestSelLength;
    m_latestSelStart = m_control->SelStart();
    m_latestSelLength = m_control->SelLength();
}
