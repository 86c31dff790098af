// Seeded random pastes and drops of text from other programs, holding line
// and paragraph separators and characters code page 1252 lacks, among typing,
// Backspace, undo and redo, made in the program's script editor and on a
// plain string side by side, with saves of the script as a text file (QVF)
// in between, answered Yes or No. After each step the editor holds the
// string and as many undo steps. A save asks exactly when the string holds
// characters the code page lacks, and says how many and where the first is;
// answered Yes it writes the string's bytes with a '?' for each of them,
// answered No it writes nothing and selects the first. A failure names its
// seed and step; QV_PASTE_SEED=<seed> (with QV_PASTE_STEPS=<steps>) runs that
// one sequence again.

#include "EditorSession.h"
#include "documents/clsSaveLoadManager.h"
#include "platform/CodePage1252.h"

#include <QHash>
#include <QTemporaryDir>

namespace {

using namespace qvtest;

constexpr int kSteps = 120;
constexpr Replay kReplay = {"QV_PASTE_SEED", "QV_PASTE_STEPS", "*RandomPasteSave*"};
const QString kQuestionTitle = QStringLiteral("Characters That Cannot Be Saved");
// The first line of the text file: the loop box and its count.
const QByteArray kLoopLine = "0 1\r\n";

// What other programs put on the clipboard or drag in: script text, the
// separators they put between lines and paragraphs, line breaks of every
// kind, and characters the code page has and lacks.
const QStringList kForeign = {"<ESC>@", "abc",          " ",          "\r\n",      "\n",     "\r",
                              "\u2028", "\u2029",       "\u00E9",     "\u20AC",    "\u0081", "\u0080",
                              "\u009F", "\u4E2D\u6587", "\U0001F600", "\U0001F5A8"};
const QStringList kTyped = {"a", "x", " ", "\u00E9", "\u4E2D", "\U0001F600"};

QString Foreign(Dice& dice)
{
    QString text;
    for (qsizetype pieces = dice.Between(1, 10); pieces > 0; --pieces)
        text += dice.Pick(kForeign);
    return text;
}

// The code page as its 256 bytes read: the byte of every character it has.
const QHash<char16_t, char>& CodePage()
{
    static const QHash<char16_t, char> page = [] {
        QHash<char16_t, char> bytes;
        for (int byte = 0; byte < 256; ++byte)
            bytes.insert(platform::FromCp1252(QByteArray(1, char(byte))).at(0).unicode(), char(byte));
        return bytes;
    }();
    return page;
}

// What a save of the text must write and tell: its bytes with one '?' for
// each character the page lacks (a surrogate pair is one), how many there
// are and where the first is.
struct Save {
    QByteArray bytes;
    qsizetype lost = 0;
    qsizetype first = -1;
    qsizetype firstLength = 0;

    explicit Save(const QString& text)
    {
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (const auto byte = CodePage().constFind(text[at].unicode()); byte != CodePage().cend()) {
                bytes += *byte;
                continue;
            }
            const qsizetype length =
                text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
            if (lost++ == 0) {
                first = at;
                firstLength = length;
            }
            bytes += '?';
            at += length - 1;
        }
    }
};

// Pastes, drops, typing, Backspace, undo and redo, and saves answered Yes or
// No, one random step at a time.
class PasteSession final : public EditorSession {
public:
    PasteSession(Dice& dice, ScriptEditorUser& user, const QString& text, QString file, int& answer,
                 QList<platform::MessageRequest>& questions)
        : EditorSession(dice, user, text),
          m_file(std::move(file)),
          m_answer(answer),
          m_questions(questions)
    {
    }

private:
    QString RandomStep() override
    {
        const qsizetype roll = m_dice.Below(100);
        if (roll < 28)
            return Paste();
        if (roll < 42)
            return Drop();
        if (roll < 60)
            return Type();
        if (roll < 68)
            return Backspace();
        if (roll < 78)
            return UndoRedo(true);
        if (roll < 84)
            return UndoRedo(false);
        return SaveFile();
    }

    // Selects where the next edit goes, as Find selects: never inside a line
    // break or a surrogate pair.
    QString Place()
    {
        qsizetype start = m_dice.Below(Text().size() + 1);
        while (m_model.Inside(start))
            --start;
        qsizetype end = std::min(Text().size(), start + (m_dice.Percent(60) ? 0 : m_dice.Between(1, 12)));
        while (m_model.Inside(end))
            ++end;
        m_selStart = start;
        m_selLength = end - start;
        m_user.Select(int32_t(m_selStart), int32_t(m_selLength));
        ExpectFocus();
        return QStringLiteral("%1+%2").arg(m_selStart).arg(m_selLength);
    }

