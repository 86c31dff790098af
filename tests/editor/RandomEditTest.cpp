// Long random sequences of the edits a user makes in the script editor,
// applied to the program's editor and to a plain string side by side. After
// each step both hold the same text, no display line is over the limit, the
// undo history holds as many steps as the string's, and lines and columns
// agree. A failure names its seed and step; QV_EDIT_SEED=<seed> (with
// QV_EDIT_STEPS=<steps>) runs that one sequence again.

#include "PlainScript.h"
#include "ScriptEditorUser.h"
#include "mainwindow/MainWindowFixture.h"

#include <QTextBlock>

#include <optional>
#include <random>

namespace {

using qvtest::PlainScript;
using qvtest::PressKey;
using qvtest::ScriptEditorUser;

constexpr int kSteps = 300;
// Fixed, so that a failure in CI replays anywhere.
const QList<uint64_t> kSeeds = {1, 2, 3, 4};
constexpr int kRecentSteps = 8;

// The same seed gives the same throws on every machine.
class Dice {
public:
    explicit Dice(uint64_t seed) : m_engine(seed) {}
    qsizetype Below(qsizetype count) { return count <= 0 ? 0 : qsizetype(m_engine() % uint64_t(count)); }
    qsizetype Between(qsizetype low, qsizetype high) { return low + Below(high - low + 1); }
    bool Percent(int percent) { return Below(100) < percent; }
    template <typename T> const T& Pick(const QList<T>& items) { return items.at(Below(items.size())); }

private:
    std::mt19937_64 m_engine;
};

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

// The text around an offset, its line breaks shown.
QString Around(const QString& text, qsizetype offset)
{
    const qsizetype from = std::max<qsizetype>(0, offset - 20);
    QString shown = text.mid(from, 40);
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Where a text differs from the one expected, or nothing.
QString Difference(const QString& text, const QString& expected)
{
    if (text == expected)
        return {};
    qsizetype at = 0;
    while (at < text.size() && at < expected.size() && text[at] == expected[at])
        ++at;
    return QStringLiteral("the text (%1 characters) differs from the expected (%2) at %3: %4, not %5")
        .arg(text.size())
        .arg(expected.size())
        .arg(at)
        .arg(Around(text, at), Around(expected, at));
}

// The model's edits and the user's, one random step at a time.
class EditSession {
public:
    EditSession(Dice& dice, ScriptEditorUser& user, const QString& text) : m_dice(dice), m_user(user), m_model(text) {}

    // Makes one step; what went wrong, if anything.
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
            Check();
        if (m_problem.isEmpty())
            return std::nullopt;
        return step + QStringLiteral("\n  ") + m_problem + QStringLiteral("\n  steps up to it:\n    ") +
               m_recent.join(QStringLiteral("\n    "));
    }

private:
    QString RandomStep()
    {
        const qsizetype roll = m_dice.Below(100);
        if (roll < 18)
            return Type();
        if (roll < 26)
            return Return();
        if (roll < 34)
            return Erase(Qt::Key_Backspace);
        if (roll < 42)
            return Erase(Qt::Key_Delete);
        if (roll < 50)
            return Paste();
        if (roll < 55)
            return Drop();
        if (roll < 59)
            return Cut();
        if (roll < 64)
            return Indent();
        if (roll < 69)
            return Replace();
        if (roll < 70)
            return ReplaceAll();
        if (roll < 85)
            return UndoRedo(true);
        return UndoRedo(false);
    }

    const QString& Text() const { return m_model.Text(); }

    void Fail(const QString& problem)
    {
        if (m_problem.isEmpty())
            m_problem = problem;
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
            const bool lineEnd = m_dice.Percent(50);
            m_selStart = offset;
            m_selLength = 0;
            place = QStringLiteral("a click at %1%2")
                        .arg(Where(offset), lineEnd ? QStringLiteral(", line end") : QString());
            if (!m_user.ClickAt(int32_t(offset), lineEnd))
                Fail(
                    QStringLiteral("the click at %1 left the caret at %2").arg(offset).arg(m_user.Editor().SelStart()));
        }
        if (m_user.Editor().SelStart() != m_selStart || m_user.Editor().SelLength() != m_selLength)
            Fail(QStringLiteral("the editor's selection is %1+%2, not %3+%4")
                     .arg(m_user.Editor().SelStart())
                     .arg(m_user.Editor().SelLength())
                     .arg(m_selStart)
                     .arg(m_selLength));
        if (!m_user.FocusText())
            Fail(QStringLiteral("the keys do not go to the text box"));
        return place;
    }

