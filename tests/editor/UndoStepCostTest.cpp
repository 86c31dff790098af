// What a step of the undo history costs: the characters it reads from a
// control that reports its changes, and those its kept copy of the text
// copies, stay within a bound proportional to what the step changed, wherever
// the change is in a large text. A history that read the whole text, or kept
// a copy that moved all the text after an edit, fails here.

#include "FakeUndoControl.h"

#include <gtest/gtest.h>

namespace {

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
        FakeUndoControl control;
        control.text = script;
        control.reportsTo = &undo;
        ASSERT_TRUE(undo.AssignToTextBox(&control));
        const KeptText& kept = undo.LastStepText();
        const auto cost = [&] { return control.CharactersRead() + kept.CharactersCopied(); };
        // Room for the pieces of the kept copy the change begins and ends in.
        const int64_t bound = 8 * KeptText::kPiece + 4 * (int64_t(edit.removed) + edit.added.size());

        int64_t before = cost();
        control.Edit(undo, edit.start, edit.removed, edit.added);
        undo.UndoTimer_Timer();
        EXPECT_LE(cost() - before, bound) << "the step";
        const QString edited = control.text;

        before = cost();
        ASSERT_TRUE(undo.Undo());
        EXPECT_LE(cost() - before, bound) << "its undo";
        EXPECT_TRUE(control.text == script);

        before = cost();
        ASSERT_TRUE(undo.Redo());
        EXPECT_LE(cost() - before, bound) << "its redo";
        EXPECT_TRUE(control.text == edited);
        EXPECT_TRUE(kept.Text() == edited) << "the kept copy is the text";
    }
}

} // namespace
