#include "editor/clsUndo.h"

#include "FakeUndoControl.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UndoTest : public ::testing::Test {
protected:
    void Attach(const QString& text, int32_t caret)
    {
        control.text = text;
        control.selStart = caret;
        ASSERT_TRUE(undo.AssignToTextBox(&control));
    }
    // The grouping timer runs out.
    void Pause()
    {
        ASSERT_TRUE(undo.GroupPending());
        undo.UndoTimer_Timer();
    }

    FakeUndoControl control;
    clsUndo undo;
};

TEST_F(UndoTest, QuickTypingIsOneStepUndoneWithItsSelection)
{
    Attach(QStringLiteral("Hello"), 5);
    control.Select(undo, 2);
    control.Type(undo, QStringLiteral("abc"));
    Pause();

    EXPECT_EQ(undo.getUndoCount(), 1);
    EXPECT_EQ(undo.getUndoActionType(1), clsUndo::ActionInsert);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(control.text, QStringLiteral("Hello"));
    EXPECT_EQ(control.selStart, 2);
    EXPECT_EQ(undo.getRedoActionType(1), clsUndo::ActionInsert);
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(control.text, QStringLiteral("Heabcllo"));
    EXPECT_EQ(control.selStart, 5);
}

TEST_F(UndoTest, SpaceEndsTheGroupBeforeItIsTyped)
{
    Attach(QString(), 0);
    control.Type(undo, QStringLiteral("one two"));
    Pause();
    ASSERT_EQ(undo.getUndoCount(), 2);
    undo.Undo();
    EXPECT_EQ(control.text, QStringLiteral("one"));
    EXPECT_EQ(control.selStart, 3);
}

TEST_F(UndoTest, ReplacingASelectionKeepsOnlyTheChangedMiddle)
{
    Attach(QStringLiteral("abcd"), 0);
    control.Select(undo, 1, 2);
    control.Type(undo, QStringLiteral("X"));
    Pause();
    EXPECT_EQ(undo.getUndoActionType(1), clsUndo::ActionChange);
    undo.Undo();
    EXPECT_EQ(control.text, QStringLiteral("abcd"));
    EXPECT_EQ(control.selStart, 1);
    EXPECT_EQ(control.selLength, 2);
}

TEST_F(UndoTest, DeletionIsItsOwnKind)
{
    Attach(QStringLiteral("abcdef"), 0);
    control.Select(undo, 1, 3);
    control.text.remove(1, 3);
    control.selLength = 0;
    undo.Control_SelChange();
    undo.Control_Change();
    Pause();
    EXPECT_EQ(undo.getUndoActionType(1), clsUndo::ActionDelete);
    undo.Undo();
    EXPECT_EQ(control.text, QStringLiteral("abcdef"));
}

TEST_F(UndoTest, ManyStepsStopAtTheBaseAndRedoAll)
{
    Attach(QString(), 0);
    for (const char* word : {"a", "b", "c"}) {
        control.Type(undo, QString::fromLatin1(word));
        Pause();
    }
    ASSERT_EQ(undo.getUndoCount(), 3);
    EXPECT_TRUE(undo.Undo(10));
    EXPECT_EQ(control.text, QString());
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(undo.getRedoCount(), 3);

    EXPECT_TRUE(undo.Redo(2));
    EXPECT_EQ(control.text, QStringLiteral("ab"));
    EXPECT_TRUE(undo.Redo(10));
    EXPECT_EQ(control.text, QStringLiteral("abc"));
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.Redo());
}

TEST_F(UndoTest, NewStepAfterUndoEndsRedo)
{
    Attach(QString(), 0);
    control.Type(undo, QStringLiteral("a"));
    Pause();
    undo.Undo();
    ASSERT_TRUE(undo.canRedo());
    control.Type(undo, QStringLiteral("b"));
    Pause();
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.TakeUndoSnapShot()) << "nothing changed since";
}

TEST_F(UndoTest, ChangesWhileIgnoredBecomeOneStep)
{
    Attach(QStringLiteral("x"), 1);
    control.Type(undo, QStringLiteral("a"));
    Pause();
    undo.setIgnoreChange(true);
    EXPECT_FALSE(undo.canUndo());
    control.Type(undo, QStringLiteral("bc"));
    EXPECT_FALSE(undo.GroupPending());
    control.text += QStringLiteral("\r\nmore");
    undo.setIgnoreChange(false);
    EXPECT_EQ(undo.getUndoCount(), 2);
    undo.Undo();
    EXPECT_EQ(control.text, QStringLiteral("xa"));
}

