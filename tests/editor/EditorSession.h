#pragma once
// A seeded random check of the script editor: steps a user makes in the
// program's editor, made on a plain model side by side, the checks after each
// step, and the report of the first that goes wrong with how to replay it.

#include "Dice.h"
#include "ScriptWindowTest.h"

#include <gtest/gtest.h>

#include <optional>

namespace qvtest {

// The environment variables that run one sequence again, and the checks to run.
struct Replay {
    const char* seedVariable;
    const char* stepsVariable;
    const char* filter;
};

class EditorSession {
public:
    EditorSession(Dice& dice, ScriptEditorUser& user, const QString& text) : m_dice(dice), m_user(user), m_model(text)
    {
    }
    virtual ~EditorSession() = default;
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Makes the steps up to the first that goes wrong, which fails the check
    // with the seed and the steps that replay it.
    void Run(uint64_t seed, int steps, const Replay& replay)
    {
        for (int step = 1; step <= steps; ++step) {
            if (const std::optional<QString> failure = Step()) {
                ADD_FAILURE() << "seed " << seed << ", step " << step << " of " << steps << ": "
                              << failure->toStdString() << "\n  replay: " << replay.seedVariable << '=' << seed << ' '
                              << replay.stepsVariable << '=' << step << " test_editor --gtest_filter='" << replay.filter
                              << '\'';
                return;
            }
        }
    }

protected:
    // Makes one random step in the editor and on the model; says what it was.
    virtual QString RandomStep() = 0;
    // What the session checks besides after every step, while the editor
    // holds the model's text and as many undo and redo steps.
    virtual void Check() {}

    const QString& Text() const { return m_model.Text(); }

    // The first problem of a step is the one reported.
    void Fail(const QString& problem)
    {
        if (m_problem.isEmpty())
            m_problem = problem;
    }

    void ExpectFocus()
    {
        if (!m_user.FocusText())
            Fail(QStringLiteral("the keys do not go to the text box"));
    }

    // Fails unless the editor selects the span; says whose selection it is.
    void ExpectSelection(qsizetype start, qsizetype length, const QString& whose)
    {
        if (m_user.Editor().SelStart() != start || m_user.Editor().SelLength() != length)
            Fail(QStringLiteral("%1 is %2+%3, not %4+%5")
                     .arg(whose)
                     .arg(m_user.Editor().SelStart())
                     .arg(m_user.Editor().SelLength())
                     .arg(start)
                     .arg(length));
    }

    // Replaces the selection in the model, leaving the caret after it.
    void Put(const QString& text)
    {
        m_model.Replace(m_selStart, m_selLength, text);
        m_selStart += text.size();
        m_selLength = 0;
    }

    // Types the characters over the selection.
    void TypeKeys(const QString& typed)
    {
        ScriptEditorUser::Type(typed);
        for (qsizetype at = 0; at < typed.size(); ++at) {
            // A space ends the group of typing before it.
            if (typed[at] == u' ')
                m_model.EndStep();
            const qsizetype length = typed[at].isHighSurrogate() ? 2 : 1;
            Put(typed.mid(at, length));
            at += length - 1;
        }
    }

    // Backspace or Delete pressed over the selection, or at the caret; says which and how often.
    QString PressErase(Qt::Key key, qsizetype presses)
    {
        for (qsizetype i = 0; i < presses; ++i) {
            PressKey(key);
            if (m_selLength == 0 && key == Qt::Key_Backspace) {
                m_selLength = m_model.StepBefore(m_selStart);
                m_selStart -= m_selLength;
            } else if (m_selLength == 0) {
                m_selLength = m_model.StepAfter(m_selStart);
            }
            Put(QString());
        }
        return QStringLiteral("%1 x%2")
            .arg(key == Qt::Key_Backspace ? QStringLiteral("Backspace") : QStringLiteral("Delete"))
            .arg(presses);
    }

    // Another program's text pasted with Ctrl+V, or dropped, over the selection.
    void PasteText(const QString& text)
    {
        ScriptEditorUser::Paste(text);
        Put(PlainScript::AsPasted(text));
    }
    void DropText(const QString& text)
    {
        if (!m_user.Drop(text))
            Fail(QStringLiteral("the text box took no drop"));
        Put(PlainScript::AsPasted(text));
    }

    // Ctrl+Z, Ctrl+Y or the desktops' Ctrl+Shift+Z.
    enum class UndoKey { Undo, Redo, DesktopRedo };
    void PressUndoKey(UndoKey key)
    {
        if (key == UndoKey::Undo)
            PressKey(Qt::Key_Z, Qt::ControlModifier);
        else if (key == UndoKey::DesktopRedo)
            PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            PressKey(Qt::Key_Y, Qt::ControlModifier);
        key == UndoKey::Undo ? m_model.Undo() : m_model.Redo();
    }

    Dice& m_dice;
    ScriptEditorUser& m_user;
    PlainScript m_model;
    // The selection the next edit replaces.
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;

private:
    static constexpr qsizetype kRecentSteps = 8;

    // Makes one step; what went wrong, if anything, with the steps up to it.
    std::optional<QString> Step()
    {
        m_problem.clear();
        const QString step = RandomStep();
        m_user.Pause();
        m_model.EndStep();
        m_recent.append(step);
        if (m_recent.size() > kRecentSteps)
            m_recent.removeFirst();
        if (m_problem.isEmpty())
            CheckStep();
        if (m_problem.isEmpty())
            return std::nullopt;
        return step + QStringLiteral("\n  ") + m_problem + QStringLiteral("\n  steps up to it:\n    ") +
               m_recent.join(QStringLiteral("\n    "));
    }

    void CheckStep()
    {
        if (const QString difference = Difference(m_user.Editor().Text(), Text()); !difference.isEmpty()) {
            Fail(difference);
            return;
        }
        const clsUndo& undo = *m_user.Editor().Undo;
        if (undo.getUndoCount() != m_model.UndoCount() || undo.getRedoCount() != m_model.RedoCount()) {
            Fail(QStringLiteral("the undo history holds %1 steps to undo and %2 to redo, not %3 and %4")
                     .arg(undo.getUndoCount())
                     .arg(undo.getRedoCount())
                     .arg(m_model.UndoCount())
                     .arg(m_model.RedoCount()));
            return;
        }
        Check();
    }

    QStringList m_recent;
    QString m_problem;
};

} // namespace qvtest
