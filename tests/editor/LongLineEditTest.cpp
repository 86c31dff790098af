// Keys in one long line of a script window: what a display split is to them,
// and what they leave of the display lines.

#include "ScriptWindowTest.h"

namespace {

using namespace qvtest;

// A script window over long lines: its longest display line, and the caret put at a split.
class LongLineEditTest : public ScriptWindowTest {
protected:
    static qsizetype LongestDisplayLine(const QTextDocument& document)
    {
        qsizetype longest = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            longest = std::max<qsizetype>(longest, block.length() - 1);
        return longest;
    }
    // Puts the text in the window, with nothing to undo, and the caret at
    // the split: at the start of the display line after it, or at the end of
    // the one before. False when the caret is not there.
    [[nodiscard]] bool ReopenAtSplit(ScriptEditorUser& user, const QString& text, int split, bool endBefore)
    {
        user.Editor().SetText(text);
        user.Editor().ResetUndo();
        return user.ClickAt(user.Splits().value(split), endBefore) && user.FocusText();
    }
};

// A line break typed where a display line continues the one before it, then
// undone, gives back the text as it was; redo and undo again agree. The caret
// gets there as a user puts it, never by a key that moves across the split.
TEST_F(LongLineEditTest, ReturnAtADisplaySplitThenUndoGivesBackTheOpenedText)
{
    const QString opened =
        QStringLiteral("<ESC>@\r\n") + Letters(5 * DisplayLines::kLimit) + QStringLiteral("\r\n<FF>");
    std::optional<ScriptEditorUser> user = Open(opened);
    ASSERT_TRUE(user);
    enum class Caret { ClickAtTheStart, ClickAtTheEndBefore, GoTo };
    const std::pair<Caret, const char*> cases[] = {
        {Caret::ClickAtTheStart, "a click at the start of the display line"},
        {Caret::ClickAtTheEndBefore, "a click at the end of the display line before it"},
        {Caret::GoTo, "Go To the split's offset, which selects the character there"},
    };
    for (const auto& [caret, name] : cases) {
        SCOPED_TRACE(name);
        user->Editor().SetText(opened);
        user->Editor().ResetUndo();
        const QList<int32_t> splits = user->Splits();
        ASSERT_GE(splits.size(), 4);
        const int32_t split = splits.at(1);
        ASSERT_TRUE(caret == Caret::GoTo ? user->GoTo(split)
                                         : user->ClickAt(split, caret == Caret::ClickAtTheEndBefore));
        ASSERT_TRUE(user->FocusText());
        PressKey(Qt::Key_Return);
        user->Pause();
        const QString edited = QString(opened).replace(split, caret == Caret::GoTo ? 1 : 0, QStringLiteral("\r\n"));
        EXPECT_EQ(Difference(user->Editor().Text(), edited).toStdString(), "") << "Return";

        PressKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Difference(user->Editor().Text(), opened).toStdString(), "") << "Undo";
        PressKey(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Difference(user->Editor().Text(), edited).toStdString(), "") << "Redo";
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Difference(user->Editor().Text(), opened).toStdString(), "") << "Undo again";
        EXPECT_LE(LongestDisplayLine(user->Document()), DisplayLines::kLimit);
    }
}

// Pastes shorter than the limit, each at the end of what the last one left,
// never grow a display line past it.
TEST_F(LongLineEditTest, AHundredPastesAtALinesEndLeaveNoDisplayLineOverTheLimit)
{
    const QString opened = QStringLiteral("<ESC>@\r\nshort\r\n<FF>");
    const int32_t lineEnd = 13;
    std::optional<ScriptEditorUser> user = Open(opened);
    ASSERT_TRUE(user);
    const QString pasted = Letters(2000);
    ASSERT_TRUE(user->ClickAt(lineEnd, false));
    QGuiApplication::clipboard()->setText(pasted);
    int pastes = 0;
    while (pastes < 100) {
        PressKey(Qt::Key_V, Qt::ControlModifier);
        user->Pause();
        ++pastes;
        const qsizetype longest = LongestDisplayLine(user->Document());
        if (longest > DisplayLines::kLimit) {
            ADD_FAILURE() << "paste " << pastes << " leaves a display line of " << longest << " characters";
            break;
        }
    }
    QString expected = opened;
    EXPECT_EQ(Difference(user->Editor().Text(), expected.insert(lineEnd, pasted.repeated(pastes))).toStdString(), "");
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Difference(user->Editor().Text(), expected.remove(lineEnd, pasted.size())).toStdString(), "")
        << "Undo takes the last paste";
}

