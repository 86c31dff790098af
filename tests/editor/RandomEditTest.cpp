// Long random sequences of the edits a user makes in the script editor,
// applied to the program's editor and to a plain string side by side: typing,
// line breaks, Backspace and Delete, selections made with Shift and the arrow
// keys, Home and End, the word keys, pastes, drops, cuts, indents, replaces,
// undo and redo, most often beside a display split. After each step both hold
// the same text, no display line is over the limit and none but the last of
// its text line under half of it, the undo history holds as many steps as the
// string's, and lines and columns agree. A failure names its seed and step;
// QV_EDIT_SEED=<seed> (with QV_EDIT_STEPS=<steps>) runs that one sequence again.

#include "EditorSession.h"

namespace {

using namespace qvtest;

constexpr int kSteps = 300;
constexpr Replay kReplay = {"QV_EDIT_SEED", "QV_EDIT_STEPS", "*RandomEditTest*"};

// What is typed: mostly letters, and the characters that end a typing group,
// take a display split, or are more than one byte or more than one UTF-16 unit.
const QStringList kTyped = {"a", "b", "c", "x", "y", "z", "0", "7", "<", ">", " ", "\t", "é", "€", "\U0001F5A8"};

QString Characters(Dice& dice, qsizetype count)
{
    QString text;
    for (qsizetype i = 0; i < count; ++i)
        text += dice.Pick(kTyped);
    return text;
}

// A line of about that length: raster codes, words, one unbroken run of
// letters (split at the limit itself), or any typed characters.
QString Line(Dice& dice, qsizetype length)
{
    QString line;
    const qsizetype kind = dice.Below(4);
    while (line.size() < length) {
        if (kind == 0)
            line += dice.Percent(20) ? QStringLiteral("<255>") : QStringLiteral("<0>");
        else if (kind == 1) {
            const qsizetype run = dice.Between(1, 9);
            line += QString(run, QChar(u'a' + char16_t(dice.Below(26)))) + u' ';
        } else if (kind == 2)
            line += QChar(u'a' + char16_t(dice.Below(26)));
        else
            line += dice.Pick(kTyped);
    }
    return line;
}

QString ShortOrLongLine(Dice& dice)
{
    const qsizetype roll = dice.Below(100);
    if (roll < 55)
        return Line(dice, dice.Between(0, 60));
    if (roll < 80)
        return Line(dice, dice.Between(100, DisplayLines::kLimit - 1));
    return Line(dice, dice.Between(DisplayLines::kLimit + 1, 3 * DisplayLines::kLimit));
}

// A few long lines among short ones.
QString StartingText(Dice& dice)
{
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines << Line(dice, dice.Between(DisplayLines::kLimit + 1, 5 * DisplayLines::kLimit));
    for (qsizetype i = dice.Between(4, 10); i > 0; --i) {
        const qsizetype at = dice.Below(lines.size() + 1);
        lines.insert(at, Line(dice, dice.Between(0, 80)));
    }
    return lines.join(u"\r\n");
}

// Text for the clipboard or a drop: one to three lines, short or long, with
// line breaks as other programs write them.
QString ForeignText(Dice& dice)
{
    const QStringList breaks = {"\r\n", "\n", "\r"};
    const QString lineBreak = dice.Pick(breaks);
    QString text = ShortOrLongLine(dice);
    for (qsizetype i = dice.Below(3); i > 0; --i) {
        text += dice.Percent(80) ? lineBreak : dice.Pick(breaks);
        text += ShortOrLongLine(dice);
    }
    return text.isEmpty() ? Characters(dice, 1) : text;
}

// Every edit the script editor takes, one random step at a time.
class EditSession final : public EditorSession {
public:
    using EditorSession::EditorSession;

private:
    QString RandomStep() override
    {
        const qsizetype roll = m_dice.Below(100);
        if (roll < 15)
            return Type();
        if (roll < 21)
            return Return();
        if (roll < 28)
            return Erase(Qt::Key_Backspace);
        if (roll < 35)
            return Erase(Qt::Key_Delete);
        if (roll < 45)
            return SelectByKeysAndErase();
        if (roll < 53)
            return WordKey();
        if (roll < 60)
            return Paste();
        if (roll < 64)
            return Drop();
        if (roll < 68)
            return Cut();
        if (roll < 72)
            return Indent();
        if (roll < 76)
            return Replace();
        if (roll < 77)
            return ReplaceAll();
        if (roll < 90)
            return UndoRedo(true);
        return UndoRedo(false);
    }

