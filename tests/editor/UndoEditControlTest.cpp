#include "editor/UndoEditControl.h"
#include "editor/CrLfPositions.h"
#include "editor/clsUndo.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class UndoEditControlTest : public ::testing::Test {
protected:
    void Open(const QString& text)
    {
        edit->setPlainText(text);
        control = new UndoEditControl(*edit, undo);
        edit->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(edit.get()));
    }
    QString Text() const { return control->Text(); }
    void Caret(int32_t crLfOffset) { control->SetSelection(crLfOffset, 0); }
    void Pause()
    {
        ASSERT_TRUE(undo.GroupPending());
        undo.UndoTimer_Timer();
    }

    std::unique_ptr<QPlainTextEdit> edit = std::make_unique<QPlainTextEdit>();
    clsUndo undo;
    UndoEditControl* control = nullptr; // owned by the editor
};

TEST_F(UndoEditControlTest, TypedWordsUndoAndRedoWithTheirSelection)
{
    Open(QStringLiteral("first line\r\nsecond line"));
    Caret(12);
    QTest::keyClicks(edit.get(), QStringLiteral("new"));
    Pause();
    QTest::keyClicks(edit.get(), QStringLiteral(" words"));
    Pause();
    ASSERT_EQ(Text(), QStringLiteral("first line\r\nnew wordssecond line"));
    EXPECT_EQ(undo.getUndoCount(), 2);

    QTest::keyClick(edit.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), QStringLiteral("first line\r\nnewsecond line"));
    EXPECT_EQ(control->SelStart(), 15);
    QTest::keyClick(edit.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), QStringLiteral("first line\r\nsecond line"));
    EXPECT_EQ(control->SelStart(), 12);

    QTest::keyClick(edit.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), QStringLiteral("first line\r\nnewsecond line"));
    EXPECT_EQ(control->SelStart(), 15);
    // The redo keys the menu shows work in the editor too.
    QTest::keySequence(edit.get(), QKeySequence(QKeySequence::Redo));
    EXPECT_EQ(Text(), QStringLiteral("first line\r\nnew wordssecond line"))
        << qPrintable(QKeySequence(QKeySequence::Redo).toString());
}

TEST_F(UndoEditControlTest, EnterAndArrowsEndAGroupAndLineBreaksCountTwice)
{
    Open(QStringLiteral("ab"));
    Caret(1);
    QTest::keyClicks(edit.get(), QStringLiteral("x"));
    QTest::keyClick(edit.get(), Qt::Key_Return);
    EXPECT_EQ(undo.getUndoCount(), 1) << "Enter ended the typing before its line break";
    Pause();
    ASSERT_EQ(Text(), QStringLiteral("ax\r\nb"));
    QTest::keyClick(edit.get(), Qt::Key_Right);
    QTest::keyClicks(edit.get(), QStringLiteral("yz"));
    QTest::keyClick(edit.get(), Qt::Key_Left);
    ASSERT_EQ(Text(), QStringLiteral("ax\r\nbyz"));
    ASSERT_EQ(undo.getUndoCount(), 3);

    undo.Undo();
    EXPECT_EQ(Text(), QStringLiteral("ax\r\nb"));
    EXPECT_EQ(control->SelStart(), 5);
    undo.Undo(2);
    EXPECT_EQ(Text(), QStringLiteral("ab"));
    EXPECT_EQ(control->SelStart(), 1);
}

TEST_F(UndoEditControlTest, SelectionReplacedAcrossLinesIsRestored)
{
    Open(QStringLiteral("one\r\ntwo\r\nthree"));
    control->SetSelection(2, 7); // "e\r\ntwo\r"
    undo.Control_SelChange();
    QTest::keyClicks(edit.get(), QStringLiteral("-"));
    Pause();
    ASSERT_EQ(Text(), QStringLiteral("on-three"));
    undo.Undo();
    EXPECT_EQ(Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_EQ(control->SelStart(), 2);
    EXPECT_EQ(control->SelLength(), 8) << "the whole line break is selected again";
}

TEST_F(UndoEditControlTest, LargeScriptRoundTrip)
{
    QString script;
    for (int line = 0; line < 10000; ++line)
        script += QStringLiteral("<ESC>!<8>Line %1 of the receipt<CR><LF>\r\n").arg(line);
    Open(script);
    const int32_t middle = int32_t(script.indexOf(QStringLiteral("Line 5000")));
    Caret(middle);
    QTest::keyClicks(edit.get(), QStringLiteral("abc"));
    Pause();
    QTest::keyClick(edit.get(), Qt::Key_Return);
    Pause();
    ASSERT_EQ(undo.getUndoCount(), 2);
    undo.Undo(2);
    EXPECT_EQ(Text(), script);
    EXPECT_EQ(control->SelStart(), middle);
}

} // namespace