// Go To the end of the first display line of a line of a million letters,
// Left, and 20 letters: no display line stands short under the one typed in,
// and undo leaves the display lines as opening the text shows them.
TEST_F(LongLineEditTest, TwentyLettersTypedInAFullDisplayLineLeaveNoShortOneAndUndoLeavesTheLineAsOpened)
{
    const QString opened = Letters(1000000);
    std::optional<ScriptEditorUser> user = Open(opened);
    ASSERT_TRUE(user);
    const QList<int32_t> splitsOpened = user->Splits();
    const auto split = int32_t(DisplayLines::kLimit);
    ASSERT_EQ(splitsOpened.value(0), split);
    ASSERT_TRUE(user->GoTo(split));
    PressKey(Qt::Key_Left);
    const QString typed = QStringLiteral("abcdefghijklmnopqrst");
    ScriptEditorUser::Type(typed);
    user->Pause();
    const QString edited = QString(opened).insert(split, typed);
    EXPECT_EQ(Difference(user->Editor().Text(), edited).toStdString(), "");
    EXPECT_EQ(DisplayLineProblem(user->Document()).toStdString(), "");
    EXPECT_LE(user->Splits().size(), splitsOpened.size() + 1);

    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Difference(user->Editor().Text(), opened).toStdString(), "") << "Undo";
    EXPECT_EQ(user->Splits(), splitsOpened) << "Undo";
    PressKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Difference(user->Editor().Text(), edited).toStdString(), "") << "Redo";
    EXPECT_EQ(DisplayLineProblem(user->Document()).toStdString(), "") << "Redo";
}

// Shift+Left at the start of a display line, or Shift+Right at the end of the
// one before, covers the split alone, no text: Backspace and Delete then take
// the character before or after it, as at a caret there. A second press
// selects a character of the text.
TEST_F(LongLineEditTest, ASelectionOfASplitAloneIsACaretToBackspaceAndDelete)
{
    const QString opened =
        QStringLiteral("<ESC>@\r\n") + Letters(4 * DisplayLines::kLimit) + QStringLiteral("\r\n<FF>");
    std::optional<ScriptEditorUser> user = Open(opened);
    ASSERT_TRUE(user);
    struct Case {
        const char* what;
        bool endBefore;
        Qt::Key arrow;
        int presses;
        Qt::Key erase;
        // Where the character taken is, from the split.
        int taken;
    };
    const Case cases[] = {
        {"Shift+Left at the start of a display line, Delete", false, Qt::Key_Left, 1, Qt::Key_Delete, 0},
        {"Shift+Left at the start of a display line, Backspace", false, Qt::Key_Left, 1, Qt::Key_Backspace, -1},
        {"Shift+Right at the end of a display line, Delete", true, Qt::Key_Right, 1, Qt::Key_Delete, 0},
        {"Shift+Right at the end of a display line, Backspace", true, Qt::Key_Right, 1, Qt::Key_Backspace, -1},
        {"Shift+Left twice at the start of a display line, Delete", false, Qt::Key_Left, 2, Qt::Key_Delete, -1},
        {"Shift+Right twice at the end of a display line, Backspace", true, Qt::Key_Right, 2, Qt::Key_Backspace, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ReopenAtSplit(*user, opened, 1, c.endBefore));
        const int32_t split = user->Splits().at(1);
        for (int press = 0; press < c.presses; ++press)
            PressKey(c.arrow, Qt::ShiftModifier);
        EXPECT_EQ(user->Editor().SelLength(), c.presses - 1);
        PressKey(c.erase);
        user->Pause();
        EXPECT_EQ(Difference(user->Editor().Text(), QString(opened).remove(split + c.taken, 1)).toStdString(), "");
        EXPECT_EQ(DisplayLineProblem(user->Document()).toStdString(), "");
    }
}