    // An offset where a caret can be, most often at, just before or just after
    // a display split, else often beside a line break.
    qsizetype Offset()
    {
        const QList<int32_t> splits = m_user.Splits();
        qsizetype offset = m_dice.Below(Text().size() + 1);
        if (!splits.isEmpty() && m_dice.Percent(60)) {
            offset = m_dice.Pick(splits);
            offset += m_dice.Pick(QList<qsizetype>{-2, -1, -1, 0, 0, 0, 1, 1, 2});
        } else if (const qsizetype lineBreak = Text().indexOf(u"\r\n", offset); lineBreak >= 0 && m_dice.Percent(40)) {
            offset = lineBreak + (m_dice.Percent(50) ? 2 : 0);
        }
        offset = std::clamp<qsizetype>(offset, 0, Text().size());
        while (m_model.Inside(offset))
            --offset;
        return offset;
    }
    QString Where(qsizetype offset) const
    {
        const QList<int32_t> splits = m_user.Splits();
        for (qsizetype delta = -2; delta <= 2; ++delta)
            if (splits.contains(int32_t(offset - delta)))
                return QString::number(offset) + (delta == 0  ? QStringLiteral(" (a split)")
                                                  : delta > 0 ? QStringLiteral(" (split+%1)").arg(delta)
                                                              : QStringLiteral(" (split-%1)").arg(-delta));
        return QString::number(offset);
    }

    // Selects a span from an offset: short, or over display lines and lines.
    void SelectSpan(qsizetype start)
    {
        const qsizetype roll = m_dice.Below(100);
        const qsizetype length =
            roll < 40 ? m_dice.Between(1, 20) : m_dice.Between(21, roll < 70 ? 500 : 3 * DisplayLines::kLimit);
        qsizetype end = std::min(Text().size(), start + length);
        while (m_model.Inside(end))
            ++end;
        if (end == start && start > 0)
            start -= m_model.StepBefore(start);
        m_selStart = start;
        m_selLength = end - start;
        m_user.Select(int32_t(m_selStart), int32_t(m_selLength));
    }

    // Puts the caret or a selection where the next edit goes, as a user does:
    // leaving it where it is, a click, Go To or Find. Says where.
    QString Place(bool selection)
    {
        const qsizetype roll = m_dice.Below(100);
        if (!selection && roll < 30) {
            m_selStart = m_user.Editor().SelStart();
            m_selLength = m_user.Editor().SelLength();
            return QStringLiteral("where it is, at %1 (%2 selected)").arg(Where(m_selStart)).arg(m_selLength);
        }
        const qsizetype offset = Offset();
        QString place;
        if (selection || roll < 45) {
            SelectSpan(offset);
            place =
                QStringLiteral("over %1 characters from %2 (as Find selects)").arg(m_selLength).arg(Where(m_selStart));
        } else if (roll < 60 && !(offset < Text().size() && Text()[offset].isHighSurrogate())) {
            m_selStart = offset;
            m_selLength = m_model.StepAfter(offset);
            place = QStringLiteral("Go To %1").arg(Where(offset));
            if (!m_user.GoTo(int32_t(offset)))
                Fail(QStringLiteral("Go To did not select %1").arg(offset));
        } else {
            place = Click(offset);
        }
        ExpectSelection(m_selStart, m_selLength, QStringLiteral("the editor's selection"));
        ExpectFocus();
        return place;
    }