    QString Paste()
    {
        const QString text = Foreign(m_dice);
        const QString where = Place();
        PasteText(text);
        return QStringLiteral("paste %1 over %2").arg(Quoted(text), where);
    }

    QString Drop()
    {
        const QString text = Foreign(m_dice);
        const QString where = Place();
        DropText(text);
        return QStringLiteral("drop %1 over %2").arg(Quoted(text), where);
    }

    QString Type()
    {
        const QString where = Place();
        QString typed;
        for (qsizetype keys = m_dice.Between(1, 4); keys > 0; --keys)
            typed += m_dice.Pick(kTyped);
        TypeKeys(typed);
        return QStringLiteral("type %1 over %2").arg(Quoted(typed), where);
    }

    QString Backspace()
    {
        const QString where = Place();
        return PressErase(Qt::Key_Backspace, 1) + QStringLiteral(" over ") + where;
    }

    QString UndoRedo(bool undo)
    {
        ExpectFocus();
        PressUndoKey(undo ? UndoKey::Undo : UndoKey::Redo);
        return undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
    }

    QString SaveFile()
    {
        const Save expected(Text());
        m_answer = m_dice.Percent(50) ? platform::vbYes : platform::vbNo;
        const QByteArray before = Saved();
        m_questions.clear();
        ExpectFocus();
        PressKey(Qt::Key_S, Qt::ControlModifier);
        const QString step = QStringLiteral("save, %1 character(s) the code page lacks, answered %2")
                                 .arg(expected.lost)
                                 .arg(m_answer == platform::vbYes ? QStringLiteral("Yes") : QStringLiteral("No"));
        if (expected.lost == 0) {
            if (!m_questions.isEmpty())
                Fail(QStringLiteral("the save asked: ") + m_questions.front().text);
            if (Saved() != kLoopLine + expected.bytes)
                Fail(QStringLiteral("the file holds %1").arg(QString::fromLatin1(Saved().toPercentEncoding())));
            return step;
        }
        if (m_questions.size() != 1) {
            Fail(QStringLiteral("the save asked %1 questions, not 1").arg(m_questions.size()));
            return step;
        }
        const PlainScript::LineColumn at = m_model.LineAndColumn(expected.first);
        const QString told = QStringLiteral("The script holds %1 character").arg(expected.lost);
        const QString where = QStringLiteral("on line %1, column %2.").arg(at.line + 1).arg(at.column + 1);
        if (!m_questions.front().text.startsWith(told) || !m_questions.front().text.contains(where))
            Fail(QStringLiteral("the question says %1, not %2 ... %3").arg(m_questions.front().text, told, where));
        if (m_answer == platform::vbYes && Saved() != kLoopLine + expected.bytes)
            Fail(QStringLiteral("the file holds %1, not %2")
                     .arg(QString::fromLatin1(Saved().toPercentEncoding()),
                          QString::fromLatin1((kLoopLine + expected.bytes).toPercentEncoding())));
        if (m_answer == platform::vbNo) {
            if (Saved() != before)
                Fail(QStringLiteral("going back changed the file"));
            ExpectSelection(expected.first, expected.firstLength, QStringLiteral("the selection going back"));
        }
        return step;
    }

    QByteArray Saved() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString m_file;
    int& m_answer;
    QList<platform::MessageRequest>& m_questions;
};

class RandomPasteSaveTest : public ScriptWindowTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    // The save's question is answered as the session says.
    std::optional<int> Answer(const platform::MessageRequest& request) override
    {
        if (request.title != kQuestionTitle)
            return std::nullopt;
        questions.append(request);
        return answer;
    }

    int answer = platform::vbNo;
    QList<platform::MessageRequest> questions;
};

TEST_P(RandomPasteSaveTest, PastesDropsUndoAndSavesKeepThePlainStringAndSaveItsBytes)
{
    Dice dice(GetParam());
    const QString opened = QStringLiteral("<ESC>@\r\nCaf\u00E9 \u20AC5\r\n<FF>");
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("job.qvf"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(kLoopLine + platform::ToCp1252(opened));
    written.close();
    std::optional<ScriptEditorUser> user = OpenFile(file);
    ASSERT_TRUE(user);
    ASSERT_EQ(user->Editor().Text(), opened);
    // The collection reader opens a text file too, and would save it as a collection.
    ASSERT_TRUE(Globals()->objSaveLoadManager->AssignProcessor(user->Editor().DocumentForm(), CapabilitySave,
                                                               QStringLiteral("QVFFile")));
    PasteSession session(dice, *user, opened, file, answer, questions);
    session.Run(GetParam(), StepsOr(kReplay.stepsVariable, kSteps), kReplay);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPasteSaveTest, ::testing::ValuesIn(SeedsOr(kReplay.seedVariable, {1, 2, 3})),
                         [](const ::testing::TestParamInfo<uint64_t>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

} // namespace
