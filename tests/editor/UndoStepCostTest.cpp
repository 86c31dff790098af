// What a step of the undo history costs: the characters it reads from a
// control that reports its changes, and those its kept copy of the text
// copies, stay within a bound proportional to what the step changed, wherever
// the change is in a large text. A history that read the whole text, or kept
// a copy that moved all the text after an edit, fails here.

#include "editor/UndoTextControl.h"
#include "editor/clsUndo.h"

#include <gtest/gtest.h>

namespace {

// A text control in memory that reports every change of its text to its
// history and counts the characters the history reads from it.
class CountingControl final : public UndoTextControl {
public:
    CountingControl(clsUndo& undo, QString text) : m_undo(undo), m_text(std::move(text))
    {
        EXPECT_TRUE(m_undo.AssignToTextBox(this));
    }

    const QString& Content() const { return m_text; }
    int64_t CharactersRead() const { return m_read; }

    QString Text() const override
    {
        m_read += m_text.size();
        return m_text;
    }
    QString TextRange(int32_t start, int32_t length) const override
    {
        QString part = m_text.mid(start, length);
        m_read += part.size();
        return part;
    }
    bool ReportsChanges() const override { return true; }
    int32_t TextLength() const override { return int32_t(m_text.size()); }
    int32_t SelStart() const override { return m_selStart; }
    int32_t SelLength() const override { return m_selLength; }
    void SetSelection(int32_t start, int32_t length) override
    {
        m_selStart = start;
        m_selLength = length;
    }
    void ReplaceText(int32_t start, int32_t length, const QString& text) override
    {
        m_text.replace(start, length, text);
        m_undo.Control_TextChanged(start, length, int32_t(text.size()));
    }
    int32_t FirstVisibleLine() const override { return 0; }
    void SetFirstVisibleLine(int32_t) override {}
    void SetRedraw(bool) override {}

    // A user's edit: the selection over what goes, the new text in its place,
    // the caret after it.
    void Edit(int32_t start, int32_t removed, const QString& added)
    {
        SetSelection(start, removed);
        m_undo.Control_SelChange();
        ReplaceText(start, removed, added);
        SetSelection(start + int32_t(added.size()), 0);
        m_undo.Control_SelChange();
        m_undo.Control_Change();
    }

private:
    clsUndo& m_undo;
    QString m_text;
    int32_t m_selStart = 0;
    int32_t m_selLength = 0;
    mutable int64_t m_read = 0;
};

// Two million characters in lines of a hundred.
QString LargeScript()
{
    const QString line = QString(98, u'x') + QStringLiteral("\r\n");
    return line.repeated(20000);
}

TEST(UndoStepCostTest, AStepItsUndoAndItsRedoCostWhatTheyChangeWhereverTheChangeIs)
{
    const QString script = LargeScript();
    const auto size = int32_t(script.size());
    const QString paste = QStringLiteral("<ESC>*b48W<0><255>\r\n").repeated(300);
    const struct {
        const char* name;
        int32_t start;
        int32_t removed;
        QString added;
    } edits[] = {
        {"a key at the start", 0, 0, QStringLiteral("k")},
        {"a key in the middle", size / 2, 0, QStringLiteral("k")},
        {"a key at the end", size, 0, QStringLiteral("k")},
        {"Backspace in the middle", size / 2 - 1, 1, QString()},
        {"a paste in the middle", size / 3, 0, paste},
        {"a selection deleted over many lines", size / 4, 5000, QString()},
        {"a selection replaced by a longer text", 2 * size / 3, 10, QStringLiteral("replacement text")},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        clsUndo undo;
        CountingControl control(undo, script);
        const KeptText& kept = undo.LastStepText();
        const auto cost = [&] { return control.CharactersRead() + kept.CharactersCopied(); };
        // Room for the pieces of the kept copy the change begins and ends in.
        const int64_t bound = 8 * KeptText::kPiece + 4 * (int64_t(edit.removed) + edit.added.size());

        int64_t before = cost();
        control.Edit(edit.start, edit.removed, edit.added);
        undo.UndoTimer_Timer();
        EXPECT_LE(cost() - before, bound) << "the step";
        const QString edited = control.Content();

        before = cost();
        ASSERT_TRUE(undo.Undo());
        EXPECT_LE(cost() - before, bound) << "its undo";
        EXPECT_TRUE(control.Content() == script);

        before = cost();
        ASSERT_TRUE(undo.Redo());
        EXPECT_LE(cost() - before, bound) << "its redo";
        EXPECT_TRUE(control.Content() == edited);
        EXPECT_TRUE(kept.Text() == edited) << "the kept copy is the text";
    }
}

} // namespace
