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

#include "Dice.h"
#include "PlainScript.h"
#include "ScriptEditorUser.h"
#include "documents/clsSaveLoadManager.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/CodePage1252.h"

#include <QHash>
#include <QTemporaryDir>

#include <optional>

namespace {

using qvtest::Dice;
using qvtest::PlainScript;
using qvtest::PressKey;
using qvtest::ScriptEditorUser;

constexpr int kSteps = 120;
constexpr int kRecentSteps = 6;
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

// The script a paste of the text gives: each separator a line break of its
// own, as a paragraph separator has always been, and every line break CR LF.
QString AsPasted(QString text)
{
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"))
        .replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return PlainScript::WithCrLf(text);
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

// The model's edits and the user's, one random step at a time.
class PasteSession {
public:
    PasteSession(Dice& dice, ScriptEditorUser& user, const QString& text, QString file, int& answer,
                 QList<platform::MessageRequest>& questions)
        : m_dice(dice),
          m_user(user),
          m_model(text),
          m_file(std::move(file)),
          m_answer(answer),
          m_questions(questions)
    {
    }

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

    const QString& Text() const { return m_model.Text(); }

    void Fail(const QString& problem)
    {
        if (m_problem.isEmpty())
            m_problem = problem;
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
        if (!m_user.FocusText())
            Fail(QStringLiteral("the keys do not go to the text box"));
        return QStringLiteral("%1+%2").arg(m_selStart).arg(m_selLength);
    }

    void Put(const QString& text)
    {
        m_model.Replace(m_selStart, m_selLength, text);
        m_selStart += text.size();
        m_selLength = 0;
    }

    static QString Shown(QString text)
    {
        text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        text.replace(QChar::LineSeparator, QStringLiteral("<LS>"))
            .replace(QChar::ParagraphSeparator, QStringLiteral("<PS>"));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }

    QString Paste()
    {
        const QString text = Foreign(m_dice);
        const QString where = Place();
        ScriptEditorUser::Paste(text);
        Put(AsPasted(text));
        return QStringLiteral("paste %1 over %2").arg(Shown(text), where);
    }

    QString Drop()
    {
        const QString text = Foreign(m_dice);
        const QString where = Place();
        if (!m_user.Drop(text))
            Fail(QStringLiteral("the window took no drop"));
        Put(AsPasted(text));
        return QStringLiteral("drop %1 over %2").arg(Shown(text), where);
    }

    QString Type()
    {
        const QString where = Place();
        QString typed;
        for (qsizetype keys = m_dice.Between(1, 4); keys > 0; --keys)
            typed += m_dice.Pick(kTyped);
        ScriptEditorUser::Type(typed);
        for (qsizetype at = 0; at < typed.size(); ++at) {
            // A space ends the group of typing before it.
            if (typed[at] == u' ')
                m_model.EndStep();
            const qsizetype length = typed[at].isHighSurrogate() ? 2 : 1;
            Put(typed.mid(at, length));
            at += length - 1;
        }
        return QStringLiteral("type %1 over %2").arg(Shown(typed), where);
    }

    QString Backspace()
    {
        const QString where = Place();
        PressKey(Qt::Key_Backspace);
        if (m_selLength == 0) {
            m_selLength = m_model.StepBefore(m_selStart);
            m_selStart -= m_selLength;
        }
        Put(QString());
        return QStringLiteral("Backspace at ") + where;
    }

    QString UndoRedo(bool undo)
    {
        if (!m_user.FocusText())
            Fail(QStringLiteral("the keys do not go to the text box"));
        PressKey(undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        undo ? m_model.Undo() : m_model.Redo();
        return undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
    }

    QString SaveFile()
    {
        const Save expected(Text());
        m_answer = m_dice.Percent(50) ? platform::vbYes : platform::vbNo;
        const QByteArray before = Saved();
        m_questions.clear();
        if (!m_user.FocusText())
            Fail(QStringLiteral("the keys do not go to the text box"));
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
            if (m_user.Editor().SelStart() != expected.first || m_user.Editor().SelLength() != expected.firstLength)
                Fail(QStringLiteral("going back selected %1+%2, not %3+%4")
                         .arg(m_user.Editor().SelStart())
                         .arg(m_user.Editor().SelLength())
                         .arg(expected.first)
                         .arg(expected.firstLength));
        }
        return step;
    }

    QByteArray Saved() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void Check()
    {
        if (m_user.Editor().Text() != Text())
            Fail(QStringLiteral("the editor holds %1, not %2").arg(Shown(m_user.Editor().Text()), Shown(Text())));
        if (m_user.Editor().Undo->getUndoCount() != m_model.UndoCount() ||
            m_user.Editor().Undo->getRedoCount() != m_model.RedoCount())
            Fail(QStringLiteral("the undo history holds %1 steps to undo and %2 to redo, not %3 and %4")
                     .arg(m_user.Editor().Undo->getUndoCount())
                     .arg(m_user.Editor().Undo->getRedoCount())
                     .arg(m_model.UndoCount())
                     .arg(m_model.RedoCount()));
    }

    Dice& m_dice;
    ScriptEditorUser& m_user;
    PlainScript m_model;
    QString m_file;
    int& m_answer;
    QList<platform::MessageRequest>& m_questions;
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;
    QStringList m_recent;
    QString m_problem;
};

class RandomPasteSaveTest : public MainWindowTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The save's question is answered as the session says; closing leaves the changed text unsaved.
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            if (request.title == kQuestionTitle) {
                questions.append(request);
                return answer;
            }
            const bool savesFirst = request.buttons == platform::MsgButtons::YesNoCancelToAll ||
                                    request.buttons == platform::MsgButtons::YesNoCancel;
            return int(savesFirst ? platform::vbNo : platform::vbOK);
        });
    }
    void TearDown() override
    {
        if (window)
            Close(window);
        MainWindowTest::TearDown();
    }

    frmMain* window = nullptr;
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
    window = Start();
    ASSERT_NE(window, nullptr);
    window->resize(1000, 700);
    ASSERT_TRUE(window->OpenDocument(file));
    frmEdit* editor = window->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Text(), opened);
    // The collection reader opens a text file too, and would save it as a collection.
    ASSERT_TRUE(Globals()->objSaveLoadManager->AssignProcessor(editor->DocumentForm(), CapabilitySave,
                                                               QStringLiteral("QVFFile")));
    ScriptEditorUser user(*window, *editor);
    PasteSession session(dice, user, opened, file, answer, questions);
    bool given = false;
    const int steps = qEnvironmentVariableIntValue("QV_PASTE_STEPS", &given);
    const int count = given ? steps : kSteps;
    for (int step = 1; step <= count; ++step) {
        if (const std::optional<QString> failure = session.Step()) {
            ADD_FAILURE() << "seed " << GetParam() << ", step " << step << " of " << count << ": "
                          << failure->toStdString() << "\n  replay: QV_PASTE_SEED=" << GetParam()
                          << " QV_PASTE_STEPS=" << step << " test_editor --gtest_filter='*RandomPasteSave*'";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPasteSaveTest, ::testing::ValuesIn(qvtest::SeedsOr("QV_PASTE_SEED", {1, 2, 3})),
                         [](const ::testing::TestParamInfo<uint64_t>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

} // namespace