    // A click that puts the caret at the offset; at a split, at the end of the
    // display line before it or at the start of the one after it. Says where.
    QString Click(qsizetype offset)
    {
        const bool lineEnd = m_dice.Percent(50);
        m_selStart = offset;
        m_selLength = 0;
        if (!m_user.ClickAt(int32_t(offset), lineEnd))
            Fail(QStringLiteral("the click at %1 left the caret at %2").arg(offset).arg(m_user.Editor().SelStart()));
        return QStringLiteral("a click at %1%2").arg(Where(offset), lineEnd ? QStringLiteral(", line end") : QString());
    }
    QString PlaceCaret()
    {
        const QString place = Click(Offset());
        ExpectFocus();
        return place;
    }

    QString Type()
    {
        const QString where = Place(false);
        QString typed = Characters(m_dice, m_dice.Between(1, 8));
        // Tab over a selection indents it; that is another step.
        if (m_selLength > 0 && typed.startsWith(u'\t'))
            typed[0] = u'a';
        TypeKeys(typed);
        return QStringLiteral("type %1 at %2").arg(Around(typed, 0), where);
    }

    QString Return()
    {
        const QString where = Place(false);
        PressKey(Qt::Key_Return);
        Put(QStringLiteral("\r\n"));
        return QStringLiteral("Return at ") + where;
    }

    QString Erase(Qt::Key key)
    {
        const QString where = Place(false);
        const qsizetype presses = m_dice.Between(1, 3);
        return PressErase(key, presses) + QStringLiteral(" at ") + where;
    }

    // Shift with the arrow keys, Home or End from a caret, often beside a
    // split, then Backspace or Delete over what they selected. Each arrow
    // press takes one step of the text, but for the one that crosses a split
    // from its far side: it may select the split alone, which is no text.
    QString SelectByKeysAndErase()
    {
        const QString where = PlaceCaret();
        const qsizetype caret = m_selStart;
        const QList<Qt::Key> keys = {Qt::Key_Left,  Qt::Key_Right, Qt::Key_Left,
                                     Qt::Key_Right, Qt::Key_Home,  Qt::Key_End};
        const Qt::Key key = m_dice.Pick(keys);
        const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right;
        const bool back = key == Qt::Key_Left || key == Qt::Key_Home;
        const qsizetype presses = arrow ? m_dice.Between(1, 3) : 1;
        for (qsizetype i = 0; i < presses; ++i)
            PressKey(key, Qt::ShiftModifier);
        const qsizetype start = m_user.Editor().SelStart();
        const qsizetype end = start + m_user.Editor().SelLength();
        const qsizetype reached = back ? start : end;
        const QString keysPressed =
            QStringLiteral("Shift+%1 x%2").arg(QKeySequence(key).toString(QKeySequence::PortableText)).arg(presses);
        if ((back ? end : start) != caret)
            Fail(QStringLiteral("%1 moved the other end of the selection, %2+%3")
                     .arg(keysPressed)
                     .arg(start)
                     .arg(end - start));
        else if (arrow && !ArrowsReach(caret, back, presses, reached))
            Fail(QStringLiteral("%1 selected %2+%3").arg(keysPressed).arg(start).arg(end - start));
        else if (!arrow &&
                 (m_model.LineStart(reached) != m_model.LineStart(caret) || (back ? reached > caret : reached < caret)))
            Fail(QStringLiteral("%1 selected %2+%3, past its line").arg(keysPressed).arg(start).arg(end - start));
        m_selStart = start;
        m_selLength = end - start;
        const Qt::Key erase = m_dice.Percent(50) ? Qt::Key_Backspace : Qt::Key_Delete;
        return QStringLiteral("%1 then %2 at %3 (selected %4+%5)")
            .arg(keysPressed, PressErase(erase, 1), where)
            .arg(start)
            .arg(end - start);
    }
    // Whether arrow presses from the caret reach the offset: a step of the
    // text each, but for one press that may be spent crossing a split.
    bool ArrowsReach(qsizetype caret, bool back, qsizetype presses, qsizetype reached) const
    {
        const QList<int32_t> splits = m_user.Splits();
        bool atASplit = false;
        qsizetype at = caret;
        for (qsizetype press = 0; press < presses; ++press) {
            atASplit = atASplit || splits.contains(int32_t(at));
            if (press == presses - 1 && atASplit && at == reached)
                return true;
            at += back ? -m_model.StepBefore(at) : m_model.StepAfter(at);
        }
        return at == reached;
    }