    // Replaces the selection in the model, leaving the caret after it.
    void Put(const QString& text)
    {
        m_model.Replace(m_selStart, m_selLength, text);
        m_selStart += text.size();
        m_selLength = 0;
    }

    QString Type()
    {
        const QString where = Place(false);
        QString typed = Characters(m_dice, m_dice.Between(1, 8));
        // Tab over a selection indents it; that is another step.
        if (m_selLength > 0 && typed.startsWith(u'\t'))
            typed[0] = u'a';
        ScriptEditorUser::Type(typed);
        for (qsizetype at = 0; at < typed.size(); ++at) {
            // A space ends the group of typing before it.
            if (typed[at] == u' ')
                m_model.EndStep();
            const qsizetype length = typed[at].isHighSurrogate() ? 2 : 1;
            Put(typed.mid(at, length));
            at += length - 1;
        }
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
        return QStringLiteral("%1 x%2 at %3")
            .arg(key == Qt::Key_Backspace ? QStringLiteral("Backspace") : QStringLiteral("Delete"))
            .arg(presses)
            .arg(where);
    }

    QString Paste()
    {
        const QString text = ForeignText(m_dice);
        const QString where = Place(false);
        ScriptEditorUser::Paste(text);
        Put(PlainScript::WithCrLf(text));
        return QStringLiteral("paste %1 characters %2 at %3").arg(text.size()).arg(Around(text, 0), where);
    }

    QString Drop()
    {
        const QString text = ForeignText(m_dice);
        const QString where = Place(false);
        if (!m_user.Drop(text))
            Fail(QStringLiteral("the text box took no drop"));
        Put(PlainScript::WithCrLf(text));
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
        const QString where = Where(start);
        if (!m_user.ClickAt(int32_t(start), m_dice.Percent(50)))
            Fail(QStringLiteral("the click at %1 left the caret at %2").arg(start).arg(m_user.Editor().SelStart()));
        if (!m_user.FindAndReplace(what, with))
            Fail(QStringLiteral("the Replace window did not open"));
        m_model.Replace(start, what.size(), with);
        return QStringLiteral("Find Next %1 from %2, Replace with %3 characters %4")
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
        if (!m_user.FocusText())
            Fail(QStringLiteral("the keys do not go to the text box"));
        for (qsizetype i = 0; i < presses; ++i) {
            if (undo)
                PressKey(Qt::Key_Z, Qt::ControlModifier);
            else if (desktopRedo)
                PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                PressKey(Qt::Key_Y, Qt::ControlModifier);
            undo ? m_model.Undo() : m_model.Redo();
        }
        return QStringLiteral("%1 x%2").arg(undo ? QStringLiteral("Undo") : QStringLiteral("Redo")).arg(presses);
    }