// A Shift+click at the start of a display line, from a caret at the end of
// the one before, covers the split alone: no text, and Delete takes the
// character after it.
TEST_F(LongLineEditTest, AMouseSelectionOfASplitAloneIsACaret)
{
    const QString opened =
        QStringLiteral("<ESC>@\r\n") + Letters(4 * DisplayLines::kLimit) + QStringLiteral("\r\n<FF>");
    std::optional<ScriptEditorUser> user = Open(opened);
    ASSERT_TRUE(user);
    ASSERT_TRUE(ReopenAtSplit(*user, opened, 1, true));
    const int32_t split = user->Splits().at(1);
    QPlainTextEdit& text = *user->Editor().txtEdit;
    QTextCursor start = text.textCursor();
    start.movePosition(QTextCursor::NextCharacter);
    ASSERT_TRUE(DisplayLines::IsContinuation(start.block()) && start.atBlockStart());
    QWidget& window = *text.window();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                      text.viewport()->mapTo(&window, text.cursorRect(start).center()));
    ASSERT_EQ(text.textCursor().position(), start.position()) << "the click reaches the start of the display line";
    EXPECT_FALSE(text.textCursor().hasSelection());
    PressKey(Qt::Key_Delete);
    user->Pause();
    EXPECT_EQ(Difference(user->Editor().Text(), QString(opened).remove(split, 1)).toStdString(), "");
}

// A word that a display split parts is one word to the word keys, wherever
// beside the split the caret is: they go where they go in the line read whole.
TEST_F(LongLineEditTest, TheWordKeysReadADisplaySplitAsNothing)
{
    // The first display line ends inside the word of b's: no space or command near the limit.
    const QString line = QString(1700, u'a') + u' ' + QString(700, u'b') + u' ' + QString(3000, u'c');
    const QString opened = QStringLiteral("<ESC>@\r\n") + line + QStringLiteral("\r\n<FF>");
    const int32_t wordStart = 8 + 1701;
    std::optional<ScriptEditorUser> user = Open(opened);
    ASSERT_TRUE(user);
    const int32_t split = user->Splits().value(0);
    ASSERT_EQ(split, 8 + DisplayLines::kLimit);

    // Ctrl+Backspace at the start of a display line deletes the word before.
    ASSERT_TRUE(ReopenAtSplit(*user, opened, 0, false));
    PressKey(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(Difference(user->Editor().Text(), QString(opened).remove(wordStart, split - wordStart)).toStdString(),
              "");

    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool forward;
        bool deletes;
    };
    const Key keys[] = {
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, false, false},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, true, false},
        {"Ctrl+Shift+Left", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {"Ctrl+Shift+Right", Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, true, false},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, false, true},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, true, true},
    };
    const std::pair<int, bool> places[] = {{0, false}, {0, true}, {-3, false}, {3, false}};
    for (const Key& key : keys) {
        for (const auto& [from, endBefore] : places) {
            SCOPED_TRACE(std::string(key.what) + " at the split" +
                         (from < 0   ? "-3"
                          : from > 0 ? "+3"
                                     : "") +
                         (endBefore ? ", at the end of the display line before it" : ""));
            ASSERT_TRUE(ReopenAtSplit(*user, opened, 0, endBefore));
            const int32_t caret = split + from;
            if (from != 0)
                user->Editor().SetSelection(caret, 0);
            const PlainScript model(opened);
            const auto target = int32_t(model.WordStep(caret, key.forward));
            PressKey(key.key, key.modifiers);
            const auto [start, end] = std::minmax(caret, target);
            if (key.deletes) {
                EXPECT_EQ(Difference(user->Editor().Text(), QString(opened).remove(start, end - start)).toStdString(),
                          "");
            } else if (key.modifiers.testFlag(Qt::ShiftModifier)) {
                EXPECT_EQ(user->Editor().SelStart(), start);
                EXPECT_EQ(user->Editor().SelLength(), end - start);
            } else {
                EXPECT_EQ(user->Editor().SelStart(), target);
                EXPECT_EQ(user->Editor().SelLength(), 0);
            }
        }
    }
}

} // namespace