    // A word key from a caret, often beside a split: the step goes where it
    // goes in the line read whole.
    QString WordKey()
    {
        const QString where = PlaceCaret();
        struct Key {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        const QList<Key> keys = {
            {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier},
            {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
            {"Ctrl+Shift+Left", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
            {"Ctrl+Shift+Right", Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
            {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
            {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier},
        };
        const Key& key = m_dice.Pick(keys);
        const bool forward = key.key == Qt::Key_Right || key.key == Qt::Key_Delete;
        const qsizetype caret = m_selStart;
        const qsizetype target = m_model.WordStep(caret, forward);
        PressKey(key.key, key.modifiers);
        const qsizetype start = std::min(caret, target);
        const qsizetype length = std::abs(target - caret);
        if (key.key == Qt::Key_Backspace || key.key == Qt::Key_Delete) {
            m_selStart = start;
            m_selLength = length;
            Put(QString());
        } else {
            const bool selects = key.modifiers.testFlag(Qt::ShiftModifier);
            m_selStart = selects ? start : target;
            m_selLength = selects ? length : 0;
            ExpectSelection(m_selStart, m_selLength, QStringLiteral("the editor's selection"));
        }
        return QStringLiteral("%1 at %2").arg(QLatin1String(key.name), where);
    }

    QString Paste()
    {
        const QString text = ForeignText(m_dice);
        const QString where = Place(false);
        PasteText(text);
        return QStringLiteral("paste %1 characters %2 at %3").arg(text.size()).arg(Around(text, 0), where);
    }

    QString Drop()
    {
        const QString text = ForeignText(m_dice);
        const QString where = Place(false);
        DropText(text);
        return QStringLiteral("drop %1 characters %2 at %3").arg(text.size()).arg(Around(text, 0), where);
    }

    QString Cut()
    {
        if (Text().isEmpty())
            return Type();
        const QString where = Place(true);
        PressKey(Qt::Key_X, Qt::ControlModifier);
        const QString cut = Text().mid(m_selStart, m_selLength);
        if (QGuiApplication::clipboard()->text() != QString(cut).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
            Fail(QStringLiteral("the clipboard holds %1, not the cut %2")
                     .arg(Around(QGuiApplication::clipboard()->text(), 0), Around(cut, 0)));
        Put(QString());
        return QStringLiteral("cut ") + where;
    }

    QString Indent()
    {
        if (Text().isEmpty())
            return Type();
        const bool outdent = m_dice.Percent(50);
        const QString where = Place(true);
        PressKey(Qt::Key_Tab, outdent ? Qt::ShiftModifier : Qt::NoModifier);
        m_model.IndentBlock(m_selStart, m_selLength, outdent);
        return (outdent ? QStringLiteral("outdent ") : QStringLiteral("indent ")) + where;
    }

    // A piece of the text at an offset that Find can find: on one line.
    QString Findable(qsizetype start) const
    {
        qsizetype end = std::min(Text().size(), start + 12);
        const qsizetype lineBreak = Text().indexOf(u'\r', start);
        if (lineBreak >= 0)
            end = std::min(end, lineBreak);
        while (m_model.Inside(end))
            --end;
        return Text().mid(start, end - start);
    }
    QString Replacement()
    {
        QString with = Characters(m_dice, m_dice.Percent(15) ? m_dice.Between(200, clsFindReplace::MaxTextLength)
                                                             : m_dice.Between(0, 30));
        while (with.size() > clsFindReplace::MaxTextLength)
            with.chop(with.back().isLowSurrogate() ? 2 : 1);
        return with;
    }

    QString Replace()
    {
        const qsizetype start = Offset();
        const QString what = Findable(start);
        if (what.isEmpty())
            return Type();
        const QString with = Replacement();
        const QString where = Click(start);
        if (!m_user.FindAndReplace(what, with))
            Fail(QStringLiteral("the Replace window did not open"));
        m_model.Replace(start, what.size(), with);
        return QStringLiteral("Find Next %1 after %2, Replace with %3 characters %4")
            .arg(Around(what, 0), where)
            .arg(with.size())
            .arg(Around(with, 0));
    }

    QString ReplaceAll()
    {
        const QString what = Findable(Offset());
        if (what.isEmpty())
            return Type();
        const QString with = Replacement();
        if (!m_user.ReplaceAll(what, with))
            Fail(QStringLiteral("the Replace window did not open"));
        QString text = Text();
        QString replaced;
        qsizetype copied = 0;
        for (qsizetype at = text.indexOf(what, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(what, copied, Qt::CaseInsensitive)) {
            replaced += QStringView(text).sliced(copied, at - copied);
            replaced += with;
            copied = at + what.size();
        }
        replaced += QStringView(text).sliced(copied);
        m_model.Replace(0, text.size(), replaced);
        return QStringLiteral("Replace All %1 with %2 characters").arg(Around(what, 0)).arg(with.size());
    }

    QString UndoRedo(bool undo)
    {
        const qsizetype presses = m_dice.Between(1, undo ? 6 : 4);
        const bool desktopRedo = m_dice.Percent(30);
        const UndoKey key = undo ? UndoKey::Undo : desktopRedo ? UndoKey::DesktopRedo : UndoKey::Redo;
        ExpectFocus();
        for (qsizetype i = 0; i < presses; ++i)
            PressUndoKey(key);
        return QStringLiteral("%1 x%2").arg(undo ? QStringLiteral("Undo") : QStringLiteral("Redo")).arg(presses);
    }

    // The display lines, and lines and columns of the view against the model's.
    void Check() override
    {
        if (const QString problem = DisplayLineProblem(m_user.Document()); !problem.isEmpty())
            Fail(problem);
        const QList<qsizetype> offsets = {0, Text().size(), m_user.Editor().SelStart(), Offset(), Offset()};
        const CrLfPositions positions(m_user.Document());
        for (const qsizetype offset : offsets) {
            const int position = positions.DocumentPosition(int32_t(offset));
            const CrLfPositions::LineColumn shown = positions.LineAndColumn(position);
            const PlainScript::LineColumn model = m_model.LineAndColumn(offset);
            if (positions.CrLfOffset(position) != offset)
                Fail(QStringLiteral("offset %1 comes back as %2").arg(offset).arg(positions.CrLfOffset(position)));
            else if (shown.line != model.line || shown.column != model.column)
                Fail(QStringLiteral("offset %1 shows at line %2 column %3, not %4 and %5")
                         .arg(Where(offset))
                         .arg(shown.line)
                         .arg(shown.column)
                         .arg(model.line)
                         .arg(model.column));
        }
    }
};

class RandomEditTest : public ScriptWindowTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(RandomEditTest, EveryEditKeepsTheTextTheDisplayLinesAndTheUndoStepsOfAPlainString)
{
    Dice dice(GetParam());
    const QString opened = StartingText(dice);
    std::optional<ScriptEditorUser> user = Open(opened);
    ASSERT_TRUE(user);
    EditSession session(dice, *user, opened);
    session.Run(GetParam(), StepsOr(kReplay.stepsVariable, kSteps), kReplay);
}

// Fixed, so that a failure in CI replays anywhere.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditTest, ::testing::ValuesIn(SeedsOr(kReplay.seedVariable, {1, 2, 3, 4})),
                         [](const ::testing::TestParamInfo<uint64_t>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

} // namespace