TEST_F(UndoTest, CtrlZAndCtrlYAreTakenAndOtherShiftStatesAreNot)
{
    Attach(QString(), 0);
    control.Type(undo, QStringLiteral("ab"));
    Pause();

    int16_t key = 90;
    undo.Control_KeyDown(key, 2 | 1); // Ctrl+Shift+Z
    EXPECT_EQ(key, 90);
    EXPECT_EQ(control.text, QStringLiteral("ab"));

    undo.Control_KeyDown(key, 2);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(control.text, QString());

    key = 89;
    undo.Control_KeyDown(key, 2);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(control.text, QStringLiteral("ab"));
}

TEST_F(UndoTest, NavigationKeysAndClicksEndAGroup)
{
    Attach(QString(), 0);
    for (int16_t key : {int16_t(37), int16_t(13), int16_t(112), int16_t(33)}) {
        control.Type(undo, QStringLiteral("a"));
        undo.Control_KeyDown(key, 0);
        EXPECT_FALSE(undo.GroupPending()) << key;
    }
    control.Type(undo, QStringLiteral("a"));
    undo.Control_MouseDown();
    EXPECT_FALSE(undo.GroupPending());
    EXPECT_EQ(undo.getUndoCount(), 5);
}

TEST_F(UndoTest, TypingNotYetGroupedIsUndoneFirstAndCanBeRedone)
{
    Attach(QStringLiteral("abc"), 3);
    control.Type(undo, QStringLiteral("d"));
    Pause();
    control.Type(undo, QStringLiteral("e"));
    ASSERT_TRUE(undo.GroupPending());

    int16_t key = 90;
    undo.Control_KeyDown(key, 2);
    EXPECT_EQ(control.text, QStringLiteral("abcd"));
    undo.Undo();
    EXPECT_EQ(control.text, QStringLiteral("abc"));
    undo.Redo(2);
    EXPECT_EQ(control.text, QStringLiteral("abcde"));
}

TEST_F(UndoTest, StepQueriesOutOfRange)
{
    Attach(QString(), 0);
    const QDateTime none(QDate(1899, 12, 31), QTime(0, 0));
    for (int32_t step : {-1, 0, 1}) {
        EXPECT_EQ(undo.getUndoActionType(step), clsUndo::ActionNone);
        EXPECT_EQ(undo.getRedoActionType(step), clsUndo::ActionNone);
        EXPECT_EQ(undo.getUndoActionTime(step), none);
        EXPECT_EQ(undo.getRedoActionTime(step), none);
    }
    clsUndo detached;
    EXPECT_FALSE(detached.Reset());
    EXPECT_FALSE(detached.TakeUndoSnapShot());
    EXPECT_FALSE(detached.Undo());
    EXPECT_EQ(detached.getUndoCount(), -1);
}

TEST_F(UndoTest, TheTimerGroupsTypingOnItsOwn)
{
    control.text = QString();
    ASSERT_TRUE(undo.AssignToTextBox(&control, 20));
    QSignalSpy changed(&undo, &clsUndo::StateChanged);
    control.Type(undo, QStringLiteral("abc"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return undo.getUndoCount() == 1; }, 5000));
    EXPECT_FALSE(undo.GroupPending());
    // Once as the typing gives something to undo, once as it becomes a step.
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(UndoTest, LargeScriptStepsHoldOnlyTheChange)
{
    QString script;
    for (int line = 0; line < 10000; ++line)
        script += QStringLiteral("<ESC>!<8>Line %1 of the receipt<CR><LF>\r\n").arg(line);
    Attach(script, 0);
    const int32_t middle = int32_t(script.size() / 2);
    control.Select(undo, middle);
    control.Type(undo, QStringLiteral("xyz"));
    Pause();
    control.Select(undo, 10, 500);
    control.Type(undo, QStringLiteral("Q"));
    Pause();

    undo.Undo(2);
    EXPECT_EQ(control.text, script);
    EXPECT_EQ(control.selStart, middle);
    undo.Redo(2);
    EXPECT_EQ(control.text.size(), script.size() + 3 - 500 + 1);
    EXPECT_EQ(control.selStart, 11);
}

} // namespace