    // What must hold after every step.
    void Check()
    {
        if (const QString difference = Difference(m_user.Editor().Text(), Text()); !difference.isEmpty()) {
            Fail(difference);
            return;
        }
        for (QTextBlock block = m_user.Document().begin(); block.isValid(); block = block.next()) {
            if (block.length() - 1 > DisplayLines::kLimit)
                Fail(QStringLiteral("display line %1 has %2 characters")
                         .arg(block.blockNumber())
                         .arg(block.length() - 1));
            if (DisplayLines::IsContinuation(block) && !block.text().isEmpty() && block.text().front().isLowSurrogate())
                Fail(QStringLiteral("a split parts a surrogate pair before display line %1").arg(block.blockNumber()));
        }
        if (m_user.Editor().Undo->getUndoCount() != m_model.UndoCount() ||
            m_user.Editor().Undo->getRedoCount() != m_model.RedoCount())
            Fail(QStringLiteral("the undo history holds %1 steps to undo and %2 to redo, not %3 and %4")
                     .arg(m_user.Editor().Undo->getUndoCount())
                     .arg(m_user.Editor().Undo->getRedoCount())
                     .arg(m_model.UndoCount())
                     .arg(m_model.RedoCount()));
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

    Dice& m_dice;
    ScriptEditorUser& m_user;
    PlainScript m_model;
    // The selection the next edit replaces.
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;
    QStringList m_recent;
    QString m_problem;
};

QList<uint64_t> Seeds()
{
    bool given = false;
    const uint64_t seed = qEnvironmentVariable("QV_EDIT_SEED").toULongLong(&given);
    return given ? QList<uint64_t>{seed} : kSeeds;
}

int Steps()
{
    bool given = false;
    const int steps = qEnvironmentVariableIntValue("QV_EDIT_STEPS", &given);
    return given ? steps : kSteps;
}

// The program with one script window over an opened text, and a user at it.
// Closing leaves the changed text unsaved.
class ScriptWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform::SetMessageBoxHandler([](const platform::MessageRequest& request) {
            const bool savesFirst = request.buttons == platform::MsgButtons::YesNoCancelToAll ||
                                    request.buttons == platform::MsgButtons::YesNoCancel;
            return int(savesFirst ? platform::vbNo : platform::vbOK);
        });
    }
    // Also after a failed assertion, so that the next check in the process starts afresh.
    void TearDown() override
    {
        if (window)
            Close(window);
        MainWindowTest::TearDown();
    }

    std::optional<ScriptEditorUser> Open(const QString& text)
    {
        window = Start();
        if (!window)
            return std::nullopt;
        // Wide enough that a display line is a few lines of the view, so a click reaches all of it.
        window->resize(1280, 960);
        frmEdit* editor = window->CreateNewEditForm();
        editor->SetText(text);
        editor->ResetUndo();
        return ScriptEditorUser(*window, *editor);
    }

    frmMain* window = nullptr;
};

class RandomEditTest : public ScriptWindowTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(RandomEditTest, EveryEditKeepsTheTextTheDisplayLinesAndTheUndoStepsOfAPlainString)
{
    Dice dice(GetParam());
    const QString opened = StartingText(dice);
    std::optional<ScriptEditorUser> user = Open(opened);
    ASSERT_TRUE(user);
    EditSession session(dice, *user, opened);
    const int steps = Steps();
    for (int step = 1; step <= steps; ++step) {
        if (const std::optional<QString> failure = session.Step()) {
            ADD_FAILURE() << "seed " << GetParam() << ", step " << step << " of " << steps << ": "
                          << failure->toStdString() << "\n  replay: QV_EDIT_SEED=" << GetParam()
                          << " QV_EDIT_STEPS=" << step << " test_editor --gtest_filter='*RandomEditTest*'";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditTest, ::testing::ValuesIn(Seeds()),
                         [](const ::testing::TestParamInfo<uint64_t>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

// Long lines of letters, and the longest display line.
class LongLineEditTest : public ScriptWindowTest {
protected:
    static qsizetype LongestDisplayLine(const QTextDocument& document)
    {
        qsizetype longest = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            longest = std::max<qsizetype>(longest, block.length() - 1);
        return longest;
    }
    // Letters without a space or a command: the lines split at the limit itself.
    static QString Letters(qsizetype length)
    {
        QString letters;
        while (letters.size() < length)
            letters += QChar(u'a' + char16_t(letters.size() % 26));
        return letters;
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

} // namespace
